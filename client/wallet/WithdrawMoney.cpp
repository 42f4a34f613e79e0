/*
 * Sends withdrawals one at a time and holds back the next until a lost answer is cleared up.
 * SendWithdraw checks the input and claims withdrawGuard; SendWithdrawRequest reads the balance,
 * posts the withdrawal and settles the ticket. When the answer is lost, lost_ keeps the wallet,
 * the earlier balance and the amount, and CheckWithdrawOutcome compares a new balance with them to
 * decide between success and a retry. Both ways to succeed end in ShowDone.
 */
#include "client/wallet/WithdrawMoney.h"

#include "client/core/SessionAnalytics.h"
#include <cctype>
#include <cmath>

#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/ShowAdWhenReady.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/wallet/WalletCommon.h"
#include "engine/input/Input.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"
#include "platform/vendors/Facebook.h"
#include "platform/vendors/SecretGuard.h"

namespace arena {

namespace {


}  // namespace

void WithdrawMoney::OnEnable() {
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
  wallet::SetActive(withdraw_panel.get(), true);
  wallet::SetActive(withdrawResponse_panel.get(), false);
  if (mintAds) mintAds->LoadInterstitialVideoAd();
  if (fbAdManager) fbAdManager->LoadInterstitial();
  // Set before the call below, which passes it on to the ad task.
  placementId = "videoAdLive";
  ShowAdWhenReady();
  // A check that the last hiding cut short starts again.
  if (withdrawGuard.NeedsCheck()) StartTask(CheckWithdrawOutcome());
  else ShowCheck("");
}

void WithdrawMoney::OnDisable() {
  // A request cut short by hiding does not get to its own line that turns the loading screen off.
  wallet::SetActive(loading_screen.get(), false);
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
}

void WithdrawMoney::Update() {
  if (engine::Input::backPressed()) BackButton();
}

void WithdrawMoney::BackButton() {
  // Only the topmost object reacts, so one Back press does not also close this screen under a
  // popup.
  if (tabHandler && tabHandler->currentVisibleObject.TopAtBackPress() == gameObject()) gameObject()->SetActive(false);
}

// Accepts plain digits with at most two decimals and a value above zero: "250", "12.5" and "0.05"
// pass, while ".5", "5.", "1.234", "-5" and "0.00" fail.
bool WithdrawMoney::IsValidAmount(std::string_view text) {
  if (text.empty() || text.size() > 12) return false;
  size_t dot = text.find('.');
  // Without a dot the position is npos and the whole text lands here. Only the first dot splits,
  // so in "1.2." the second one stays in the fraction and fails the digit test.
  std::string_view whole = text.substr(0, dot);
  std::string_view frac = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (whole.empty()) return false;
  if (dot != std::string_view::npos && (frac.empty() || frac.size() > 2)) return false;
  bool nonZero = false;
  for (std::string_view part : {whole, frac})
    for (char ch : part) {
      if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
      if (ch != '0') nonZero = true;
    }
  return nonZero;
}

void WithdrawMoney::SendWithdraw(engine::Text* type) {
  const std::string amount = IF_amount ? IF_amount->text() : std::string();
  const std::string mobile = IF_mobNo ? IF_mobNo->text() : std::string();
  if (withdrawGuard.NeedsCheck()) {
    // The last withdrawal may have gone through: never send before knowing.
    StartTask(CheckWithdrawOutcome());
    return;
  }
  if (!withdrawGuard.Ready()) return;  // one is in flight
  if (!IsValidAmount(amount)) {
    if (errorHandler)
      errorHandler->HandleError(std::string(R"({"status":"failed","error":")") + kInvalidAmountText + "\"}");
    return;
  }
  // Keep the payout number out of every event, whatever it is.
  if (!mobile.empty()) platform::SecretGuard::Remember("payout number", mobile);
  SessionAnalytics::LogEvent("SendWithdrawRequest", {{"amount", amount}});
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // Only a text that reads as 1 picks paytm_withdrawUrl; a missing label or another value picks
  // the other address.
  const bool walletKind = type && platform::ParseWholeNumber(type->text) == 1;
  // The ticket travels to the task through the member, and the task moves it out before its first
  // wait. A task started without one claims its own.
  pendingTicket_ = withdrawGuard.TryBegin();
  StartTask(SendWithdrawRequest(amount, mobile, walletKind ? gm->paytm_withdrawUrl : gm->paytm_superWithdrawUrl));
}

namespace {

// The balance of the wallet a withdrawal kind pays out from.
const char* WalletKey(bool wm) { return wm ? "wm" : "super_winnings"; }

}  // namespace

engine::Task WithdrawMoney::SendWithdrawRequest(std::string amount, std::string mob_no, std::string url) {
  MoneyRequestGuard::Ticket ticket = std::move(pendingTicket_);
  if (!ticket) ticket = withdrawGuard.TryBegin();
  if (!ticket) co_return;
  ShowCheck("");
  wallet::SetActive(loading_screen.get(), true);
  GameManager* gm = GameManager::instance;
  // The wallet is told from the address, and the same flag must pick the balance key both here and
  // in the later check, or two different wallets would be compared.
  const bool wm = !gm || url == gm->paytm_withdrawUrl;
  // The balance before the send: what a lost answer is judged against.
  platform::WebResult balance =
      co_await platform::Web().Post(screen::MainAddress(getUserMoney_url), wallet::SessionForm());
  platform::JSONNode before = platform::JSON::Parse(balance.ok() ? balance.text : std::string());
  std::optional<int64_t> beforePaise = MoneyRequestGuard::Paise(before[WalletKey(wm)]);
  // Without a readable starting balance the withdrawal is not sent at all, since a lost answer
  // could then not be judged.
  if (!balance.ok() || before["status"].Value() != "success" || !beforePaise) {
    ticket.Answered();  // nothing was sent
    wallet::SetActive(loading_screen.get(), false);
    if (!errorHandler) co_return;
    if (!balance.ok()) errorHandler->ShowError(balance.error);
    else if (before["status"].Value() != "success") errorHandler->HandleError(balance.text);
    else errorHandler->ShowError(wallet::kUnreadableAnswerText);
    co_return;
  }
  form = wallet::SessionForm();
  form.AddField("amount", amount);
  form.AddField("paytm_number", mob_no);
  engine::Debug::Log("url " + url);
  platform::RequestOptions secret;
  // Unlike the balance requests, this one carries the payout number, so it is marked secret.
  secret.secret = true;
  platform::WebResult r = co_await platform::Web().Post(url, form, secret);
  form = platform::Form();  // the payout number stays no longer than the request
  // The server may have paid although no answer came, so this is not shown as a failure. The
  // ticket is marked lost and lost_ is filled before the check starts, because the check depends
  // on both.
  if (MoneyRequestGuard::IsLost(r)) {
    ticket.Lost();
    const std::optional<double> sent = platform::ParseNumber(amount);
    // Amounts are compared in hundredths. Rounding matters: 0.29 * 100 comes out just below 29 and
    // would be cut to 28. An unreadable amount becomes 0, which the check does not count as paid.
    lost_ = LostWithdrawal{wm, *beforePaise, sent && std::isfinite(*sent) ? std::llround(*sent * 100) : 0, amount};
    StartTask(CheckWithdrawOutcome());
    co_return;
  }
  // An error that does not count as lost settles the ticket too, and is then reported as a plain
  // failure.
  ticket.Answered();
  if (!r.ok()) {
    wallet::SetActive(loading_screen.get(), false);
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  platform::JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() == "success") {
    ShowDone(IF_amount ? IF_amount->text() : amount, root["rating"].AsInt());
  } else {
    wallet::SetActive(loading_screen.get(), false);
    if (errorHandler) errorHandler->HandleError(r.text);
  }
}

void WithdrawMoney::ShowDone(const std::string& amount, int rating) {
  wallet::SetActive(loading_screen.get(), false);
  wallet::SetActive(withdraw_panel.get(), false);
  wallet::SetActive(withdrawResponse_panel.get(), true);
  SessionAnalytics::LogEvent("WithdrawSucceeded", {{"amount", amount}});
  std::optional<double> value = platform::ParseNumber(amount);
  // The range test comes before the cast because converting a double too large for an int is
  // undefined. The fraction is dropped, so 249.75 is logged as 249, and an unreadable amount as 0.
  const int whole = value && std::isfinite(*value) && std::fabs(*value) < 2e9 ? static_cast<int>(*value) : 0;
  LogMoneyWithdrawEvent(whole, whole);
  // Kept for CloseWithdraw, which opens the rating panel when this is 0.
  is_ratings = rating;
}

// An empty text hides the line, so callers clear it with ShowCheck("").
void WithdrawMoney::ShowCheck(const std::string& text) {
  if (!txt_moneyCheck) return;
  txt_moneyCheck->text = text;
  txt_moneyCheck->gameObject()->SetActive(!text.empty());
}

engine::Task WithdrawMoney::CheckWithdrawOutcome() {
  MoneyRequestGuard::Ticket check = withdrawGuard.BeginCheck();
  if (!check) co_return;  // one is running
  wallet::SetActive(loading_screen.get(), true);
  ShowCheck(MoneyRequestGuard::kCheckingText);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(getUserMoney_url), wallet::SessionForm());
  wallet::SetActive(loading_screen.get(), false);
  platform::JSONNode root = platform::JSON::Parse(r.ok() ? r.text : std::string());
  GameManager* gm = GameManager::instance;
  const bool wm = lost_ ? lost_->wm : true;
  std::optional<int64_t> now = MoneyRequestGuard::Paise(root[WalletKey(wm)]);
  if (!r.ok() || root["status"].Value() != "success" || !gm || !now) {
    // The outcome is still unknown, so lost_ stays filled and the next check compares against the
    // same earlier balance.
    check.Lost();
    ShowCheck("We could not check your balance yet. Tap WITHDRAW to check again before you send another request.");
    if (!errorHandler) co_return;
    if (!r.ok()) errorHandler->ShowError(r.error);
    else if (root["status"].Value() != "success") errorHandler->HandleError(r.text);
    else errorHandler->ShowError(wallet::kUnreadableAnswerText);
    co_return;
  }
  check.Answered();
  gm->PLAYER_COIN = root["coins"].AsInt();
  // Taken out and cleared once a balance has been read, so one lost withdrawal is not judged
  // twice.
  std::optional<LostWithdrawal> lost = std::move(lost_);
  lost_.reset();
  // With 50000 before and 20000 asked for, a balance of 30000 or less counts as paid; 50000 leads
  // to the message that it did not go through.
  if (lost && lost->amount > 0 && lost->before - *now >= lost->amount) {
    // The wallet fell by the amount: the server paid it out.
    ShowCheck("");
    // The lost answer's rating value never arrived, so the one already stored is passed back in.
    ShowDone(lost->amountText, is_ratings);
    co_return;
  }
  ShowCheck("Your balance is still " + std::string(wallet::kCashGlyph) + platform::Fmt::Float(static_cast<float>(*now / 100.0)) +
            ". Your withdrawal did not go through: you can send it again.");
}

void WithdrawMoney::LogMoneyWithdrawEvent(int withdrawAmt, double valToSum) {
  if (auto* fb = platform::FacebookSdk::Get())
    fb->LogAppEvent("MoneyWithdraw", valToSum, {{"WithdrawAmt", platform::Fmt::Int(withdrawAmt)}});
}

void WithdrawMoney::CloseWithdraw() {
  gameObject()->SetActive(false);
  if (is_ratings == 0) wallet::SetActive(rating_panel.get(), true);
}

void WithdrawMoney::ShowAdWhenReady() {
  StartTask(arena::ShowAdWhenReady(placementId, 1, FacebookThenMintegral(fbAdManager, mintAds)));
}

}  // namespace arena
