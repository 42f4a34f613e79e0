/*
 * Keeps the state of the one open page and passes its messages on to listeners. Open checks the
 * address through OriginOf, closes the old page and then tells the back end through DidOpen;
 * FromPage only queues, and BeginFrame later filters the queue and raises what is left.
 */
#include "platform/device/WebView.h"

#include <memory>

#include "platform/device/Device.h"

namespace platform {

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}
}  // namespace

std::string OriginOf(std::string_view url) {
  if (ClassifyUrl(url) != UrlKind::Web) return {};
  size_t sep = url.find("://");
  std::string scheme = Lower(url.substr(0, sep));
  size_t hostStart = sep + 3;
  size_t end = url.find_first_of("/?#", hostStart);
  std::string host = Lower(url.substr(hostStart, end == std::string_view::npos ? url.npos : end - hostStart));
  // Drop a default port so "https://a:443" and "https://a" are one origin.
  size_t colon = host.rfind(':');
  // A colon inside brackets belongs to an IPv6 address: "[::1]" has no port, while in "[::1]:443"
  // the last colon starts one.
  if (colon != std::string::npos && host.find(']', colon) == std::string::npos) {
    std::string port = host.substr(colon + 1);
    if ((scheme == "https" && port == "443") || (scheme == "http" && port == "80") || port.empty())
      host.erase(colon);
  }
  return scheme + "://" + host;
}

bool WebView::Open(const std::string& url) {
  std::string origin = OriginOf(url);
  if (origin.empty()) {
    engine::Debug::Log("Web view refused an address that is not an http or https page");
    return false;
  }
  if (open_) Close();
  open_ = true;
  url_ = url;
  origin_ = std::move(origin);
  // A message queued between Close and this Open still carries the old number, so BeginFrame drops
  // it.
  ++page_;
  engine::Debug::Log("Web view opened a page of " + origin_);
  // Called last, because back ends read the page's address and origin in it.
  DidOpen();
  return true;
}

void WebView::Close() {
  if (!open_) return;
  open_ = false;
  url_.clear();
  origin_.clear();
  queue_.clear();
  engine::Debug::Log("Web view closed");
  DidClose();
}

void WebView::FromPage(std::string origin, std::string text) {
  queue_.push_back({page_, {std::move(text), std::move(origin)}});
}

void WebView::BeginFrame() {
  while (!queue_.empty()) {
    // Moved out before delivery, since a handler may call Close or Open, which clears the queue.
    // Messages a handler queues are handled in this same pass.
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    if (!open_ || q.page != page_) continue;  // the page that sent it is gone
    if (q.message.origin != origin_) {
      engine::Debug::Log("Web view dropped a message from " + (q.message.origin.empty() ? "an unknown origin" : q.message.origin) +
                         ", not the open page's " + origin_);
      continue;
    }
    listeners_.Raise(q.message);
  }
}

void DesktopWebView::DidOpen() {
  if (reply.empty()) return;
  auto* e = engine::Engine::Current();
  if (!e) return;
  std::string origin = pageOrigin();
  // The reply text is copied now, so changing it later affects only the next opening.
  e->Schedule(replyDelay, [this, origin, text = reply] {
    if (isOpen() && pageOrigin() == origin) FromPage(origin, text);
  }, true);
}

WebView* WebView::Get() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetService<WebView>()) return s;
  return e->AddServiceAs<WebView>(std::make_unique<DesktopWebView>());
}

}  // namespace platform
