/*
 * Runs one StartApp load, show and reload for its unit when the component starts.
 */
#include "client/ads/StartAppInterstitial.h"

#include "platform/vendors/Ads.h"

namespace arena {

void StartAppInterstitial::Start() {
  platform::AdNetwork* sa = platform::Ads::StartApp();
  if (!sa) return;
  sa->Initialize();
  sa->Load(unit);
  sa->Show(unit);
  sa->Load(unit);
}

}  // namespace arena
