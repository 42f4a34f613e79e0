/*
 * Builds the desktop services from the settings, hands each one to the engine and collects plain
 * pointers to them. The engine receives the unique_ptr, so the returned pointers own nothing.
 * Settings that are not constructor arguments are applied through those pointers, or before the
 * hand-over where only the concrete type has the field.
 */
#include <memory>
#include <random>

#include "platform/vendors/Vendors.h"

namespace platform {

namespace {

// The result is "desktop-" and 32 hex digits, drawn anew on each call, so two installs without a
// configured token get different ones.
std::string MadeUpToken() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string t = "desktop-";
  for (int i = 0; i < 32; ++i) t += hex[rd() % 16];
  return t;
}

}  // namespace

VendorServices InstallVendorServices(engine::Engine& engine, const VendorSettings& settings) {
  VendorServices v;
  v.device = engine.AddServiceAs<DeviceService>(std::make_unique<DesktopDevice>());
  // The reply fields are set while the concrete type is at hand; after the move only a WebView
  // pointer is left.
  auto web = std::make_unique<DesktopWebView>();
  web->reply = settings.webViewReply;
  web->replyDelay = settings.webViewReplyDelay;
  v.webView = engine.AddServiceAs<WebView>(std::move(web));
  v.gallery = engine.AddServiceAs<GalleryPicker>(std::make_unique<DesktopGallery>(settings.galleryFile));
  v.channels = engine.AddService(std::make_unique<NotificationChannelPlugin>());
  v.guard = engine.AddService(std::make_unique<SecretGuard>());
  v.analytics = engine.AddService(std::make_unique<AnalyticsService>());
  v.analytics->logEvents = settings.logCalls;
  v.analytics->logCalls = settings.logCalls;
  v.facebook = engine.AddService(std::make_unique<FacebookSdk>());
  v.facebook->logCalls = settings.logCalls;
  // Any text other than "cancel" or "error" leaves the outcome that FacebookSdk starts with.
  if (settings.facebookLogin == "cancel") v.facebook->nextLogin.outcome = FacebookSdk::LoginScript::Outcome::Cancel;
  if (settings.facebookLogin == "error") v.facebook->nextLogin.outcome = FacebookSdk::LoginScript::Outcome::Error;
  v.push = engine.AddService(std::make_unique<PushMessaging>(
      settings.pushToken.empty() ? MadeUpToken() : settings.pushToken, settings.pushTokenDelay));
  v.ads = engine.AddService(std::make_unique<AdNetworks>());
  ApplyAdTimelines(*v.ads, settings);
  // The log switch belongs to the single network, so it has to be set on each of them.
  for (AdNetwork* n : v.ads->all()) n->logCalls = settings.logCalls;
  return v;
}

}  // namespace platform
