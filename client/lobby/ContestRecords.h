#pragma once
// The records of the contest lobby's answers: one list per field, one entry
// per row, index = row. Every list of a record is exactly as long as its row
// count, also for rows whose flags the server sent out of range, so a row
// index read one list is a valid index into every other list of its group.
//
//   auto [contests, live] = ParseActiveContests(body);
//   for (int i = 0; i < contests->count(); ++i) name = contests->contestType_name[i];
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/time/DateTime.h"

namespace arena {

using platform::DateTime;

// Fee kinds of an entry fee or a price.
inline constexpr const char* FEE_COINS = "c";
inline constexpr const char* FEE_DEPOSIT = "d";
inline constexpr const char* FEE_NOT_BONUS = "wd";
inline constexpr const char* FEE_CASH = "";  // any other word

struct AvailableContestData {
  bool status = false;
  std::string error;
  DateTime current_time;
  bool isSuperTabSelected = false;
  // contests
  std::vector<int> contest_id, joined_players, type_id, max_players, entry_fee, duration, max_lives, lives,
      coin_winnings, auto_renew, min_players, winners, tab_id, is_super, is_instant, category_id;
  std::vector<float> total_winnings;
  std::vector<std::string> contestType_name, fee_type, feeType_description, category_name, category_description;
  std::vector<bool> isPlayerJoined;
  std::vector<DateTime> start_time, end_time;
  // sub-tabs
  std::vector<std::string> tab_name, tab_description;
  std::vector<int> tab_number, tab_isBonus;
  // cosmetics
  std::vector<int> cosmetic_id, cosmetic_index, cosmetic_prize, cosmetic_isbought;
  std::vector<std::string> cosmetic_name, cosmetic_fee_type, cosmetic_description;
  int selected_cosmeticsId = 0;

  int count() const { return static_cast<int>(contest_id.size()); }
  int tabCount() const { return static_cast<int>(tab_number.size()); }
  int cosmeticCount() const { return static_cast<int>(cosmetic_id.size()); }
  // Position of a cosmetic id in the cosmetic lists; -1 when absent.
  int CosmeticPosition(int id) const;
  // Position of a contest id; -1 when absent.
  int ContestPosition(int id) const;
};

struct LiveContestData {
  bool isSuperTabSelected = false;
  std::vector<int> contestType_id, max_players, max_lives, game_world, entry_fee, is_instant, is_live, min_players,
      winners, duration, coin_winnings, auto_renew, is_super, tab_id, category_id;
  std::vector<float> total_winnings;
  std::vector<std::string> fee_type, name, description, category_name, category_description;
  std::vector<DateTime> start_time, end_time;

  int count() const { return static_cast<int>(contestType_id.size()); }
};

struct ClanContestData {
  int status = 0;  // 1 success, -1 not in a clan, 0 any other word
  std::string error;
  DateTime current_time;
  std::vector<int> contest_id, joined_clans, joined_TotalPlayers, joined_MyClanPlayers, joined_OtherClanPlayers,
      type_id, players_per_clan, max_clans, min_clans, max_lives, entry_fee, winners, coin_winnings, auto_renew,
      tab_id, lives, duration;
  std::vector<float> total_winnings;
  std::vector<std::string> contest_name, fee_type;
  std::vector<bool> isPlayerJoined, isClanJoined;
  std::vector<DateTime> start_time, end_time;

  int count() const { return static_cast<int>(contest_id.size()); }
  int ContestPosition(int id) const;
};

// "get_active_contests" on the main address. A well-formed "success" answer
// fills every list; any other answer, or a "success" answer that cannot be
// read (not JSON, a row that is not an object), gives a record with `status`
// false, its "error" and no lists.
std::pair<std::shared_ptr<AvailableContestData>, std::shared_ptr<LiveContestData>> ParseActiveContests(
    std::string_view body);

// "get_active_contests" on the clan address.
std::shared_ptr<ClanContestData> ParseClanContests(std::string_view body);

// A date and time as the server writes it; the zero date when it does not read.
DateTime ParseServerTime(std::string_view text);

}  // namespace arena
