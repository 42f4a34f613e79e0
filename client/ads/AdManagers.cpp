// Placeholder bodies of the ad managers' operations; the managers' own work
// replaces them.
#include "client/ads/AdMobManager.h"
#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/VideoAdsButton.h"
#include "client/ads/VideoAdsManager.h"

namespace arena {

void FacebookAdsManager::LoadInterstitial() {}
// The constant false tells the caller that no interstitial was shown.
bool FacebookAdsManager::ShowInterstitial() { return false; }
// The Show methods of this class only record which reward was asked for; they play no video and
// grant nothing themselves.
void FacebookAdsManager::ShowRewardedVideoJoinContest() { rewardAdType = REWARD_JOIN_CONTEST; }
// The contest id parameter has no name because its value is not used; only rewardAdType changes.
void FacebookAdsManager::ShowRewardedVideoGetLives(const std::string&) { rewardAdType = REWARD_CONTEST_LIVES; }
void FacebookAdsManager::ShowRewardedVideo() { rewardAdType = REWARD_GAMEOVER_LIVES; }
void FacebookAdsManager::ShowRewardVideoGetExtraLife() { rewardAdType = REWARD_EXTRA_CHANCE; }
void FacebookAdsManager::LoadBanner(bool) {}
void FacebookAdsManager::RemoveBanner() {}

void MintegralAdsManager::LoadInterstitialVideoAd() {}
void MintegralAdsManager::ShowInterstitialVideoAd() {}
void MintegralAdsManager::LoadRewardAd() {}
// Agrees with the empty LoadRewardAd above: nothing gets loaded, so a caller that asks first is
// told there is no video.
bool MintegralAdsManager::IsRewardReady() { return false; }
void MintegralAdsManager::ShowRewardedVideoJoinContest() { rewardAdType = REWARD_JOIN_CONTEST; }
void MintegralAdsManager::ShowRewardedVideoGetLives(const std::string&) { rewardAdType = REWARD_CONTEST_LIVES; }
// Stands for the game-over case, although its name does not mention one.
void MintegralAdsManager::ShowRewardAd() { rewardAdType = REWARD_GAMEOVER_LIVES; }
void MintegralAdsManager::ShowRewardVideoGetExtraLife() { rewardAdType = REWARD_EXTRA_CHANCE; }

void AdMobManager::RequestInterstitial() {}
void AdMobManager::ShowInterstitial() {}
void AdMobManager::ShowRewardVideoAdGetLives(const std::string&) { rewardAdType = REWARD_CONTEST_LIVES; }
void AdMobManager::ShowRewardVideoAd() { rewardAdType = REWARD_GAMEOVER_LIVES; }
void AdMobManager::ShowRewardVideoAdJoinContest() { rewardAdType = REWARD_JOIN_CONTEST; }
void AdMobManager::ShowRewardVideoGetExtraLife() { rewardAdType = REWARD_EXTRA_CHANCE; }

// Reports no ad whatever the state, so callers that check first take their no-ad path.
bool VideoAdsManager::IsAdAvailable() { return false; }

bool VideoAdsButton::IsAdAvailable() { return false; }
// The four Show methods overwrite the same field, so the latest call wins: this one followed by
// ShowRewardAdInGameOver leaves REWARD_GAMEOVER_LIVES.
void VideoAdsButton::ShowRewardAdInJoinContest() { rewardAdType = REWARD_JOIN_CONTEST; }
void VideoAdsButton::ShowRewardAdInContestSelection(const std::string&) { rewardAdType = REWARD_CONTEST_LIVES; }
void VideoAdsButton::ShowRewardAdInGameOver() { rewardAdType = REWARD_GAMEOVER_LIVES; }
void VideoAdsButton::ShowRewardAdForExtraLife() { rewardAdType = REWARD_EXTRA_CHANCE; }

}  // namespace arena
