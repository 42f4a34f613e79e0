/*
 * Plays a list of per-ball scores against the clock. Each pass of the coroutine sleeps for a
 * random delay, takes the entry at ball_counter, adds it to p2_score or marks the bot out, then
 * updates whichever scene is active at that moment. The list stays in GameManager and is looked up
 * again on each pass. The player's score and out flag are only read here.
 */
#include "client/social/ScoreUpdaterBot.h"

#include "client/core/GameManager.h"
#include "client/games/cricket/Game.h"
#include "client/social/BattleResultBot.h"
#include "platform/text/Fmt.h"

namespace arena {

using namespace engine;
using platform::Fmt;

void ScoreUpdaterBot::Awake() { DontDestroyOnLoad(gameObject()); }

void ScoreUpdaterBot::Start() {
  ball_counter = 0;
  GameManager* gm = GameManager::instance;
  ball_limit = gm ? static_cast<int>(gm->BOT_SCORE_LIST.size()) : 0;
  StartTask(StartCountdown());
}

void ScoreUpdaterBot::StartBotsSimulation() { StartTask(StartCountdown()); }

Task ScoreUpdaterBot::StartCountdown() {
  while (ball_limit > 0 && !is_p2Out) {
    co_await WaitForSeconds(delay.GetRandom());
    GameManager* gm = GameManager::instance;
    // Checked after the sleep, because the manager or its list may have changed while the task was
    // suspended.
    if (!gm || ball_counter >= static_cast<int>(gm->BOT_SCORE_LIST.size())) co_return;
    const int entry = gm->BOT_SCORE_LIST[static_cast<size_t>(ball_counter)];
    const std::string scene = SceneManager::ActiveSceneName();
    if (entry == BOT_OUT) {
      is_p2Out = true;
    } else {
      p2_score += entry;
      if (scene == "CricketMultiplayerBot") {
        if (game) {
          if (game->txt_opponents_runs) game->txt_opponents_runs->text = Fmt::Int(p2_score);
          if (game->txt_opponents_ball) game->txt_opponents_ball->text = OversText(ball_counter + 1);
        }
      } else if (scene == "LoginScene") {
        if (!findObject) FindResultPanel();
        if (battleResultBot) {
          battleResultBot->SetP1Score(p1_score);
          battleResultBot->SetP2Score(p2_score);
          battleResultBot->DisplayHitScore(entry);
        }
      }
      // Level scores do not end the chase: with p1_score 20, reaching 20 plays on and reaching 22
      // stops the loop.
      if (is_p1Out && p1_score < p2_score) {
        is_p2Out = true;
        if (scene == "CricketMultiplayerBot" && game) game->ShowGameOverPanel(false, false);
      }
    }
    ball_limit -= 1;
    ball_counter += 1;
  }
}

void ScoreUpdaterBot::FindResultPanel() {
  // Set before the search, so a lookup that finds nothing is not repeated on later balls.
  findObject = true;
  // The result panel of the lobby, found by name rather than by its place among
  // the canvas's children, which other screens shift.
  GameObject* panel = GameObject::Find("panel_battleLeaderboardBot");
  if (!panel)
    if (GameObject* canvas = GameObject::Find("Canvas")) panel = canvas->FindChild("TabHandler/panel_battleLeaderboardBot");
  if (panel) battleResultBot = panel->GetComponent<BattleResultBot>();
}

}  // namespace arena
