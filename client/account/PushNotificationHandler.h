#pragma once
// Keeps the device's push registration token in GameManager::FIREBASE_TOKEN
// and in the protected entry "firebase_token", from where the sign-in requests
// and the home screen's token post send it. A renewed token replaces the
// stored one. Incoming messages are received and ignored.
#include <string>

#include "engine/Engine.h"
#include "platform/device/Subscription.h"
#include "platform/vendors/Push.h"

namespace arena {

class PushNotificationHandler : public engine::Component {
 public:
  PushNotificationHandler() = default;
  // A copy listens for itself once it starts.
  PushNotificationHandler(const PushNotificationHandler& o) : engine::Component(o) {}

  void Start() override;

  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const platform::PushMessage& message);

 private:
  platform::Subscription tokenSub_, messageSub_;
};

}  // namespace arena
