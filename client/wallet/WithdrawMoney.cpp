#include "client/wallet/WithdrawMoney.h"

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
#include "platform/vendors/Analytics.h"
#include "platform/vendors/Facebook.h"
#include "platform/vendors/SecretGuard.h"

namespace arena {

namespace {

void LogAnalytics(const std::string& name, const platform::EventParams& params) {
  if (!wallet::FlurryOn()) return;
  if (auto* a = platform::AnalyticsService::Get()) a->LogEvent(name, params);
}

}  // namespace

void WithdrawMoney::OnEnable() {
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
  wallet::SetActive(withdraw_panel.get(), true);
  wallet::SetActive(withdrawResponse_panel.get(), false);
  if (mintAds) mintAds->LoadInterstitialVideoAd();
  if (fbAdManager) fbAdManager->LoadInterstitial();
  placementId = "videoAdLive";
  ShowAdWhenReady();
  // A check that the last hiding cut short starts again.
  if (withdrawGuard.NeedsCheck()) StartTask(CheckWithdrawOutcome());
  else ShowCheck("");
}

void WithdrawMoney::OnDisable() {
  wallet::SetActive(loading_screen.get(), false);
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
}

void WithdrawMoney::Update() {
  if (engine::Input::backPressed()) BackButton();
}

void WithdrawMoney::BackButton() {
  if (tabHandler && tabHandler->currentVisibleObject.TopAtBackPress() == gameObject()) gameObject()->SetActive(false);
}

bool WithdrawMoney::IsValidAmount(std::string_view text) {
  if (text.empty() || text.size() > 12) return false;
  size_t dot = text.find('.');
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
  LogAnalytics("SendWithdrawRequest", {{"amount", amount}});
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  const bool walletKind = type && platform::ParseWholeNumber(type->text) == 1;
  pendingTicket_ = withdrawGuard.TryBegin();
  StartTask(SendWithdrawRequest(amount, mobile, walletKind ? gm->paytm_withdrawUrl : gm->paytm_superWithdrawUrl));
}

engine::Task WithdrawMoney::SendWithdrawRequest(std::string amount, std::string mob_no, std::string url) {
  MoneyRequestGuard::Ticket ticket = std::move(pendingTicket_);
  if (!ticket) ticket = withdrawGuard.TryBegin();
  if (!ticket) co_return;
  ShowCheck("");
  wallet::SetActive(loading_screen.get(), true);
  form = wallet::SessionForm();
  form.AddField("amount", amount);
  form.AddField("paytm_number", mob_no);
  engine::Debug::Log("url " + url);
  platform::RequestOptions secret;
  secret.secret = true;
  platform::WebResult r = co_await platform::Web().Post(url, form, secret);
  form = platform::Form();  // the payout number stays no longer than the request
  if (r.isNetworkError) {
    ticket.Lost();
    StartTask(CheckWithdrawOutcome());
    co_return;
  }
  ticket.Answered();
  if (!r.ok()) {
    wallet::SetActive(loading_screen.get(), false);
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  platform::JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() == "success") {
    wallet::SetActive(loading_screen.get(), false);
    wallet::SetActive(withdraw_panel.get(), false);
    wallet::SetActive(withdrawResponse_panel.get(), true);
    const std::string typed = IF_amount ? IF_amount->text() : amount;
    LogAnalytics("WithdrawSucceeded", {{"amount", typed}});
    std::optional<double> value = platform::ParseNumber(typed);
    const int whole = value && std::isfinite(*value) && std::fabs(*value) < 2e9 ? static_cast<int>(*value) : 0;
    LogMoneyWithdrawEvent(whole, whole);
    is_ratings = root["rating"].AsInt();
  } else {
    wallet::SetActive(loading_screen.get(), false);
    if (errorHandler) errorHandler->HandleError(r.text);
  }
}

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
  platform::WebResult r = co_await platform::Web().Post(wallet::MainAddress(getUserMoney_url), wallet::SessionForm());
  wallet::SetActive(loading_screen.get(), false);
  platform::JSONNode root = platform::JSON::Parse(r.ok() ? r.text : std::string());
  GameManager* gm = GameManager::instance;
  if (!r.ok() || root["status"].Value() != "success" || !gm) {
    check.Lost();
    ShowCheck("We could not check your balance yet. Tap WITHDRAW to check again before you send another request.");
    if (!r.ok() && errorHandler) errorHandler->ShowError(r.error);
    else if (errorHandler) errorHandler->HandleError(r.text);
    co_return;
  }
  check.Answered();
  gm->PLAYER_COIN = root["coins"].AsInt();
  ShowCheck("Your balance is now " + std::string(wallet::kCashGlyph) + wallet::CashFigure(root, gm->IS_STORE_BUILD) +
            ". If your withdrawal shows there, it went through: do not send it again.");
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
