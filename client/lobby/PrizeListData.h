#pragma once
// The prize chart of a contest type ("send_money_chart") as parallel lists,
// one entry per prize row, with the rule texts and the fee of the entry.
#include <string>
#include <string_view>
#include <vector>

namespace arena {

struct PrizeListData {
  bool status = false;
  std::string error;
  int max_bonusUsed = 0;
  std::vector<int> lower_bound, upper_bound;
  std::vector<float> prize;
  std::vector<std::string> prize_type;  // not filled for team contests
  std::string winning_text, winning_description;
  std::string league_text, league_description;
  std::string mode_text, mode_description;
  std::string lives_text, lives_description;
  std::string fee_type;
  std::string feeType_description;
  int entry_fee = 0;
  int coin_winnings = 0;
  int max_players = 0;
  float total_winnings = 0;
  int entry_ad = 0;
  // "rankpage_ad" was "1": the page shows an interstitial.
  bool rankpage_ad = false;
  // Some number of the answer did not read as one; the record is not shown.
  bool unreadable = false;

  int count() const { return static_cast<int>(prize.size()); }

  // A "success" answer fills every field; any other answer gives `status`
  // false with its "error". `teamGame` leaves `prize_type` empty.
  static PrizeListData Parse(std::string_view body, bool teamGame);
};

}  // namespace arena
