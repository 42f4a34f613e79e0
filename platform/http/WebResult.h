#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform {

// The end of one transfer. A transport failure (refused, time-out, TLS,
// refused address) sets isNetworkError; any answer outside 2xx sets
// isHttpError. `error` is empty exactly when ok().
struct WebResult {
  std::string text;  // the body, held once; bytes() views it as bytes
  long status = 0;
  bool isNetworkError = false;
  bool isHttpError = false;
  std::string error;
  bool ok() const { return !isNetworkError && !isHttpError; }
  std::span<const uint8_t> bytes() const { return {reinterpret_cast<const uint8_t*>(text.data()), text.size()}; }

  static WebResult NetworkError(std::string message) {
    WebResult r;
    r.isNetworkError = true;
    r.error = std::move(message);
    return r;
  }
  // Builds the result of an answer with `status` and `body`.
  static WebResult Answer(long status, std::string body);
};

struct RequestOptions {
  bool secret = false;  // neither form nor answer reaches the log
  size_t maxBytes = 0;  // a larger answer is a network error; 0: the transport's limit
};

}  // namespace platform
