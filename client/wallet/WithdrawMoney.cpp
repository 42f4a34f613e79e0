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
  StartTask(SendWithdrawRequest(amount, mobile, walletKind ? gm->paytm_withdrawUrl : gm->paytm_superWithdrawUrl));
}

engine::Task WithdrawMoney::SendWithdrawRequest(std::string amount, std::string mob_no, std::string url) {
  wallet::SetActive(loading_screen.get(), true);
  form = wallet::SessionForm();
  form.AddField("amount", amount);
  form.AddField("paytm_number", mob_no);
  engine::Debug::Log("url " + url);
  platform::RequestOptions secret;
  secret.secret = true;
  platform::WebResult r = co_await platform::Web().Post(url, form, secret);
  form = platform::Form();  // the payout number stays no longer than the request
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
