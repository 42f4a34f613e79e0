#pragma once
// Installing the device services and vendor stand-ins into an engine.
//
//   platform::InstallVendorServices(engine, settings);           // the app
//   auto v = platform::InstallTestVendorServices(engine);        // a test
//   v.ads->mintegral.ScriptText("", "fails to load");
//   v.webView->PostFromPage(R"({"status":"success"})");
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Gallery.h"
#include "platform/device/NotificationChannels.h"
#include "platform/device/WebView.h"
#include "platform/vendors/Ads.h"
#include "platform/vendors/Analytics.h"
#include "platform/vendors/Facebook.h"
#include "platform/vendors/Push.h"
#include "platform/vendors/SecretGuard.h"

namespace platform {

struct VendorSettings {
  // Ads: the timeline of every network, then ("network" or "network/unit", timeline) pairs.
  std::string adTimeline = "ready after 1.5 s; completed after 5 s";
  std::vector<std::pair<std::string, std::string>> adTimelines;
  // Push messaging: an empty token is made up at install.
  std::string pushToken;
  double pushTokenDelay = 1;
  // Facebook Login: "success", "cancel" or "error".
  std::string facebookLogin = "success";
  // Device
  std::string galleryFile;     // the file the desktop gallery "picks"
  std::string webViewReply;    // what the desktop web view's page posts back
  double webViewReplyDelay = 2;
  bool logCalls = true;        // vendor calls and analytics events to the debug log
};

struct VendorServices {
  DeviceService* device = nullptr;
  WebView* webView = nullptr;
  GalleryPicker* gallery = nullptr;
  NotificationChannelPlugin* channels = nullptr;
  SecretGuard* guard = nullptr;
  AnalyticsService* analytics = nullptr;
  FacebookSdk* facebook = nullptr;
  PushMessaging* push = nullptr;
  AdNetworks* ads = nullptr;
};
VendorServices InstallVendorServices(engine::Engine& engine, const VendorSettings& settings);

struct TestVendorServices {
  TestDevice* device = nullptr;
  TestWebView* webView = nullptr;
  TestGallery* gallery = nullptr;
  NotificationChannelPlugin* channels = nullptr;
  SecretGuard* guard = nullptr;
  AnalyticsService* analytics = nullptr;
  FacebookSdk* facebook = nullptr;
  PushMessaging* push = nullptr;
  AdNetworks* ads = nullptr;
};
// Recording back ends; nothing is logged but refusals. The ad timeline,
// push token and delay and the Facebook outcome of `settings` apply; the
// push token defaults to "test-push-token-0001".
TestVendorServices InstallTestVendorServices(engine::Engine& engine, const VendorSettings& settings = {});

// Applies a settings' ad timelines to the networks; false when one does not parse.
bool ApplyAdTimelines(AdNetworks& ads, const VendorSettings& settings);

}  // namespace platform
