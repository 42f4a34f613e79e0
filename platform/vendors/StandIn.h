#pragma once
// The common part of the vendor stand-ins: a record of every call the app
// made, which tests read, and a way to answer later on the engine loop.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace platform {

struct VendorCall {
  std::string method;
  std::vector<std::string> args;
  double at = 0;  // unscaled engine time
};

class VendorStandIn : public engine::EngineService {
 public:
  explicit VendorStandIn(std::string vendor) : vendor_(std::move(vendor)) {}
  const std::string& vendor() const { return vendor_; }
  const std::vector<VendorCall>& calls() const { return calls_; }
  int CountOf(std::string_view method) const;
  const VendorCall* LastCall(std::string_view method) const;  // nullptr when never called
  std::vector<std::string> CallNames() const;                 // methods, in call order
  void ClearCalls() { calls_.clear(); }
  // Whether each call is also written to the debug log (the desktop does).
  bool logCalls = false;

 protected:
  void Record(std::string method, std::vector<std::string> args = {});
  // Runs `fn` on the loop after `delay` real seconds; never inside the call
  // that asked, even for 0.
  void Later(double delay, std::function<void()> fn);

 private:
  std::string vendor_;
  std::vector<VendorCall> calls_;
};

}  // namespace platform
