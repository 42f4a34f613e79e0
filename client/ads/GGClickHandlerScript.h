#pragma once
// GreedyGame's UI hooks, bound to buttons: open the engagement window of a
// unit, or refresh the campaigns.
#include <string>

#include "engine/Engine.h"

namespace arena {

class GGClickHandlerScript : public engine::Component {
 public:
  void GGShowUII(const std::string& unitId);
  void GGRefresh();
};

}  // namespace arena
