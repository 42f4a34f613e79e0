/*
 * Forwards button clicks to GreedyGame as named calls, and does nothing when that network is not
 * there.
 */
#include "client/ads/GGClickHandlerScript.h"

#include "platform/vendors/Ads.h"

namespace arena {

void GGClickHandlerScript::GGShowUII(const std::string& unitId) {
  if (auto* gg = platform::Ads::GreedyGame()) gg->Call("ShowEngagementWindow", {unitId});
}

void GGClickHandlerScript::GGRefresh() {
  if (auto* gg = platform::Ads::GreedyGame()) gg->Call("Refresh");
}

}  // namespace arena
