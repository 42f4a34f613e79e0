/*
 * Drives AdMob interstitials and rewarded videos. Start initializes the network and loads one of
 * each; a Show method first passes through BeginRewardShow, then ShowRewarded plays the loaded
 * video and requests the next. The network reports back through OnAdEvent, which matches events to
 * ads by ticket and grants the reward when the video closes.
 */
#include "client/ads/AdMobManager.h"

#include "client/ads/AdCommon.h"
#include "client/lobby/Contest.h"
#include "client/results/GameOver.h"
#include "platform/vendors/Ads.h"

namespace arena {

using platform::AdEvent;

platform::AdNetwork* AdMobManager::Network() const { return platform::Ads::AdMob(); }

void AdMobManager::OnEnable() {
  if (platform::AdNetwork* net = Network()) events_ = net->Listen([this](const AdEvent& e) { OnAdEvent(e); });
}

// Dropping the subscription matters because its callback captures this object.
void AdMobManager::OnDisable() { events_.Reset(); }

void AdMobManager::Start() {
  interstitial_id = interstitialUnitId;
  if (platform::AdNetwork* net = Network()) net->Initialize({appId});
  RequestRewardBasedVideo();
  RequestInterstitial();
}

void AdMobManager::RequestInterstitial() {
  platform::AdNetwork* net = Network();
  // With no unit id configured, interstitials are simply never requested.
  if (!net || interstitial_id.empty()) return;
  interstitial = net->Load(interstitial_id);
}

void AdMobManager::ShowInterstitial() {
  platform::AdNetwork* net = Network();
  if (!net || !interstitial || !net->IsReady(interstitial_id)) {
    engine::Debug::Log("Interstitial is not ready yet");
    return;
  }
  net->Show(interstitial_id);
}

void AdMobManager::RequestRewardBasedVideo() {
  if (platform::AdNetwork* net = Network()) rewardedAd = net->Load(rewardedUnitId);
}

bool AdMobManager::IsAdAvailable() {
  platform::AdNetwork* net = Network();
  return net && rewardedAd && net->IsReady(rewardedUnitId);
}

void AdMobManager::ShowRewarded() {
  platform::AdNetwork* net = Network();
  // Also covers a missing network, which is why net is used below without a check of its own.
  if (!IsAdAvailable()) {
    engine::Debug::Log("ads not available");
    return;
  }
  const uint64_t shown = net->Show(rewardedUnitId);
  if (!shown) return;  // another ad of the network is on screen; the loaded one stays
  // The reload on the next line overwrites rewardedAd, so the ticket on screen is remembered here.
  // If Show returned 5 and the reload stores 6, the close of 5 is still recognised.
  shownRewarded_.insert(shown);
  RequestRewardBasedVideo();
}

void AdMobManager::ShowRewardVideoAdGetLives(const std::string& contestIdText) {
  if (!BeginRewardShow(REWARD_CONTEST_LIVES, rewardAdType, contestId, gameOver.get(), "AdMobManager", &contestIdText))
    return;
  ShowRewarded();
}

void AdMobManager::ShowRewardVideoAd() {
  if (BeginRewardShow(REWARD_GAMEOVER_LIVES, rewardAdType, contestId, gameOver.get(), "AdMobManager")) ShowRewarded();
}

void AdMobManager::ShowRewardVideoAdJoinContest() {
  if (BeginRewardShow(REWARD_JOIN_CONTEST, rewardAdType, contestId, gameOver.get(), "AdMobManager")) ShowRewarded();
}

void AdMobManager::ShowRewardVideoGetExtraLife() {
  if (BeginRewardShow(REWARD_EXTRA_CHANCE, rewardAdType, contestId, gameOver.get(), "AdMobManager")) ShowRewarded();
}

void AdMobManager::OnAdEvent(const AdEvent& e) {
  // Ticket 0 means no ad. Events for other tickets, interstitials included, are dropped, so
  // closing an interstitial grants nothing.
  if (!e.ticket || !(e.ticket == rewardedAd || shownRewarded_.count(e.ticket))) return;
  switch (e.kind) {
    case AdEvent::Kind::Loaded:
      if (e.ticket == rewardedAd) ads::ShowGameOverButton(gameOver_panel.get(), "BtnAdMobRewardAd");
      break;
    case AdEvent::Kind::LoadFailed:
      engine::Debug::Log("HandleRewardedAdFailedToLoad event received with message: " + e.message);
      break;
    case AdEvent::Kind::Opened:
      engine::Debug::Log("HandleRewardedAdOpening event received");
      break;
    case AdEvent::Kind::ShowFailed:
      // A video that never appeared is forgotten without a reward.
      shownRewarded_.erase(e.ticket);
      engine::Debug::Log("HandleRewardedAdFailedToShow event received with message: " + e.message);
      break;
    case AdEvent::Kind::Rewarded:
      // The earned-reward report grants nothing; the close does.
      engine::Debug::Log("HandleRewardedAdRewarded event received for 1 Reward");
      break;
    case AdEvent::Kind::Closed:
      shownRewarded_.erase(e.ticket);
      engine::Debug::Log("HandleRewardedAdClosed event received");
      // Uses rewardAdType and contestId as they stand at the close, not as they were when the ad
      // loaded.
      GrantReward(rewardAdType, contestId, contest.get(), gameOver.get(), "AdMobManager");
      break;
  }
}

}  // namespace arena
