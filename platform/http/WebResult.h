#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// The end of one transfer. A transport failure (refused, time-out, TLS,
// refused address) sets isNetworkError; any answer outside 2xx sets
// isHttpError. `error` is empty exactly when ok().
struct WebResult {
  std::string text;
  std::vector<uint8_t> bytes;
  long status = 0;
  bool isNetworkError = false;
  bool isHttpError = false;
  std::string error;
  bool ok() const { return !isNetworkError && !isHttpError; }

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
};

}  // namespace platform
