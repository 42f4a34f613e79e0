#pragma once
// The ad managers a scene holds: one object "AdsManager" with the Audience
// Network, Mintegral, AdMob and video-network managers, which the scene's
// screens reach through references.
#include "client/ads/AdMobManager.h"
#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/VideoAdsManager.h"
#include "engine/Engine.h"

namespace arena {

struct AdManagers {
  FacebookAdsManager* fb = nullptr;
  MintegralAdsManager* mint = nullptr;
  AdMobManager* admob = nullptr;
  VideoAdsManager* video = nullptr;
};

AdManagers MakeAdManagers(engine::GameObject* parent);

}  // namespace arena
