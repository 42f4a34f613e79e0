#pragma once
// The withdrawal screen: an amount and the payout mobile number, posted to
// one of the two withdrawal addresses by the withdraw kind the profile wrote
// into "txt_withdrawType". Each opening also polls for an interstitial, and
// closing may offer the rating popup.
//
// The payout number is a secret: the form goes out as a secret request (no
// form or answer in the log) and the number is registered with the secret
// guard so no analytics event can carry it.
//
// A withdrawal whose answer is lost may still have been paid out. The screen
// reads the balance ("send_player_money") before each send and again after a
// lost answer: when the wallet fell by the amount, the withdrawal went
// through and shows as done; otherwise "txt_moneyCheck" says so and the next
// tap may send. No send goes out while that check has not answered.
#include <cstdint>
#include <optional>
#include <string>

#include "client/core/MoneyRequestGuard.h"

#include "engine/Task.h"
#include "engine/ui/InputField.h"
#include "platform/http/Form.h"

namespace arena {

class ErrorHandler;
class FacebookAdsManager;
class MainTabHandler;
class MintegralAdsManager;

class WithdrawMoney : public engine::Component {
 public:
  platform::Form form;
  engine::Ref<engine::InputField> IF_mobNo;
  engine::Ref<engine::InputField> IF_amount;
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<engine::GameObject> loading_screen;
  engine::Ref<engine::GameObject> withdraw_panel;
  engine::Ref<engine::GameObject> withdrawResponse_panel;
  engine::Ref<engine::GameObject> rating_panel;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<engine::Text> txt_moneyCheck;
  std::string getUserMoney_url = "send_player_money";
  MoneyRequestGuard withdrawGuard;
  int is_ratings = 0;
  std::string placementId;
  // The poll's fallbacks.
  engine::Ref<FacebookAdsManager> fbAdManager;
  engine::Ref<MintegralAdsManager> mintAds;

  static constexpr const char* kInvalidAmountText = "Please enter a valid amount.";

  void SendWithdraw(engine::Text* type);
  engine::Task SendWithdrawRequest(std::string amount, std::string mob_no, std::string url);
  // Reads the balance after a lost answer; sends wait until it is read.
  engine::Task CheckWithdrawOutcome();
  void LogMoneyWithdrawEvent(int withdrawAmt, double valToSum);
  void CloseWithdraw();
  void ShowAdWhenReady();
  void BackButton();

  // A payout amount: more than 0, digits with at most two decimals.
  static bool IsValidAmount(std::string_view text);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The withdrawal whose answer was lost, with its wallet's balance before it.
  struct LostWithdrawal {
    bool wm = true;  // "wm_withdraw"; else "super_withdraw"
    int64_t before = 0, amount = 0;  // paise
    std::string amountText;
  };
  MoneyRequestGuard::Ticket pendingTicket_;
  std::optional<LostWithdrawal> lost_;
  void ShowCheck(const std::string& text);
  void ShowDone(const std::string& amount, int rating);
};

}  // namespace arena
