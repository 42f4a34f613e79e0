#pragma once
// The home screen's game list as parallel lists, one entry per game.
#include <string>
#include <vector>

namespace arena {

struct GameSelectionData {
  std::vector<int> game_id;
  std::vector<std::string> game_name;
};

// The lobby's contest lists; their fields belong to the lobby screens.
struct AvailableContestData;
struct ClanContestData;

}  // namespace arena
