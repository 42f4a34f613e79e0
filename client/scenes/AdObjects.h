#pragma once
// The ad managers a scene holds: one object "AdsManager" with the Audience
// Network, Mintegral, AdMob and video-network managers, which the scene's
// screens reach through references.
//
//   AdManagers ads = MakeAdManagers(root);
//   ads.SetTargets(contest, nullptr, nullptr);            // the lobby
//   ads.SetTargets(nullptr, gameOver, gameOverPanel);     // a game scene
#include "client/ads/AdMobManager.h"
#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/VideoAdsManager.h"
#include "engine/Engine.h"

namespace arena {

class Contest;
class GameOver;

struct AdManagers {
  FacebookAdsManager* fb = nullptr;
  MintegralAdsManager* mint = nullptr;
  AdMobManager* admob = nullptr;
  VideoAdsManager* video = nullptr;

  // Where the managers' grants go, and the panel whose reward buttons they
  // show when a rewarded video loads in a game scene.
  void SetTargets(Contest* contest, GameOver* gameOver, engine::GameObject* gameOverPanel) const;
};

AdManagers MakeAdManagers(engine::GameObject* parent);

}  // namespace arena
