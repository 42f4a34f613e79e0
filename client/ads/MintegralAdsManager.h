#pragma once
// Mintegral: the interstitial video and the rewarded video.
#include <string>

#include "client/ads/RewardAdType.h"
#include "engine/Engine.h"

namespace arena {

class MintegralAdsManager : public engine::Component {
 public:
  int rewardAdType = REWARD_NONE;
  int contestId = 0;
  engine::Ref<engine::GameObject> gameOver_panel;

  void LoadInterstitialVideoAd();
  // Asks for the interstitial video without a readiness test.
  void ShowInterstitialVideoAd();
  void LoadRewardAd();
  bool IsRewardReady();

  void ShowRewardedVideoJoinContest();
  void ShowRewardedVideoGetLives(const std::string& contestIdText);
  void ShowRewardAd();
  void ShowRewardVideoGetExtraLife();
};

}  // namespace arena
