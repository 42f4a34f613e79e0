#pragma once
// The HTTP client. From a task:
//   auto r = co_await platform::Web().Post(url, form);
//   if (!r.ok()) { ... r.error ... }
// Ending the task aborts the transfer; its answer is never delivered.
#include <string>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "platform/http/Form.h"
#include "platform/http/WebResult.h"

namespace platform {

struct WebRequest {
  std::string method;  // "GET" or "POST"
  std::string url;
  Form form;
  RequestOptions options;
};

// A transport back end; installed as an engine service under this type.
class WebTransport : public engine::EngineService {
 public:
  // Polled right after input so answers reach tasks in the frame they finish.
  int order() const override { return -50; }
  virtual engine::Future<WebResult> Send(WebRequest request) = 0;
};

class WebClient {
 public:
  explicit WebClient(WebTransport* transport) : transport_(transport) {}
  engine::Future<WebResult> Post(std::string url, Form form, RequestOptions options = {});
  engine::Future<WebResult> Get(std::string url, RequestOptions options = {});

 private:
  engine::Future<WebResult> Send(WebRequest r);
  WebTransport* transport_;
};

// The client of the live engine's transport. Without one, every request ends
// at once as a network error.
WebClient Web();

// The last path segment of a URL without query or fragment ("get_profile").
std::string EndpointOf(const std::string& url);

// One log line for a finished transfer; forms are never logged, and a secret
// request logs only its address and status.
// Answers show at most their first kilobyte, with their length when cut, and
// JSON answers with their personal fields (mobile number, identity values,
// payout numbers, tokens) masked. One pass over the text, no parse: screens
// never log a body themselves, since this line already holds it.
void LogAnswer(const WebRequest& request, const WebResult& result);
std::string LoggedBody(std::string_view body);

}  // namespace platform
