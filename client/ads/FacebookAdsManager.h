#pragma once
// Audience Network: interstitials, rewarded videos and the banner.
#include <string>

#include "client/ads/RewardAdType.h"
#include "engine/Engine.h"

namespace arena {

class FacebookAdsManager : public engine::Component {
 public:
  int rewardAdType = REWARD_NONE;
  int contestId = 0;
  // A rewarded video has loaded and has not been shown yet.
  bool isRewardLoaded = false;

  void LoadInterstitial();
  // Shows a loaded interstitial; false when none is loaded.
  bool ShowInterstitial();

  void ShowRewardedVideoJoinContest();
  void ShowRewardedVideoGetLives(const std::string& contestIdText);
  void ShowRewardedVideo();
  void ShowRewardVideoGetExtraLife();

  void LoadBanner(bool gameOverAd);
  void RemoveBanner();
};

}  // namespace arena
