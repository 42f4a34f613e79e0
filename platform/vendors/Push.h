#pragma once
// Push messaging (the registration token and incoming messages), as a stand-in.
//
//   tokenSub_ = PushMessaging::Get()->OnTokenReceived([this](const std::string& t) { ... });
//
// The device registers `tokenDelay` seconds after the first listener
// subscribes and then hands its token to every listener on the loop; a listener that
// comes later gets the current token in the next frame. RefreshToken stands
// for the service renewing the token. Each token is registered with the
// SecretGuard, so it can never reach an analytics event.
#include <string>

#include "platform/device/Subscription.h"
#include "platform/vendors/StandIn.h"

namespace platform {

struct PushMessage {
  std::string from;
  std::string data;
};

class PushMessaging : public VendorStandIn {
 public:
  explicit PushMessaging(std::string token = "test-push-token-0001", double tokenDelay = 1.0);

  Subscription OnTokenReceived(std::function<void(const std::string& token)> handler);
  Subscription OnMessageReceived(std::function<void(const PushMessage&)> handler);

  // A new token, delivered to every listener after `delay` seconds.
  void RefreshToken(std::string token, double delay = 0);
  // An incoming message, delivered on the loop.
  void Deliver(PushMessage message);

  bool registered() const { return registered_; }
  const std::string& token() const { return token_; }
  // Set to keep the device from ever registering (no token delivered).
  bool neverRegisters = false;

  static PushMessaging* Get();  // the live engine's, added on first use

 private:
  void Registered();
  std::string token_;
  bool registered_ = false;
  bool scheduled_ = false;
  double tokenDelay_;
  uint64_t generation_ = 0;  // a refresh makes the earlier pending delivery moot
  Listeners<const std::string&> tokenListeners_;
  Listeners<const PushMessage&> messageListeners_;
};

}  // namespace platform
