#include "client/scenes/AdObjects.h"

namespace arena {

AdManagers MakeAdManagers(engine::GameObject* parent) {
  engine::GameObject* g = engine::GameObject::New("AdsManager", parent);
  AdManagers m;
  m.fb = g->AddComponent<FacebookAdsManager>();
  m.mint = g->AddComponent<MintegralAdsManager>();
  m.admob = g->AddComponent<AdMobManager>();
  m.video = g->AddComponent<VideoAdsManager>();
  return m;
}

}  // namespace arena
