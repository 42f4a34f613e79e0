/*
 * Plain holders for parsed answers, with no logic beyond MyContestData::rows. Single values
 * describe the contest or the answer as a whole, while the vectors are columns read side by side
 * with one row number, so whoever fills them has to keep their lengths equal.
 */
#pragma once
// The records of the lobby's result screens, one list per field (index =
// row), each filled from one answer: the contest board, the team board, a
// team's member board, the scores of an accumulating contest and the
// player's own contests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/time/DateTime.h"

namespace arena {

struct LeaderBoardData {
  // Starts false, so a record that was never filled reads as failed.
  bool success = false;
  std::string error;
  platform::DateTime start_time, end_time, current_time;
  int32_t duration = 0;
  int32_t contestType_id = 0;
  int32_t coin_winnings = 0;
  int32_t lives = 0;
  int32_t max_players = 0;
  int32_t winners = 0;
  int32_t entry_fee = 0;
  int32_t max_lives = 0;
  int32_t is_instant = 0;
  int32_t is_add = 0;
  float total_winnings = 0;
  std::string league_name;
  std::string fee_type;
  int32_t game_id = 0;
  int32_t is_cancelled = 0;
  std::vector<std::string> player_id, name, high_score, rank, winning, coins, fb_picUrl, profile_picUrl;
  std::vector<int32_t> cosmetic_index, cosmetics_prize;
};

struct ClanLeaderBoardData {
  bool success = false;
  std::string error;
  platform::DateTime start_time, end_time, current_time;
  int32_t duration = 0;
  int32_t contestType_id = 0;
  int32_t lives = 0;
  int32_t max_clans = 0;
  int32_t winners = 0;
  int32_t entry_fee = 0;
  int32_t max_lives = 0;
  float total_winnings = 0;
  std::string league_name;
  int32_t game_id = 0;
  int32_t is_cancelled = 0;
  int32_t is_playerJoined = 0;
  std::vector<std::string> clan_id, clan_name, clan_high_score, clan_rank, clan_winning, clan_coins;
  std::vector<int32_t> logo_id;
};

struct ClanPlayerLeaderboardData {
  bool success = false;
  std::string error;
  int32_t isContestActive = 0;
  std::vector<std::string> player_id, name, high_score, rank, winning, fb_picUrl, profile_picUrl;
};

struct UserScore {
  bool success = false;
  std::string error;
  std::vector<std::string> score;
};

// Uses a three-way status instead of a success flag, because an empty answer is handled apart from
// an error.
struct MyContestData {
  int32_t status = 0;  // 1 success, 2 empty, 0 any other word
  std::string error;
  platform::DateTime current_time;
  std::vector<int32_t> contest_id, no_player, type_id, max_players, entry_fee;
  std::vector<std::string> fee_type;
  // The active row reads max_lives 0 as unlimited and lives -1 as no remaining count.
  std::vector<int32_t> max_lives, lives, rank;
  std::vector<float> my_winnings;
  std::vector<int32_t> my_coinWinnings, min_players, is_canceled, duration;
  std::vector<float> total_winnings;
  std::vector<int32_t> coin_winnings;
  std::vector<std::string> contestType_name, game_name;
  std::vector<int32_t> game_id;
  // end_time is computed by ProcessJson from the start and the duration in hours.
  std::vector<platform::DateTime> start_time, end_time;
  // Ended but without a result stays in the active list; ended with isResult 1 goes to the
  // completed one.
  std::vector<int32_t> isActive, isResult;
  // Measures contest_id on behalf of all the columns, which holds while ProcessJson pushes to each
  // once per row.
  int rows() const { return static_cast<int>(contest_id.size()); }
};

}  // namespace arena
