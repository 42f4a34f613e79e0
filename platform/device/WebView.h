#pragma once
// The in-app web view: opens one page over the app, closes on request, and
// hands each script message of the page to the app as text, with the origin
// it came from.
//
//   sub_ = WebView::Get()->OnMessage([this](const WebViewMessage& m) { OnMessageFromJS(m.text); });
//   WebView::Get()->Open(gatewayUrl);   // the address may carry the login token
//
// Messages are delivered on the engine loop, only while a page is open, and
// only when they come from the open page's own origin; any other is dropped
// with a log line. An app that expects one particular site can compare
// `pageOrigin()` (or the message's origin) with it as well. Page addresses
// are never logged: only their origin is.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "platform/device/Subscription.h"

namespace platform {

// "scheme://host[:port]" in lower case, the default port left out; empty for
// an address that is not http or https.
std::string OriginOf(std::string_view url);

struct WebViewMessage {
  std::string text;
  std::string origin;
};

class WebView : public engine::EngineService {
 public:
  // Opens a page, replacing any open one. Only http and https pages open;
  // false (and a log line) otherwise.
  bool Open(const std::string& url);
  void Close();
  bool isOpen() const { return open_; }
  const std::string& pageUrl() const { return url_; }
  const std::string& pageOrigin() const { return origin_; }

  Subscription OnMessage(std::function<void(const WebViewMessage&)> handler) { return listeners_.Add(std::move(handler)); }
  size_t listenerCount() const { return listeners_.count(); }

  void BeginFrame() override;

  // The live engine's web view; a desktop one is added on first use.
  static WebView* Get();

 protected:
  // A back end calls this when the page posts a message; it is delivered in
  // the next frame's BeginFrame (or dropped, see above).
  void FromPage(std::string origin, std::string text);
  virtual void DidOpen() {}
  virtual void DidClose() {}

 private:
  bool open_ = false;
  std::string url_, origin_;
  uint64_t page_ = 0;  // which opening a queued message belongs to
  struct Queued {
    uint64_t page;
    WebViewMessage message;
  };
  std::deque<Queued> queue_;
  Listeners<const WebViewMessage&> listeners_;
};

// The desktop has no browser inside the app: the page is not shown. When a
// reply is set (the sandbox's payment result, say), the "page" posts it from
// its own origin `replyDelay` seconds after each opening.
class DesktopWebView final : public WebView {
 public:
  std::string reply;
  double replyDelay = 2;

 protected:
  void DidOpen() override;
};

// Tests: records every opening and closing, and posts messages on request.
class TestWebView final : public WebView {
 public:
  // As the open page (from its origin).
  void PostFromPage(std::string text) { FromPage(pageOrigin(), std::move(text)); }
  // As any origin, for the refusal tests.
  void PostFrom(std::string origin, std::string text) { FromPage(std::move(origin), std::move(text)); }
  std::vector<std::string> openedUrls;
  int closeCount = 0;

 protected:
  void DidOpen() override { openedUrls.push_back(pageUrl()); }
  void DidClose() override { ++closeCount; }
};

}  // namespace platform
