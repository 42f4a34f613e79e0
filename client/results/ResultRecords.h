#pragma once
// The record of the contest score answer (GameOverData), filled field by
// field from one answer and replaced whole by the next. The challenge's
// (ChallengesData) is client/social/ChallengeResult.h.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/time/DateTime.h"

namespace arena {

// The score answer's status as a code; any word not listed reads as 0.
enum ScoreAnswerCode : int32_t {
  SCORE_FAILED = -1,
  SCORE_EMPTY = 0,
  SCORE_SUCCESS = 1,
  SCORE_NOT_ACTIVE = 2,
  SCORE_HACKED = 3,
};
int32_t ScoreAnswerCodeOf(const std::string& status);

struct GameOverData {
  int32_t success = 0;
  int32_t lives = 0;  // 0 none, -1 unlimited
  std::string error;
  platform::DateTime start_time, end_time, current_time;
  int32_t duration = 0;  // hours
  // One entry per leaderboard row. In a team game player_id holds the team id
  // and clan_logoId its logo; coins and the pictures stay empty.
  std::vector<std::string> player_id, name, high_score, rank, winning, coins;
  std::vector<std::string> fb_picUrl, profile_picUrl;  // "null" for none
  std::vector<int32_t> clan_logoId;
  int32_t is_instant = 0;
  int32_t is_add = 0;
  int32_t total_score = 0;
  std::string max_lives;
};

}  // namespace arena
