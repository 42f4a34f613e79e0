#pragma once
// The desktop has no browser inside the app. Against the local sandbox, this
// web view plays the payment page itself: it asks the sandbox for the order
// in its script-free form, pays it after a short pause, and posts the result
// message back from the page's own origin, as the real page's script would.
#include "platform/device/WebView.h"

namespace arena {

class SandboxPaymentWebView final : public platform::WebView {
 public:
  double payDelay = 1.5;  // seconds before the "player" presses Pay
  // Hands the message to the app as the open page's script message.
  void Deliver(const std::string& origin, const std::string& text) { FromPage(origin, text); }

 protected:
  void DidOpen() override;
  void DidClose() override;
};

// Replaces the web view installed by the vendor stand-ins.
void InstallSandboxPaymentWebView(engine::Engine& engine);

}  // namespace arena
