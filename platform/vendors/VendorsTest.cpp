#include <memory>

#include "platform/vendors/Vendors.h"

namespace platform {

namespace {

// Unknown text counts as success, so a misspelt setting does not fail the login.
FacebookSdk::LoginScript::Outcome LoginOutcome(const std::string& text) {
  if (text == "cancel") return FacebookSdk::LoginScript::Outcome::Cancel;
  if (text == "error") return FacebookSdk::LoginScript::Outcome::Error;
  return FacebookSdk::LoginScript::Outcome::Success;
}

}  // namespace

// The common timeline goes in first and the named ones after it, so a target's own timeline is the
// last one handed to it. ScriptText stands left of && on purpose: with `ok` first, one timeline
// that does not parse would keep all later ones from being applied.
bool ApplyAdTimelines(AdNetworks& ads, const VendorSettings& settings) {
  bool ok = true;
  if (!settings.adTimeline.empty())
    for (AdNetwork* n : ads.all()) ok = n->ScriptText("", settings.adTimeline) && ok;
  for (auto& [target, timeline] : settings.adTimelines) ok = ads.ScriptText(target, timeline) && ok;
  return ok;
}

TestVendorServices InstallTestVendorServices(engine::Engine& engine, const VendorSettings& settings) {
  TestVendorServices v;
  v.device = engine.AddServiceAs<DeviceService>(std::make_unique<TestDevice>());
  v.webView = engine.AddServiceAs<WebView>(std::make_unique<TestWebView>());
  v.gallery = engine.AddServiceAs<GalleryPicker>(std::make_unique<TestGallery>());
  v.channels = engine.AddService(std::make_unique<NotificationChannelPlugin>());
  v.guard = engine.AddService(std::make_unique<SecretGuard>());
  v.analytics = engine.AddService(std::make_unique<AnalyticsService>());
  v.facebook = engine.AddService(std::make_unique<FacebookSdk>());
  v.facebook->nextLogin.outcome = LoginOutcome(settings.facebookLogin);
  v.push = engine.AddService(std::make_unique<PushMessaging>(
      settings.pushToken.empty() ? std::string("test-push-token-0001") : settings.pushToken, settings.pushTokenDelay));
  v.ads = engine.AddService(std::make_unique<AdNetworks>());
  ApplyAdTimelines(*v.ads, settings);
  return v;
}

}  // namespace platform
