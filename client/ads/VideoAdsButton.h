#pragma once
// A rewarded-video button of the video ad network: shows its placement for
// one reward kind and grants it when the video was watched to its end.
#include <string>

#include "client/ads/RewardAdType.h"
#include "engine/Engine.h"

namespace arena {

class VideoAdsButton : public engine::Component {
 public:
  std::string placementId = "rewardedVideo";
  int rewardAdType = REWARD_NONE;
  int contestId = 0;

  bool IsAdAvailable();
  void ShowRewardAdInJoinContest();
  void ShowRewardAdInContestSelection(const std::string& contestIdText);
  void ShowRewardAdInGameOver();
  void ShowRewardAdForExtraLife();
};

}  // namespace arena
