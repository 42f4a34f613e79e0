#pragma once
// Mintegral: the interstitial video (shown without a readiness test, no
// result) and the rewarded video, granted only when its close report says
// converted. Readiness is always the SDK's own answer.
//
// The SDK's reports are global to the process; the manager listens while it
// is enabled and takes those of its rewarded unit.
#include <string>

#include "client/ads/RewardAdType.h"
#include "engine/Engine.h"
#include "platform/device/Subscription.h"

namespace platform {
struct AdEvent;
class AdNetwork;
}  // namespace platform

namespace arena {

class Contest;
class GameOver;

class MintegralAdsManager : public engine::Component {
 public:
  // Configuration.
  std::string MTGSDKAppID = "100001";
  std::string MTGSDKAppKey = "0123456789abcdef0123456789abcdef";
  std::string adUnitInterstitialVideo = "200001";
  std::string adUnitRewarded = "200002";

  int rewardAdType = REWARD_NONE;
  int contestId = 0;
  engine::Ref<Contest> contest;
  engine::Ref<GameOver> gameOver;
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

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  platform::AdNetwork* Network() const;
  void OnAdEvent(const platform::AdEvent& e);
  void ShowRewarded();

  platform::Subscription events_;
};

}  // namespace arena
