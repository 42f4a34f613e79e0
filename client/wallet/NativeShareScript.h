#pragma once
// The invite and redeem panels' actions: share an invite text that carries
// the player's code through the share sheet, copy a label to the clipboard,
// and redeem a friend's code ("add_ref_code"). One component per panel, so
// each panel's task ends when that panel is hidden.
#include <string>

#include "engine/Task.h"
#include "engine/ui/InputField.h"
#include "platform/http/Form.h"

namespace arena {

class MainTabHandler;

class NativeShareScript : public engine::Component {
 public:
  bool isProcessing = false;
  bool isFocus = true;
  platform::Form form;
  engine::Ref<engine::GameObject> ErrorPopup, LoadingPanel, ConfirmMoneyPopup, RedeemCodePanel;
  std::string redeem_coupon_url = "add_ref_code";
  engine::Ref<engine::GameObject> clipboardText;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<engine::Text> txt_description;
  // Shows the player's own code while the panel is open (plain text).
  engine::Ref<engine::Text> txt_refCode;

  // The store's web page of the app.
  std::string storePageUrl = "https://play.google.com/store/apps/details?id=com.quorvane.arena";
  static constexpr const char* kChooserTitle = "Refer and earn Rs.0.1";

  void ShareBtnPress();
  engine::Task ShareRefCode();
  void RedeemRefCode(engine::InputField* inf);
  engine::Task RequestRedeemRefCode(std::string code);
  void BtnCopyToClipBoard(engine::Text* text);
  engine::Task Delay();

  std::string ShareText() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool hasFocus) override { isFocus = hasFocus; }

 private:
  bool redeemInFlight_ = false;
};

}  // namespace arena
