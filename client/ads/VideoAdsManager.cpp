/*
 * Initialises the video network at scene start and has it keep the rewarded and interstitial
 * placements loaded, so IsAdAvailable only has to query readiness.
 */
#include "client/ads/VideoAdsManager.h"

#include "client/core/GameManager.h"
#include "platform/vendors/Ads.h"

namespace arena {

void VideoAdsManager::Start() {
  platform::AdNetwork* net = platform::Ads::VideoNetwork();
  if (!net) return;
  const std::string gameId = GameManager::instance ? GameManager::instance->VIDEOAD_GAMEID : std::string();
  net->Initialize({gameId, testMode ? "true" : "false"});
  net->KeepLoaded(placementId);
  for (const std::string& p : interstitialPlacements) net->KeepLoaded(p);
}

bool VideoAdsManager::IsAdAvailable() {
  platform::AdNetwork* net = platform::Ads::VideoNetwork();
  // Having no video network reads as no ad available.
  return net && net->IsReady(placementId);
}

}  // namespace arena
