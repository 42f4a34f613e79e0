#pragma once
// Audience Network: one interstitial, one rewarded video and one banner. A
// closed rewarded video is granted whatever part of it was watched.
//
// The network's reports reach the manager on the frame loop through one
// subscription, held while the manager is enabled; each report is matched to
// the ad object (ticket) it belongs to, so a replaced ad's late report never
// touches the current one.
#include <set>
#include <string>

#include "client/ads/RewardAdType.h"
#include "engine/Engine.h"
#include "engine/media/Screen.h"
#include "platform/device/Subscription.h"

namespace platform {
struct AdEvent;
class AdNetwork;
}  // namespace platform

namespace arena {

class Contest;
class GameOver;

class FacebookAdsManager : public engine::Component {
 public:
  enum AdPosition : int { CUSTOM = 0, TOP = 1, BOTTOM = 2 };

  // Placement ids (configuration): account number, underscore, placement number.
  std::string interstitialPlacementId = "100000000000001_200000000000001";
  std::string rewardedPlacementId = "100000000000001_200000000000002";
  std::string bannerPlacementId = "100000000000001_200000000000003";

  uint64_t interstitialAd = 0;  // the current interstitial, 0 for none
  bool isLoaded = false;        // it has loaded and has not been shown
  bool didClose = false;
  uint64_t adView = 0;  // the current banner, 0 for none
  int currentAdViewPosition = CUSTOM;
  engine::ScreenOrientation currentScreenOrientation = engine::ScreenOrientation::Portrait;
  // A rewarded video has loaded and has not been shown yet.
  bool isRewardLoaded = false;
  uint64_t rewardedVideoAd = 0;  // the rewarded video to show next
  engine::Ref<GameOver> gameOver;
  engine::Ref<engine::GameObject> gameOver_panel;
  engine::Ref<Contest> contest;
  int rewardAdType = REWARD_NONE;
  int contestId = 0;

  void LoadInterstitial();
  // Shows a loaded interstitial; false when none is loaded.
  bool ShowInterstitial();
  void LoadRewardedVideo();

  void ShowRewardedVideoJoinContest();
  void ShowRewardedVideoGetLives(const std::string& contestIdText);
  void ShowRewardedVideo();
  void ShowRewardVideoGetExtraLife();

  void LoadBanner(bool gameOverAd);
  void RemoveBanner();
  void SetAdViewPosition(int position);
  void ChangePosition();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  platform::AdNetwork* Network() const;
  void OnAdEvent(const platform::AdEvent& e);
  void ShowRewarded();
  void OnScreenChanged();

  platform::Subscription events_;
  // Rewarded videos that have been shown and not closed yet; a replacement
  // requested at the show does not end them.
  std::set<uint64_t> shownRewarded_;
  std::set<uint64_t> shownInterstitials_;
  bool bannerGameOverAd_ = false;
  int screenListener_ = 0;
};

}  // namespace arena
