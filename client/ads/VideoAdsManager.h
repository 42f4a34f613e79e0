#pragma once
// The video ad network's rewarded placement, as the lobby asks about it.
#include <string>

#include "engine/Engine.h"

namespace arena {

class VideoAdsManager : public engine::Component {
 public:
  std::string placementId = "rewardedVideo";
  bool IsAdAvailable();
};

}  // namespace arena
