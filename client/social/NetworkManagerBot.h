#pragma once
// The simulated opponent search of a bot battle, and its rematch.
#include "engine/Engine.h"

namespace arena {

class NetworkManagerBot : public engine::Component {
 public:
  // The match box's colour while searching.
  engine::Color off_color{0.23f, 0.27f, 0.34f, 1};

  // Starts the search on the lobby and battle result panels; returns at once.
  void FindBot();
};

}  // namespace arena
