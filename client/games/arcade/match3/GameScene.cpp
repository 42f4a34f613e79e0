/*
 * Leads a round from loading to its end popup. Start loads the level and shows its goals; closing
 * that popup, or having none, starts the board. The round ends through CheckEndGame when the clock
 * runs out or through GoalsMet when the board settles with its goals done. Both share `ended`, so
 * only the first of them counts.
 */
#include "client/core/GameManager.h"
#include "client/games/arcade/match3/KitObjects.h"
#include "client/games/arcade/match3/Match3Kit.h"
#include "engine/ui/UiFactory.h"
#include "platform/text/Fmt.h"

namespace arena::match3 {

using engine::GameObject;

// Registered by name because OnEnable schedules it by that name.
void LevelGoalsPopup::Awake() { RegisterMethod("Close", [this] { Close(); }); }

void LevelGoalsPopup::OnEnable() {
  // Drops a call left from an earlier showing, so that it can't close this one early.
  CancelInvoke("Close");
  Invoke("Close", closeAfter);
}

void LevelGoalsPopup::Close() {
  gameObject()->SetActive(false);
  if (scene) scene->StartGame();
}

void GameScene::Start() {
  Transition::FadeIn();
  if (!board) return;
  if (!board->LoadLevel()) {
    // Nothing to play: say so, and hand nothing over.
    if (messagePopup) {
      if (GameObject* t = messagePopup->FindChild("Panel/txt_message"))
        if (auto* text = t->GetComponent<engine::Text>()) text->text = board->loadError;
      messagePopup->SetActive(true);
    }
    return;
  }
  if (levelGoalsPopup) {
    if (GameObject* t = levelGoalsPopup->FindChild("Panel/txt_title"))
      if (auto* text = t->GetComponent<engine::Text>()) text->text = "Level " + platform::Fmt::Int(board->level.id);
    if (ui) {
      // The popup's goal rows show what the HUD's do.
      GameObject* goals = levelGoalsPopup->FindChild("Panel/Goals");
      // SetGoals fills whatever goalsRoot points to, so it is lent to the popup and then put back;
      // otherwise later goal counts would go to the popup's rows.
      engine::Ref<GameObject> hud = ui->goalsRoot;
      ui->goalsRoot = goals;
      ui->SetGoals(board->level);
      ui->goalsRoot = hud;
    }
    levelGoalsPopup->SetActive(true);
  } else {
    StartGame();
  }
}

void GameScene::StartGame() {
  if (board) board->StartGame();
}

// Needs all goals met. A level without goals is never done, so it runs until the clock ends and
// then counts as not won.
bool GameScene::GoalsDone() const {
  if (!board || board->level.goals.empty()) return false;
  const GameState& s = board->state;
  for (const Goal& g : board->level.goals) {
    if (g.type == Goal::Type::CollectCandy && s.collected[size_t(g.color)] < g.amount) return false;
    if (g.type == Goal::Type::ReachScore && s.score < g.score) return false;
  }
  return true;
}

void GameScene::CheckEndGame() {
  if (ended) return;
  ended = true;
  if (board) board->EndGame();
  // Goals reached in a cascade still under way count as a win here too.
  const bool won = GoalsDone();
  SoundManager::Play(won ? "win" : "time_up");
  OpenEndPopup(won ? winPopup.get() : outOfTimePopup.get());
}

void GameScene::GoalsMet() {
  if (ended) return;
  ended = true;
  if (board) board->EndGame();
  SoundManager::Play("win");
  OpenEndPopup(winPopup.get());
  // An early win ends the round as the clock's end does: the score is handed
  // over, or the player's contest entry would end without one.
  if (board && board->Time_Stop) board->Time_Stop->checkGameOver = true;
}

void GameScene::OpenEndPopup(GameObject* popup) {
  if (!popup) return;
  if (board && ui) {
    const int stars = ui->StarsFor(board->level, board->state.score);
    // With two stars earned, Star0 and Star1 are lit and Star2 is greyed.
    for (int i = 0; i < 3; ++i)
      if (GameObject* s = popup->FindChild("Panel/Stars/Star" + std::to_string(i)))
        if (auto* t = s->GetComponent<engine::Text>()) t->color = i < stars ? engine::Style::primary() : engine::Style::disabled();
    if (GameObject* s = popup->FindChild("Panel/txt_score"))
      if (auto* t = s->GetComponent<engine::Text>()) t->text = platform::Fmt::Int(board->state.score);
  }
  popup->SetActive(true);
}

}  // namespace arena::match3
