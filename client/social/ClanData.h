#pragma once
// The last clan answer ("clan_info") as parallel lists: the team's head, its
// members and its active and completed team contests (index = row).
#include <optional>
#include <string>
#include <vector>

#include "platform/time/DateTime.h"

namespace arena {

// One group of team contests ("active_contests" or "comp_contests").
struct TeamContestRow {
  std::vector<int> game_id, contest_id, joined_clans, joined_TotalPlayers, joined_MyClanPlayers,
      joined_OtherClanPlayers, type_id, players_per_clan, max_clans, min_clans, max_lives, entry_fee,
      total_winnings, total_coinWinnings, lives, is_result, is_cancel, is_active, clan_winnings;
  std::vector<std::string> contest_name, game_name, fee_type;
  std::vector<bool> isPlayerJoined, isClanJoined;
  std::vector<platform::DateTime> start_time, end_time;
  platform::DateTime current_time;
  size_t size() const { return contest_id.size(); }
};

struct ClanData {
  int status = 0;  // 1 "success"; 0 "not_in_clan" and any other word
  std::string error;
  int isLeader = 0;
  int leader_playerId = 0;
  int clan_id = 0;
  std::string clan_name, clan_tag;
  int clan_wins = 0;
  int clan_logoId = 0;
  std::vector<int> player_id;
  std::vector<std::string> player_name, fb_pic_url, upload_img_url;
  TeamContestRow active, completed;

  // The clan answer, or nothing when it cannot be read (not JSON, a key
  // missing, a number that is none); a readable non-success answer gives a
  // record with status 0 only.
  static std::optional<ClanData> Parse(const std::string& body);
};

}  // namespace arena
