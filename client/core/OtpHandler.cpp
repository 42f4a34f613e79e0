/*
 * Counts timer down in Update and swaps the countdown texts for the retry prompt when it reaches
 * zero. Start and ResendOTP both refill the same timer, which is what sets Update going again.
 */
#include "client/core/OtpHandler.h"

#include "engine/ui/Graphic.h"

namespace arena {

OtpHandler::OtpHandler() : otp_url("login_with_otp") {}

void OtpHandler::Start() { timer = kCountdownSeconds; }

void OtpHandler::SetVisible(const char* path, bool on) const {
  if (engine::GameObject* g = gameObject()->FindChild(path)) g->SetActive(on);
}

void OtpHandler::Update() {
  // At zero the method ends here, so the swap below runs once per countdown and not in every later
  // frame.
  if (timer <= 0) return;
  timeCounter += engine::Time::deltaTime();
  if (timeCounter <= 1) return;
  timeCounter = 0;
  timer -= 1;
  if (timer <= 0) {
    SetVisible("Panel/txt_retryOtp", true);
    SetVisible("Panel/txt_timer", false);
    SetVisible("Panel/Text", false);
  }
  if (engine::GameObject* g = gameObject()->FindChild("Panel/txt_timer"))
    if (auto* t = g->GetComponent<engine::Text>()) t->text = std::to_string(static_cast<int>(timer)) + "s";
}

void OtpHandler::ResendOTP() {
  SetVisible("Panel/txt_retryOtp", false);
  SetVisible("Panel/txt_timer", true);
  SetVisible("Panel/Text", true);
  timer = kCountdownSeconds;
}

}  // namespace arena
