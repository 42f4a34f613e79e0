/*
 * Posts a form as a background task and reports through a callback. SendRequest only starts
 * Request, so its return value says nothing about the outcome.
 */
#include "client/core/RequestToServer.h"

#include "client/core/GameManager.h"
#include "client/core/ScreenKit.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"

namespace arena {

std::string RequestToServer::SendRequest(const std::string& endpoint, platform::Form form) {
  StartTask(Request(endpoint, std::move(form), &RequestToServer::OnAnswer));
  return "done";
}

// The parameters are taken by value, so the task owns them while it waits and the caller's own may
// be gone.
engine::Task RequestToServer::Request(std::string endpoint, platform::Form form,
                                      std::function<void(const std::string&)> callback) {
  const std::string url = screen::MainAddress(endpoint);
  platform::WebResult r = co_await platform::Web().Post(url, std::move(form));
  // A failed request is logged and ends here, without a call to the callback.
  if (!r.ok()) {
    engine::Debug::Log(r.error);
    co_return;
  }
  platform::JSONNode root = platform::JSON::Parse(r.text);
  (void)root["status"].Value();
  if (callback) callback("gg2");
}

void RequestToServer::OnAnswer(const std::string& text) {
  if (!text.empty()) engine::Debug::Log(text);
}

}  // namespace arena
