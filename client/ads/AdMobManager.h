#pragma once
// AdMob: the interstitial (and rewarded videos no lobby panel offers).
#include <string>

#include "client/ads/RewardAdType.h"
#include "engine/Engine.h"

namespace arena {

class AdMobManager : public engine::Component {
 public:
  int rewardAdType = REWARD_NONE;
  int contestId = 0;

  void RequestInterstitial();
  void ShowInterstitial();

  void ShowRewardVideoAdGetLives(const std::string& contestIdText);
  void ShowRewardVideoAd();
  void ShowRewardVideoAdJoinContest();
  void ShowRewardVideoGetExtraLife();
};

}  // namespace arena
