/*
 * Shows the round's limit, score, stars and goals, leaving out any widget that isn't there. The
 * board calls in whenever a value changes, and Update only animates the score. Two calls reach
 * beyond the display: SetLimit with text can raise the game-over flag, and SetScore passes on the
 * final score.
 */
#include <algorithm>

#include "client/games/arcade/match3/CandyArt.h"
#include "client/games/arcade/match3/Match3Kit.h"
#include "engine/ui/UiFactory.h"
#include "platform/text/Fmt.h"

namespace arena::match3 {

using platform::Fmt;

void GameUi::SetLimitType(LimitType t) {
  if (limitTitle) limitTitle->text = t == LimitType::Moves ? "Moves" : "Time";
  if (limitText && t == LimitType::Time) limitText->fontSize = 200;
}

// Takes the limit still multiplied by ClockUnit. Unlike the text form it leaves Timer alone, so
// setting up a level can't end the game.
void GameUi::SetLimit(int32_t masked) {
  if (limitText) limitText->text = Fmt::Int(masked / ClockUnit());
}

void GameUi::SetLimit(const std::string& text) {
  if (limitText) limitText->text = text;
  Timer = text;
  // The comparison is on the exact text, so End_Timer must be written just as the countdown
  // formats its numbers, with two digits.
  if (Timer == End_Timer) {
    engine::Debug::Log("game_Over");
    if (Time_Stop) Time_Stop->checkGameOver = true;
  }
}

void GameUi::SetScore(int32_t score) {
  // Once END is set, the shown score and final_score stay frozen, whatever the board still adds.
  if (Time_Stop && Time_Stop->END != 0) return;
  const std::string text = Fmt::Int(score);
  if (scoreText) scoreText->text = text;
  if (End_Scoretxt) End_Scoretxt->text = text;
  if (Time_Stop) Time_Stop->final_score = score;
}

int GameUi::StarsFor(const Level& level, int32_t score) const {
  return (score >= level.score1 ? 1 : 0) + (score >= level.score2 ? 1 : 0) + (score >= level.score3 ? 1 : 0);
}

void GameUi::UpdateProgress(const Level& level, int32_t score) {
  // At least 1, so a level with no third threshold doesn't divide by zero.
  const float top = float(std::max(1, level.score3));
  if (progressFill) progressFill->SetFillAmount(float(score) / top);
  const int lit = StarsFor(level, score);
  for (size_t i = 0; i < stars.size(); ++i)
    if (stars[i]) stars[i]->color = int(i) < lit ? engine::Style::primary() : engine::Style::disabled();
}

void GameUi::SetGoals(const Level& level) {
  if (!goalsRoot) return;
  // Rows are numbered without gaps and the first missing one ends the loop. Spare rows are hidden;
  // goals beyond the last row aren't shown.
  for (int i = 0;; ++i) {
    engine::GameObject* row = goalsRoot->FindChild("Goal" + std::to_string(i));
    if (!row) break;
    const bool used = i < int(level.goals.size());
    row->SetActive(used);
    if (!used) continue;
    const Goal& g = level.goals[size_t(i)];
    engine::GameObject* tile = row->FindChild("img_tile");
    engine::GameObject* mark = row->FindChild("txt_mark");
    if (tile) {
      tile->SetActive(g.type == Goal::Type::CollectCandy);
      if (auto* img = tile->GetComponent<engine::Image>()) img->sprite = CandySprite(g.color);
    }
    if (mark) mark->SetActive(g.type == Goal::Type::ReachScore);
  }
  // An empty state makes each row show its full amount.
  GameState none;
  none.Reset();
  UpdateGoals(level, none);
}

void GameUi::UpdateGoals(const Level& level, const GameState& state) {
  if (!goalsRoot) return;
  for (size_t i = 0; i < level.goals.size(); ++i) {
    engine::GameObject* row = goalsRoot->FindChild("Goal" + std::to_string(i));
    if (!row) return;
    auto* amount = row->FindChild("txt_amount") ? row->FindChild("txt_amount")->GetComponent<engine::Text>() : nullptr;
    if (!amount) continue;
    const Goal& g = level.goals[i];
    int left = 0;
    // Going over the goal counts as done: 23 collected of 20 leaves 0, not -3.
    if (g.type == Goal::Type::CollectCandy) left = std::max(0, g.amount - state.collected[size_t(g.color)]);
    else left = std::max(0, g.score - state.score);
    amount->text = left == 0 ? "Done" : Fmt::Int(left);
    amount->color = left == 0 ? engine::Style::cash() : engine::Style::text();
  }
}

void GameUi::Update() {
  if (scorePop <= 0 || !scoreText) return;
  // Falls from 1 to 0 in a quarter second, shrinking the number from 1.35 to 1. Clamping before
  // the scale is set makes the last pass land on exactly 1.
  scorePop = std::max(0.f, scorePop - engine::Time::deltaTime() * 4);
  const float s = 1 + 0.35f * scorePop;
  scoreText->transform().localScale = engine::Vector3(s, s, 1);
}

}  // namespace arena::match3
