#pragma once
// Facebook Login and app events, as a stand-in.
//
//   auto* fb = FacebookSdk::Get();
//   if (!fb->IsInitialized()) { co_await fb->Init(); }
//   fb->ActivateApp();
//   auto r = co_await fb->LogInWithReadPermissions({"public_profile", "email"});
//   if (!r.error.empty()) ... else if (!fb->IsLoggedIn()) ... /* cancelled */
//   else post "facebook_login" with fb->CurrentAccessToken()->tokenString
//
// What a log-in gives is scripted (`nextLogin`); app events pass the same
// secret guard as analytics.
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "platform/vendors/SecretGuard.h"
#include "platform/vendors/StandIn.h"

namespace platform {

struct FacebookAccessToken {
  std::string tokenString;
  std::string userId;
  std::vector<std::string> permissions;
};

struct FacebookLoginResult {
  bool cancelled = false;
  std::string error;  // non-empty when the log-in failed
  FacebookAccessToken accessToken;
  bool ok() const { return !cancelled && error.empty(); }
};

struct FacebookAppEvent {
  std::string name;
  std::optional<double> valueToSum;
  EventParams params;
};

class FacebookSdk : public VendorStandIn {
 public:
  FacebookSdk() : VendorStandIn("Facebook") {}
  bool IsInitialized() const { return initialized_; }
  // Completes on the loop after `initDelay` seconds (true: initialised).
  engine::Future<bool> Init();
  void ActivateApp();
  engine::Future<FacebookLoginResult> LogInWithReadPermissions(std::vector<std::string> permissions);
  void LogOut();
  bool IsLoggedIn() const { return loggedIn_; }
  const FacebookAccessToken* CurrentAccessToken() const { return loggedIn_ ? &token_ : nullptr; }
  // Returns whether the event was accepted by the guard.
  bool LogAppEvent(const std::string& name, std::optional<double> valueToSum = {}, const EventParams& params = {});

  struct LoginScript {
    enum class Outcome { Success, Cancel, Error } outcome = Outcome::Success;
    std::string token = "EAAtestFacebookAccessToken";
    std::string userId = "1000000000001";
    std::string error = "Facebook login failed";
    double delay = 0.5;
  };
  LoginScript nextLogin;  // used by every log-in until changed
  double initDelay = 0.1;
  bool initFails = false;

  const std::vector<FacebookAppEvent>& appEvents() const { return appEvents_; }
  int activations() const { return activations_; }

  static FacebookSdk* Get();  // the live engine's, added on first use

 private:
  bool initialized_ = false, loggedIn_ = false;
  FacebookAccessToken token_;
  std::vector<FacebookAppEvent> appEvents_;
  int activations_ = 0;
};

}  // namespace platform
