/*
 * Initialises StartApp on start and requests its splash on the first Update only.
 */
#include "client/ads/Splash.h"

#include "platform/vendors/Ads.h"

namespace arena {

void Splash::Start() {
  if (auto* sa = platform::Ads::StartApp()) sa->Initialize();
}

void Splash::Update() {
  if (asked_) return;
  if (auto* sa = platform::Ads::StartApp()) sa->Call("ShowSplash");
  // Set even without a StartApp network, so the request is not retried.
  asked_ = true;
}

}  // namespace arena
