/*
 * Keeps vendor calls in call order with their arguments and engine time, answers queries from that
 * list, and hands delayed callbacks to the current engine's schedule.
 */
#include "platform/vendors/StandIn.h"

namespace platform {

int VendorStandIn::CountOf(std::string_view method) const {
  int n = 0;
  for (auto& c : calls_) n += c.method == method ? 1 : 0;
  return n;
}

// Searches from the back so the newest match wins. The pointer leads into calls_, so a later
// Record or ClearCalls can invalidate it.
const VendorCall* VendorStandIn::LastCall(std::string_view method) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->method == method) return &*it;
  return nullptr;
}

std::vector<std::string> VendorStandIn::CallNames() const {
  std::vector<std::string> out;
  for (auto& c : calls_) out.push_back(c.method);
  return out;
}

void VendorStandIn::Record(std::string method, std::vector<std::string> args) {
  // Logging comes first because the next statement moves `method` away.
  if (logCalls) engine::Debug::Log(vendor_ + ": " + method);
  calls_.push_back({std::move(method), std::move(args), engine::Time::unscaledTime()});
}

void VendorStandIn::Later(double delay, std::function<void()> fn) {
  // With no current engine the callback is dropped; a negative delay counts as 0.
  if (auto* e = engine::Engine::Current()) e->Schedule(delay < 0 ? 0 : delay, std::move(fn), true);
}

}  // namespace platform
