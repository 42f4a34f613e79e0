/*
 * Keeps Audience Network's ads loaded, shows them on request and reacts to their reports. Loads
 * and shows yield tickets, and OnAdEvent matches each report to the interstitial, the rewarded
 * video or the banner by its ticket. A show only begins a reward: the kind and contest id wait in
 * fields until the Closed report hands them to GrantReward. The sets of shown tickets let an ad on
 * screen finish its reports after a replacement has taken over the current field.
 */
#include "client/ads/FacebookAdsManager.h"

#include "client/ads/AdCommon.h"
#include "client/core/GameManager.h"
#include "client/lobby/Contest.h"
#include "client/results/GameOver.h"
#include "platform/vendors/Ads.h"

namespace arena {

using platform::AdEvent;

platform::AdNetwork* FacebookAdsManager::Network() const { return platform::Ads::AudienceNetwork(); }

void FacebookAdsManager::OnEnable() {
  if (platform::AdNetwork* net = Network()) events_ = net->Listen([this](const AdEvent& e) { OnAdEvent(e); });
  // Paired with the removal in OnDisable, so a disabled manager neither hears reports nor moves
  // the banner.
  screenListener_ = engine::Screen::AddListener([this] { OnScreenChanged(); });
}

void FacebookAdsManager::OnDisable() {
  events_.Reset();
  if (screenListener_) engine::Screen::RemoveListener(screenListener_);
  screenListener_ = 0;
}

void FacebookAdsManager::Start() {
  engine::Debug::Log("its android");
  LoadInterstitial();
  LoadRewardedVideo();
}

// --- interstitial

void FacebookAdsManager::LoadInterstitial() {
  platform::AdNetwork* net = Network();
  if (!net) return;
  // An unused interstitial is disposed before its replacement is requested. One that is on screen
  // is left alone, because its Closed or ShowFailed report is still to come.
  if (interstitialAd && !shownInterstitials_.count(interstitialAd)) net->Dispose(interstitialAd);
  interstitialAd = net->Load(interstitialPlacementId);
  // The new object has not loaded yet, whatever the one it replaces had.
  isLoaded = false;
}

bool FacebookAdsManager::ShowInterstitial() {
  platform::AdNetwork* net = Network();
  uint64_t shown = 0;
  if (isLoaded && net) {
    engine::Debug::Log("Showing facebook ad");
    shown = net->Show(interstitialPlacementId);
    isLoaded = false;
  }
  if (!shown) {
    engine::Debug::Log("Ad not loaded. Click load to request an ad.");
    return false;
  }
  // Remembers the ticket so that a LoadInterstitial during the show neither disposes this ad nor
  // cuts it off from its closing report.
  shownInterstitials_.insert(shown);
  return true;
}

// --- rewarded video

void FacebookAdsManager::LoadRewardedVideo() {
  platform::AdNetwork* net = Network();
  if (!net) return;
  rewardedVideoAd = net->Load(rewardedPlacementId);
}

// Shared last step of the four rewarded entry points, which first record what the reward is for
// through BeginRewardShow. It shows the loaded video and at once requests the next one.
void FacebookAdsManager::ShowRewarded() {
  platform::AdNetwork* net = Network();
  if (!isRewardLoaded || !net) {
    engine::Debug::Log("Ad not loaded. Click load to request an ad.");
    return;
  }
  const uint64_t shown = net->Show(rewardedPlacementId);
  if (!shown) {
    // Another ad of the network is on screen: the loaded video stays for the next press.
    engine::Debug::Log("RewardedVideo ad failed to show.");
    return;
  }
  // Must come before LoadRewardedVideo, which overwrites rewardedVideoAd. Without the entry in the
  // set, the Closed report of this video would match nothing and the player would get no reward.
  shownRewarded_.insert(shown);
  // Lowered before the next load, whose own Loaded report raises it again.
  isRewardLoaded = false;
  LoadRewardedVideo();
}

void FacebookAdsManager::ShowRewardedVideoGetLives(const std::string& contestIdText) {
  // A contest id text that is not a whole number stops here, before any video is shown.
  if (!BeginRewardShow(REWARD_CONTEST_LIVES, rewardAdType, contestId, gameOver.get(), "FacebookAdsManager", &contestIdText))
    return;
  ShowRewarded();
}

void FacebookAdsManager::ShowRewardedVideo() {
  if (!BeginRewardShow(REWARD_GAMEOVER_LIVES, rewardAdType, contestId, gameOver.get(), "FacebookAdsManager"))
    return;
  ShowRewarded();
}

void FacebookAdsManager::ShowRewardedVideoJoinContest() {
  if (!BeginRewardShow(REWARD_JOIN_CONTEST, rewardAdType, contestId, gameOver.get(), "FacebookAdsManager"))
    return;
  ShowRewarded();
}

void FacebookAdsManager::ShowRewardVideoGetExtraLife() {
  if (!BeginRewardShow(REWARD_EXTRA_CHANCE, rewardAdType, contestId, gameOver.get(), "FacebookAdsManager"))
    return;
  ShowRewarded();
}

// --- banner

void FacebookAdsManager::LoadBanner(bool gameOverAd) {
  platform::AdNetwork* net = Network();
  if (!net) return;
  if (adView) net->Dispose(adView);
  // Stored for the Loaded report, which arrives later and uses it to choose the banner's edge.
  bannerGameOverAd_ = gameOverAd;
  adView = net->Load(bannerPlacementId);
}

void FacebookAdsManager::RemoveBanner() {
  if (!adView) return;
  if (platform::AdNetwork* net = Network()) net->Dispose(adView);
  adView = 0;
  engine::Debug::Log("AdViewTest was destroyed!");
}

void FacebookAdsManager::SetAdViewPosition(int position) {
  platform::AdNetwork* net = Network();
  if (!net || !adView) return;
  switch (position) {
    case CUSTOM: net->Call("ShowBanner", {bannerPlacementId, "y", "100"}); break;
    case TOP: net->Call("ShowBanner", {bannerPlacementId, "top"}); break;
    case BOTTOM: net->Call("ShowBanner", {bannerPlacementId, "bottom"}); break;
    // An unknown position leaves both the banner and the remembered position as they were.
    default: return;
  }
  currentAdViewPosition = position;
}

void FacebookAdsManager::ChangePosition() { SetAdViewPosition(currentAdViewPosition); }

// The banner keeps the edge it was placed at when the device turns.
void FacebookAdsManager::OnScreenChanged() {
  if (!adView) return;
  engine::ScreenOrientation now = engine::Screen::orientation();
  // Screen changes that keep the orientation need no new placement.
  if (now == currentScreenOrientation) return;
  SetAdViewPosition(currentAdViewPosition);
  currentScreenOrientation = now;
}

void FacebookAdsManager::OnDestroy() {
  // OnDisable may already have released the subscription and the listener. The zeroed listener id
  // keeps the listener from being removed twice.
  events_.Reset();
  if (screenListener_) engine::Screen::RemoveListener(screenListener_);
  screenListener_ = 0;
  if (platform::AdNetwork* net = Network()) {
    if (interstitialAd) net->Dispose(interstitialAd);
    for (uint64_t t : shownRewarded_) net->Dispose(t);
  }
  interstitialAd = 0;
  RemoveBanner();
  engine::Debug::Log("InterstitialAdTest was destroyed!");
}

// --- the network's reports

void FacebookAdsManager::OnAdEvent(const AdEvent& e) {
  // Zero means "no ad" in the ticket fields, so a report without a ticket would otherwise match an
  // empty interstitialAd.
  if (!e.ticket) return;
  if (e.ticket == interstitialAd || shownInterstitials_.count(e.ticket)) {
    switch (e.kind) {
      case AdEvent::Kind::Loaded:
        // A late Loaded report of a shown ad that has been replaced must not mark the new, still
        // loading one as ready.
        if (e.ticket != interstitialAd) return;
        engine::Debug::Log("Interstitial ad loaded.");
        isLoaded = true;
        didClose = false;
        break;
      case AdEvent::Kind::LoadFailed:
        engine::Debug::Log("Interstitial ad failed to load with error: " + e.message);
        break;
      case AdEvent::Kind::Opened:
        engine::Debug::Log("Interstitial ad logged impression.");
        break;
      case AdEvent::Kind::Closed:
        engine::Debug::Log("Interstitial ad did close.");
        didClose = true;
        shownInterstitials_.erase(e.ticket);
        // Clears the field only if it still names the closed ad; a replacement requested during
        // the show keeps its ticket.
        if (e.ticket == interstitialAd) interstitialAd = 0;
        break;
      case AdEvent::Kind::ShowFailed:
        shownInterstitials_.erase(e.ticket);
        if (e.ticket == interstitialAd) interstitialAd = 0;
        // didClose was lowered when the ad loaded, so it is still false here unless a Closed
        // report came in between.
        if (!didClose) {
          engine::Debug::Log("Interstitial activity destroyed without being closed first.");
          engine::Debug::Log("Game should resume.");
        }
        break;
      case AdEvent::Kind::Rewarded:
        break;
    }
    return;
  }
  if (e.ticket == rewardedVideoAd || shownRewarded_.count(e.ticket)) {
    switch (e.kind) {
      case AdEvent::Kind::Loaded:
        if (e.ticket != rewardedVideoAd) return;
        engine::Debug::Log("RewardedVideo ad loaded.");
        isRewardLoaded = true;
        // The game-over button is offered once there is a video to play behind it.
        ads::ShowGameOverButton(gameOver_panel.get(), "BtnFBRewardAd");
        break;
      case AdEvent::Kind::LoadFailed:
        engine::Debug::Log("RewardedVideo ad failed to load with error: " + e.message);
        break;
      case AdEvent::Kind::Opened:
        engine::Debug::Log("RewardedVideo ad logged impression.");
        break;
      case AdEvent::Kind::Closed: {
        engine::Debug::Log("Rewarded video ad did close.");
        // Once the ticket has left the set, a repeated Closed report finds no match, since
        // rewardedVideoAd already holds the replacement, and the reward is not granted twice.
        shownRewarded_.erase(e.ticket);
        // Audience Network has no completion test: every closed video counts.
        GrantReward(rewardAdType, contestId, contest.get(), gameOver.get(), "FacebookAdsManager", true);
        break;
      }
      // A failed show forgets the ticket and grants nothing.
      case AdEvent::Kind::ShowFailed:
        shownRewarded_.erase(e.ticket);
        engine::Debug::Log("Rewarded video activity destroyed without being closed first.");
        break;
      case AdEvent::Kind::Rewarded:
        break;
    }
    return;
  }
  if (e.ticket == adView && e.kind == AdEvent::Kind::Loaded) {
    // Records the orientation the banner is placed under, which OnScreenChanged compares with
    // later ones.
    currentScreenOrientation = engine::Screen::orientation();
    int id = GameManager::instance ? GameManager::instance->SELECTED_GAME_ID : 0;
    // Game 5 gets the top edge in either case. Game 6 gets it only for a banner loaded with
    // gameOverAd false. Other games, and a missing GameManager (id 0), get the bottom.
    SetAdViewPosition((id == 6 && !bannerGameOverAd_) || id == 5 ? TOP : BOTTOM);
  }
}

}  // namespace arena
