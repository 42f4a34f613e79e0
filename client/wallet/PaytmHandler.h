#pragma once
// The deposit screen: balances, the server's deposit offers, an amount
// (typed, preset or from an offer row), the payment page in the in-app web
// view and the page's result message.
//
// The page address carries the login token (the page expects it there), so
// it is percent-encoded, never logged and only ever opened in the in-app web
// view; result messages are taken only from the payment page's own origin.
#include <string>

#include "client/wallet/DepositeOfferData.h"
#include "client/wallet/WalletCommon.h"
#include "engine/Task.h"
#include "engine/ui/InputField.h"
#include "platform/device/Subscription.h"
#include "platform/http/Form.h"

namespace arena {

class ErrorHandler;
class MainTabHandler;

class PaytmHandler : public engine::Component {
 public:
  // The gateway under the secure base address; filled from the session
  // object when empty.
  std::string paytm_url;
  std::string depositeOffers_url = "cash_back";
  platform::Form form;

  engine::Ref<engine::InputField> IF_amount;
  engine::Ref<engine::GameObject> cashAddedSuccessful;
  BalanceRefresh contest;
  engine::Ref<engine::Text> txt_ownMoney, txt_ownCoins;
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<engine::GameObject> contentPanel;
  engine::Ref<engine::GameObject> offerRowTemplate;

  static constexpr const char* kGatewayPath = "admin/paytm_controller/PaytmGateway";

  void AddOption1();
  void AddOption2();
  void AddOption3();
  void AddMoney();
  void AddMoney(engine::Text* depositeAmt);
  void OnMessageFromJS(const std::string& jsMessage);
  engine::Task RequestDepositeOffer();
  DepositeOfferData ProcessJson(const std::string& jsonString);
  void DisplayData(const DepositeOfferData& data);
  void LogAdMoneyEvent();
  void LogMoneyDepositeEvent(int despositeAmt, double valToSum);
  void BackButton();

  // The origin result messages must come from.
  std::string GatewayOrigin();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OpenGateway(const std::string& amountText);
  void RefreshBalances();
  platform::Subscription webViewMessages_;
};

}  // namespace arena
