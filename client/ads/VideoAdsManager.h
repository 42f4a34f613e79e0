#pragma once
// The video ad network's rewarded placement, as the lobby asks about it; it
// initialises the network when its scene starts.
#include <string>

#include "engine/Engine.h"

namespace arena {

class VideoAdsManager : public engine::Component {
 public:
  bool testMode = false;  // scene setting
  std::string placementId = "rewardedVideo";

  bool IsAdAvailable();
  void Start() override;
};

}  // namespace arena
