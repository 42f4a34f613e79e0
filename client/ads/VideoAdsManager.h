#pragma once
// The video ad network's rewarded placement, as the lobby asks about it; it
// initialises the network when its scene starts.
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace arena {

class VideoAdsManager : public engine::Component {
 public:
  bool testMode = false;  // scene setting
  std::string placementId = "rewardedVideo";
  // The interstitial placements the screens poll; the network keeps them loaded.
  std::vector<std::string> interstitialPlacements = {"video", "videoAdLive"};

  bool IsAdAvailable();
  void Start() override;
};

}  // namespace arena
