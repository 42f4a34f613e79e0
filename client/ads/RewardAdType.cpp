/*
 * Carries a rewarded show from its request to its payout on behalf of the ad managers.
 * BeginRewardShow runs before the video and writes the kind, and where needed the contest id, into
 * the caller's own fields. GrantReward runs after it and turns those values into one call on the
 * contest or the game-over screen. Nothing is stored here between the two steps.
 */
#include "client/ads/RewardAdType.h"

#include <optional>

#include "client/core/GameManager.h"
#include "client/core/ScreenKit.h"
#include "client/lobby/Contest.h"
#include "client/results/GameOver.h"
#include "engine/Engine.h"

namespace arena {

namespace {

void Missing(std::string_view source, std::string_view target, int kind) {
  engine::Debug::Log(std::string(source) + ": no " + std::string(target) + " in this scene for reward kind " +
                     std::to_string(kind) + "; nothing granted");
}

}  // namespace

void GrantReward(int kind, int contestId, Contest* contest, GameOver* gameOver, std::string_view source,
                 bool endsExtraChance) {
  switch (kind) {
    case REWARD_CONTEST_LIVES:
      // Missing returns void, so this one statement logs the absent target and leaves without
      // granting.
      if (!contest) return Missing(source, "Contest", kind);
      engine::Debug::Log(std::string(source) + ": reward granted, lives for contest " + std::to_string(contestId));
      contest->GetRewardedLives(contestId);
      break;
    case REWARD_GAMEOVER_LIVES:
      if (!gameOver) return Missing(source, "GameOver", kind);
      engine::Debug::Log(std::string(source) + ": reward granted, lives after the game");
      gameOver->GetRewardedLives();
      break;
    case REWARD_JOIN_CONTEST:
      if (!contest) return Missing(source, "Contest", kind);
      engine::Debug::Log(std::string(source) + ": reward granted, contest entry");
      contest->RewardAdResponse();
      break;
    case REWARD_EXTRA_CHANCE:
      if (!gameOver) return Missing(source, "GameOver", kind);
      engine::Debug::Log(std::string(source) + ": reward granted, extra chance");
      gameOver->ContinueGame();
      // Cleared after ContinueGame, so the flag is still untouched when that call begins.
      if (endsExtraChance && GameManager::instance) GameManager::instance->IS_EXTRA_CHANCE = false;
      break;
    // REWARD_NONE and unknown kinds end here without a log line.
    default:
      break;
  }
}

bool ContestIdFromText(const std::string& text, int& contestId, std::string_view source) {
  // The text "12" stores 12; "abc" is logged and leaves contestId as it was.
  std::optional<int> value = screen::StrictWholeNumber(text);
  if (!value) {
    engine::Debug::Log(std::string(source) + ": the contest id \"" + text + "\" is not a whole number; no video shown");
    return false;
  }
  contestId = *value;
  return true;
}

bool BeginRewardShow(int kind, int& rewardAdType, int& contestId, GameOver* gameOver, std::string_view source,
                     const std::string* contestIdText) {
  rewardAdType = kind;
  // Without a text, a lives request keeps the caller's current contestId and goes ahead.
  if (kind == REWARD_CONTEST_LIVES && contestIdText) return ContestIdFromText(*contestIdText, contestId, source);
  if (kind == REWARD_EXTRA_CHANCE && gameOver) gameOver->adSkipped = true;
  return true;
}

}  // namespace arena
