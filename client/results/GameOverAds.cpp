// The session component's ads: the after-game interstitial rotation and the
// cricket extra-chance offer.
#include "client/ads/AdRotation.h"
#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/RewardButtonPreference.h"
#include "client/ads/ShowAdWhenReady.h"
#include "client/ads/VideoAdsButton.h"
#include "client/core/GameManager.h"
#include "client/results/GameOver.h"

namespace arena {

void GameOver::ShowAds() {
  GameManager* gm = GameManager::instance;
  // A bot battle's result panel paces its own interstitials.
  if (!gm || gm->IS_MULTIPLAYER_BOT) return;
  const bool serve = AdRotation::Decide(*gm, game_timer, compulsoryShowAd);
  ATTEMP_NO = 1;
  if (!serve) return;
  switch (AdRotation::HolderOfRank(*gm, 1)) {
    case AdRotation::Source::Video:
      ShowAdWhenReady();
      break;
    case AdRotation::Source::Facebook:
      if (!(fbAdManager && fbAdManager->ShowInterstitial())) CheckNextAd();
      break;
    case AdRotation::Source::Mintegral:
      if (mintAds) mintAds->ShowInterstitialVideoAd();
      break;
    case AdRotation::Source::None:
      break;
  }
}

void GameOver::CheckNextAd() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  for (;;) {
    const int attempt = ATTEMP_NO++;
    if (attempt != 1 && attempt != 2) return;
    switch (AdRotation::HolderOfRank(*gm, attempt + 1)) {
      case AdRotation::Source::Video:
        ShowAdWhenReady();  // a poll that fails comes back here
        return;
      case AdRotation::Source::Facebook:
        if (fbAdManager && fbAdManager->ShowInterstitial()) return;
        continue;
      case AdRotation::Source::Mintegral:
        if (mintAds) mintAds->ShowInterstitialVideoAd();
        return;
      case AdRotation::Source::None:
        return;
    }
  }
}

void GameOver::ShowAdWhenReady() {
  // After a game the placement is tested at once, with no first wait.
  StartTask(arena::ShowAdWhenReady(placementId, 0, [this] { CheckNextAd(); }));
}

void GameOver::ShowWatchAdToContinue() {
  engine::GameObject* offer = panel_watchAdForExtraLive.get();
  // The cricket game offers twice, a second apart: once the player has
  // skipped or been granted the chance, the second offer must not come back.
  if (!offer || extraChanceAnswered_) return;
  offer->SetActive(true);
  engine::GameObject* buttons = offer->FindChild("Panel");
  engine::GameObject* video = buttons ? buttons->FindChild("BtnVideoRewardVideo") : nullptr;
  RewardSources sources;
  sources.videoButton = video ? video->GetComponent<VideoAdsButton>() : nullptr;
  sources.fb = fbAdManager.get();
  sources.mint = mintAds.get();
  RewardButtonPreference::ShowOnly(buttons, RewardButtonPreference::Pick(RewardButtonPreference::kExtraChance, sources));
}

}  // namespace arena
