// Placeholder bodies of the session component; the game session work replaces them.
#include "client/results/GameOver.h"

#include "client/core/GameManager.h"
#include "engine/Math.h"

namespace arena {

void GameOver::StartTimer() {}

void GameOver::AdvanceScoreShadow(int points) {
  const int m = GameManager::instance ? GameManager::instance->MULTIPLIER : 0;
  frame += engine::Wrap32::Mul(m, engine::Wrap32::Add(points, m));
  frame_counter += randomNumber;
}

void GameOver::AdvanceScoreShadow(double points) {
  const int m = GameManager::instance ? GameManager::instance->MULTIPLIER : 0;
  frame1 += m * (points + m);
  frame_counter += randomNumber;
}

void GameOver::SubmitScore(int) {}
void GameOver::ContinueGame() {}
void GameOver::SkipAd() {}
void GameOver::GetRewardedLives() {}
int GameOver::GetBotScore(int) { return 0; }

}  // namespace arena
