#pragma once
// The resend countdown of the code entry panel: 60 whole seconds, one step
// per frame in which more than a second has gathered (the excess is dropped),
// then the retry prompt replaces the countdown. It advances only while the
// panel is shown; ResendOTP starts it again (the request itself is
// AuthenticationManager::ResendOTP).
//
// Works on the children "Panel"/"txt_timer", "Panel"/"Text" (the label beside
// the countdown) and "Panel"/"txt_retryOtp" of its own object.
#include <string>

#include "engine/Engine.h"

namespace arena {

class OtpHandler : public engine::Component {
 public:
  OtpHandler();
  OtpHandler(const OtpHandler&) = default;

  float timer = 0;        // seconds left until a new code may be asked for
  float timeCounter = 0;  // time gathered since the last step
  std::string otp_url;    // "login_with_otp"; the countdown does not use it

  static constexpr float kCountdownSeconds = 60;

  void ResendOTP();

  void Start() override;
  void Update() override;

 private:
  void SetVisible(const char* path, bool on) const;
};

}  // namespace arena
