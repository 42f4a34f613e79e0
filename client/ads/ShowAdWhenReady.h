#pragma once
// The interstitial readiness poll: after `firstWait` seconds, asks the video
// network four times a second for up to 3 s whether `placementId` is ready;
// shows its ad once it is (nothing when its content is not an ad), otherwise
// runs `fallback`. The waits run on real time, so a game that left the time
// scale at 0 cannot stall it. The task belongs to the screen that starts it:
//
//   StartTask(ShowAdWhenReady("video", 1.0, FacebookThenMintegral(fbAdManager, mintAds)));
#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Task.h"

namespace arena {

class AdMobManager;
class FacebookAdsManager;
class MintegralAdsManager;

engine::Task ShowAdWhenReady(std::string placementId, double firstWait, std::function<void()> fallback);

// The screens' fallbacks. The confirm page, the leaderboard and the
// withdrawal screen: the Audience Network interstitial, else Mintegral's
// interstitial video.
std::function<void()> FacebookThenMintegral(engine::Ref<FacebookAdsManager> fb, engine::Ref<MintegralAdsManager> mint);
// The home screen's Back: the Audience Network interstitial, else AdMob's.
std::function<void()> FacebookThenAdMob(engine::Ref<FacebookAdsManager> fb, engine::Ref<AdMobManager> admob);
// The bot battle result: the Audience Network interstitial alone.
std::function<void()> FacebookOnly(engine::Ref<FacebookAdsManager> fb);

}  // namespace arena
