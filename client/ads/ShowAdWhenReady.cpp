#include "client/ads/ShowAdWhenReady.h"

#include "client/ads/AdMobManager.h"
#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "engine/Engine.h"
#include "platform/vendors/Ads.h"

namespace arena {

namespace {

double Now() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->clock.realtimeSinceStartup : 0;
}

}  // namespace

engine::Task ShowAdWhenReady(std::string placementId, double firstWait, std::function<void()> fallback) {
  auto ready = [&placementId] {
    platform::AdNetwork* video = platform::Ads::VideoNetwork();
    return video && video->IsReady(placementId);
  };
  // Each test is due at a fixed offset from the start, so waits that end on a
  // frame boundary do not add up: the thirteenth test is 4 s after the start
  // (3 s without a first wait), whatever the frame rate.
  const double start = Now();
  auto until = [start](double offset) {
    return engine::WaitForSecondsRealtime(std::max(0.0, start + offset - Now() - 1e-6));
  };
  if (firstWait > 0) co_await until(firstWait);
  // Steps of a quarter second add up exactly to 3, so the thirteenth test is the last.
  float timer = 0;
  while (!ready() && timer < 3) {
    timer += 0.25f;
    co_await until(firstWait + timer);
  }
  if (ready()) {
    platform::AdNetwork* video = platform::Ads::VideoNetwork();
    if (video->IsShowable(placementId)) video->Show(placementId);
    co_return;
  }
  if (fallback) fallback();
}

std::function<void()> FacebookThenMintegral(engine::Ref<FacebookAdsManager> fb, engine::Ref<MintegralAdsManager> mint) {
  return [fb, mint] {
    if (fb && fb->ShowInterstitial()) return;
    if (mint) mint->ShowInterstitialVideoAd();
  };
}

std::function<void()> FacebookThenAdMob(engine::Ref<FacebookAdsManager> fb, engine::Ref<AdMobManager> admob) {
  return [fb, admob] {
    if (fb && fb->ShowInterstitial()) return;
    if (admob) admob->ShowInterstitial();
  };
}

std::function<void()> FacebookOnly(engine::Ref<FacebookAdsManager> fb) {
  return [fb] {
    if (fb) fb->ShowInterstitial();
  };
}

}  // namespace arena
