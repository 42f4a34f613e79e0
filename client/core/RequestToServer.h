#pragma once
// The plain form of the request convention: post a form to the main address
// plus an endpoint name and hand a text to a callback when the answer is read.
// Called by no screen (each posts through platform::Web itself); only its
// tests use it.
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "platform/http/Form.h"

namespace arena {

class RequestToServer : public engine::Component {
 public:
  // Starts the request and returns "done" at once.
  std::string SendRequest(const std::string& endpoint, platform::Form form);
  engine::Task Request(std::string endpoint, platform::Form form, std::function<void(const std::string&)> callback);
  // The callback SendRequest passes.
  static void OnAnswer(const std::string& text);
};

}  // namespace arena
