#pragma once
// The home screen's game list ("send_games") as parallel lists, one entry per
// game, in answer order.
#include <string>
#include <vector>

namespace arena {

struct GameSelectionData {
  bool success = false;
  std::string error;
  std::vector<int> game_id;
  std::vector<std::string> game_name;
  std::vector<std::string> description;
  std::vector<int> prize_pot;
};

// The lobby's contest lists (client/lobby/ContestRecords.h).
struct AvailableContestData;
struct LiveContestData;
struct ClanContestData;

}  // namespace arena
