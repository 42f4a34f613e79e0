/*
 * Drives Mintegral's two units by unit id and keeps no tickets or loaded flags of its own. Start
 * initializes the SDK and prepares both units; after that, readiness is asked of the network at
 * each rewarded show. The rewarded entry points record the reward kind through BeginRewardShow,
 * ShowRewarded plays the video, and OnAdEvent pays out from those stored fields when the Closed
 * report says the video was completed.
 */
#include "client/ads/MintegralAdsManager.h"

#include "client/ads/AdCommon.h"
#include "client/core/GameManager.h"
#include "client/lobby/Contest.h"
#include "client/results/GameOver.h"
#include "platform/vendors/Ads.h"

namespace arena {

using platform::AdEvent;

platform::AdNetwork* MintegralAdsManager::Network() const { return platform::Ads::Mintegral(); }

void MintegralAdsManager::OnEnable() {
  if (platform::AdNetwork* net = Network()) events_ = net->Listen([this](const AdEvent& e) { OnAdEvent(e); });
}

void MintegralAdsManager::OnDisable() { events_.Reset(); }

void MintegralAdsManager::Start() {
  platform::AdNetwork* net = Network();
  if (!net) return;
  // The key is a client-side app key the SDK sends anyway; it never goes to the log.
  net->Initialize({MTGSDKAppID, MTGSDKAppKey});
  // Follows Initialize, because the SDK needs its app id and key before it can work with units.
  net->Call("PrepareUnits", {adUnitInterstitialVideo, adUnitRewarded});
}

void MintegralAdsManager::LoadInterstitialVideoAd() {
  if (platform::AdNetwork* net = Network()) net->Load(adUnitInterstitialVideo);
}

void MintegralAdsManager::ShowInterstitialVideoAd() {
  // The result is ignored: an interstitial that does not show has no follow-up here.
  if (platform::AdNetwork* net = Network()) net->Show(adUnitInterstitialVideo);
}

void MintegralAdsManager::LoadRewardAd() {
  engine::Debug::Log("request reward ad");
  if (platform::AdNetwork* net = Network()) net->Load(adUnitRewarded);
}

bool MintegralAdsManager::IsRewardReady() {
  platform::AdNetwork* net = Network();
  return net && net->IsReady(adUnitRewarded);
}

void MintegralAdsManager::ShowRewarded() {
  // Also covers a missing network, since IsRewardReady is false without one; the pointer fetched
  // next therefore needs no test.
  if (!IsRewardReady()) return;
  platform::AdNetwork* net = Network();
  net->Call("SetRewardIds", {"rewardid", "userId"});
  if (!net->Show(adUnitRewarded)) return;  // another ad is on screen; the ready one stays
  // Requests the next video only after a successful show, so that a later press can find one
  // ready.
  LoadRewardAd();
}

void MintegralAdsManager::ShowRewardedVideoGetLives(const std::string& contestIdText) {
  // The kind and contest id must be stored before the show, as the Closed report carries neither
  // of them.
  if (!BeginRewardShow(REWARD_CONTEST_LIVES, rewardAdType, contestId, gameOver.get(), "MintegralAdsManager", &contestIdText))
    return;
  ShowRewarded();
}

void MintegralAdsManager::ShowRewardAd() {
  engine::Debug::Log("show reward ad");
  if (!BeginRewardShow(REWARD_GAMEOVER_LIVES, rewardAdType, contestId, gameOver.get(), "MintegralAdsManager"))
    return;
  ShowRewarded();
}

void MintegralAdsManager::ShowRewardedVideoJoinContest() {
  if (!BeginRewardShow(REWARD_JOIN_CONTEST, rewardAdType, contestId, gameOver.get(), "MintegralAdsManager"))
    return;
  ShowRewarded();
}

void MintegralAdsManager::ShowRewardVideoGetExtraLife() {
  if (!BeginRewardShow(REWARD_EXTRA_CHANCE, rewardAdType, contestId, gameOver.get(), "MintegralAdsManager"))
    return;
  ShowRewarded();
}

// Reports are matched by unit rather than by show, so the reward goes to whatever kind and contest
// id are stored when the close arrives.
void MintegralAdsManager::OnAdEvent(const AdEvent& e) {
  // Interstitial reports are not observed.
  if (e.unit != adUnitRewarded) return;
  switch (e.kind) {
    case AdEvent::Kind::Loaded:
      engine::Debug::Log("onRewardedVideoLoadSuccessEvent: " + e.unit);
      engine::Debug::Log("onRewardedVideoLoadedEvent: " + e.unit);
      // A loaded video brings up its button on the game-over panel.
      ads::ShowGameOverButton(gameOver_panel.get(), "BtnMintegralRewardVideo");
      break;
    case AdEvent::Kind::LoadFailed:
      engine::Debug::Log("onRewardedVideoFailedEvent: " + e.message);
      break;
    case AdEvent::Kind::ShowFailed:
      engine::Debug::Log("onRewardedVideoShownFailedEvent: " + e.message);
      break;
    case AdEvent::Kind::Opened:
      engine::Debug::Log("onRewardedVideoShownEvent");
      break;
    // Logged only. The grant waits for Closed, so a video that reports both is paid once.
    case AdEvent::Kind::Rewarded:
      engine::Debug::Log("onRewardedVideoPlayCompleted " + e.unit);
      break;
    case AdEvent::Kind::Closed:
      // A video closed before completion ends here, and the stored kind is left without a grant.
      if (!e.completed()) {
        engine::Debug::Log("onRewardedVideoClosedEvent: No Reward");
        return;
      }
      engine::Debug::Log("onRewardedVideoClosedEvent: converted=true");
      GrantReward(rewardAdType, contestId, contest.get(), gameOver.get(), "MintegralAdsManager", true);
      break;
  }
}

}  // namespace arena
