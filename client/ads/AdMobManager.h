#pragma once
// AdMob: the interstitial that ends the home screen's Back chain, and a
// rewarded ad granted on every close. Reports reach the manager on the frame
// loop while it is enabled; a rewarded ad replaced at its show still reports
// its close.
#include <set>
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

class AdMobManager : public engine::Component {
 public:
  // Configuration.
  std::string appId = "ca-app-pub-1000000000000001~1000000001";
  std::string interstitialUnitId = "ca-app-pub-1000000000000001/1000000002";
  std::string rewardedUnitId = "ca-app-pub-1000000000000001/1000000003";

  std::string interstitial_id;  // set when the scene starts
  uint64_t interstitial = 0;    // the current interstitial, 0 for none
  uint64_t rewardedAd = 0;      // the rewarded ad to show next
  int rewardAdType = REWARD_NONE;
  int contestId = 0;
  engine::Ref<Contest> contest;
  engine::Ref<GameOver> gameOver;
  engine::Ref<engine::GameObject> gameOver_panel;

  void RequestInterstitial();
  void ShowInterstitial();
  void RequestRewardBasedVideo();
  bool IsAdAvailable();

  void ShowRewardVideoAdGetLives(const std::string& contestIdText);
  void ShowRewardVideoAd();
  void ShowRewardVideoAdJoinContest();
  void ShowRewardVideoGetExtraLife();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  platform::AdNetwork* Network() const;
  void OnAdEvent(const platform::AdEvent& e);
  void ShowRewarded();

  platform::Subscription events_;
  std::set<uint64_t> shownRewarded_;
};

}  // namespace arena
