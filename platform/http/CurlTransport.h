#pragma once
// The real transport: libcurl's multi interface, polled once per frame from
// BeginFrame, so no request blocks the frame and no thread of ours touches
// engine state. Only http and https (redirects included); TLS is always
// verified; plain http only to loopback addresses.
#include <memory>

#include "platform/http/Web.h"

namespace platform {

struct HttpSettings {
  // Zero means no limit. A time-out ends the transfer as a network error.
  double connectTimeoutSeconds = 15;
  double totalTimeoutSeconds = 20;      // a server answer (POST), on a poor phone network
  double downloadTimeoutSeconds = 120;  // a download (GET)
  // A larger answer ends as a network error without being read into memory.
  size_t maxAnswerBytes = 4u * 1024 * 1024;
  size_t maxDownloadBytes = 16u * 1024 * 1024;
  int maxRedirects = 5;
  // Idle connections kept for the next requests. Without a fixed number curl
  // keeps four per transfer still running, so a burst that ends one by one
  // closes most of its connections and the next burst connects again.
  long keptConnections = 32;
  std::string caBundle;  // empty: the system's trust store; tests and private servers name their authority
};

class CurlTransport final : public WebTransport {
 public:
  explicit CurlTransport(HttpSettings settings = {});
  ~CurlTransport() override;
  engine::Future<WebResult> Send(WebRequest request) override;
  void BeginFrame() override;  // one non-blocking poll
  int activeTransfers() const;
  // Polls until nothing is in flight or `seconds` passed; for tools and tests
  // outside the frame loop.
  void Drain(double seconds);

  struct Core;

 private:
  void Poll();
  void Collect();
  std::shared_ptr<Core> core_;
};

// Whether a URL may be fetched: http(s) only, http only to loopback.
// On refusal `why` says so.
bool UrlAllowed(const std::string& url, std::string* why = nullptr);

}  // namespace platform
