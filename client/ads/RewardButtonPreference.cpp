/*
 * Turns a panel's network order into one visible reward button: Pick walks the order through
 * IsReady, and ShowOnly matches the result to the panel's children by name. Nothing is stored
 * here, so a readiness change shows only after the caller picks and shows again.
 */
#include "client/ads/RewardButtonPreference.h"

#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/VideoAdsButton.h"
#include "client/ads/VideoAdsManager.h"

namespace arena {

bool RewardButtonPreference::IsReady(RewardNetwork n, const RewardSources& s) {
  switch (n) {
    case RewardNetwork::Video:
      // A present button settles the answer even when it says no; the manager is asked only when
      // there is no button.
      if (s.videoButton) return s.videoButton->IsAdAvailable();
      return s.videoManager && s.videoManager->IsAdAvailable();
    case RewardNetwork::Facebook: return s.fb && s.fb->isRewardLoaded;
    case RewardNetwork::Mintegral: return s.mint && s.mint->IsRewardReady();
    case RewardNetwork::None: return false;
  }
  return false;
}

RewardNetwork RewardButtonPreference::Pick(std::span<const RewardNetwork> order, const RewardSources& s) {
  for (RewardNetwork n : order)
    if (IsReady(n, s)) return n;
  // An empty order ends here too.
  return RewardNetwork::None;
}

const char* RewardButtonPreference::ButtonName(RewardNetwork n) {
  switch (n) {
    case RewardNetwork::Video: return "BtnVideoRewardVideo";
    case RewardNetwork::Facebook: return "BtnFBRewardVideo";
    case RewardNetwork::Mintegral: return "BtnMintegralRewardVideo";
    case RewardNetwork::None: return "";
  }
  return "";
}

void RewardButtonPreference::ShowOnly(engine::GameObject* panel, RewardNetwork chosen) {
  if (!panel) return;
  // With Mintegral chosen the three buttons get false, false, true. A panel that lacks one of
  // these children is passed over.
  for (RewardNetwork n : {RewardNetwork::Video, RewardNetwork::Facebook, RewardNetwork::Mintegral})
    if (engine::GameObject* b = panel->FindChild(ButtonName(n))) b->SetActive(n == chosen);
}

}  // namespace arena
