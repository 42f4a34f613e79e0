#pragma once
// The record of one challenge result: the answer to the challenge score post.
// The game's session component fills and shows it; the Challenges tab owns
// its shape.
#include <cstdint>
#include <string>

namespace arena {

enum ChallengeStatus : int32_t { CHALLENGE_ONGOING = 0, CHALLENGE_COMPLETED = 1, CHALLENGE_FAILED = 2 };

struct ChallengesData {
  int32_t success = 0;  // ScoreAnswerCode: 1 success, 0 empty, -1 failed, 2 not_active, 3 hacked
  std::string error;
  int32_t challenge_status = CHALLENGE_ONGOING;
  int32_t lives = 0;     // lives left
  int32_t times = 0;     // tries made
  int32_t max_times = 0;
  int32_t max_lives = 0;
  float winnings = 0;
  std::string winnings_type;  // "wm" cash, anything else coins
  std::string description;
};

}  // namespace arena
