/*
 * Takes a deposit amount from the input field or an offer row, opens the payment page for it in
 * the in-app web view, and reports the outcome. The page answers with a JSON message, which is
 * accepted only when its origin matches that of the gateway address. The address must therefore be
 * known before a page is opened, and it is filled in when the panel is enabled. A success or
 * failure message reloads the balances rather than adding up figures locally. The offer list is
 * fetched separately at each showing, and a tap on a row follows the same path as a typed amount.
 */
#include "client/wallet/PaytmHandler.h"

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/SessionAnalytics.h"
#include "engine/Check.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "platform/device/WebView.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"
#include "platform/vendors/Facebook.h"

namespace arena {

using wallet::kCashGlyph;
using wallet::kCoinGlyph;

namespace {


// The search resumes at the erased position, not after it, so neighbouring matches go too:
// removing "a" from "aab" leaves "b". The text to remove must not be empty, because an empty match
// erases nothing and the loop would never advance.
std::string RemoveAll(std::string text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

}  // namespace

void PaytmHandler::OnEnable() {
  // An address that is already set is kept. If no base address is available it stays empty,
  // OpenGateway does nothing, and the next showing tries again.
  if (paytm_url.empty()) {
    const std::string base = wallet::BaseAddress();
    if (!base.empty()) paytm_url = base + kGatewayPath;
  }
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
  RefreshBalances();
  if (auto* view = platform::WebView::Get()) {
    // The listener holds its own reference to the component and tests it at delivery, since a
    // message can come long after this method has returned.
    engine::Ref<PaytmHandler> self(this);
    webViewMessages_ = view->OnMessage([self](const platform::WebViewMessage& m) {
      if (!self) return;
      if (m.origin != self->GatewayOrigin()) {
        // Someone else's page: never read, never shown, never logged.
        engine::Debug::Log("deposit: ignored a page message from another origin");
        return;
      }
      self->OnMessageFromJS(m.text);
    });
  }
  StartTask(RequestDepositeOffer());
}

void PaytmHandler::OnDisable() {
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
  webViewMessages_.Reset();
}

void PaytmHandler::Update() {
  if (engine::Input::backPressed()) BackButton();
}

void PaytmHandler::BackButton() {
  // Hiding the object is enough here: OnDisable then takes it off the stack and drops the message
  // subscription.
  if (tabHandler && tabHandler->currentVisibleObject.TopAtBackPress() == gameObject()) gameObject()->SetActive(false);
}

// Worked out from the current address for each message, so the check follows paytm_url if it
// changes.
std::string PaytmHandler::GatewayOrigin() { return platform::OriginOf(paytm_url); }

void PaytmHandler::RefreshBalances() {
  if (contest) contest(txt_ownMoney.get(), txt_ownCoins.get());
}

void PaytmHandler::AddOption1() {
  if (IF_amount) IF_amount->SetText("100");
}
void PaytmHandler::AddOption2() {
  if (IF_amount) IF_amount->SetText("200");
}
void PaytmHandler::AddOption3() {
  if (IF_amount) IF_amount->SetText("500");
}

void PaytmHandler::AddMoney() {
  ENGINE_FAIL_IF_NULL(IF_amount);
  const std::string amount = IF_amount->text();
  if (amount.empty()) return;
  SessionAnalytics::LogEvent("AddMoneyRequest", {{"amount", amount}});
  OpenGateway(amount);
}

void PaytmHandler::AddMoney(engine::Text* depositeAmt) {
  if (!depositeAmt) return;
  // Row labels carry the cash glyph, which would keep the text from parsing as a number. A label
  // of the glyph and 500 becomes "500", which is also copied into the input field.
  const std::string amount = RemoveAll(depositeAmt->text, kCashGlyph);
  if (IF_amount) IF_amount->SetText(amount);
  SessionAnalytics::LogEvent("AddMoneyRequest", {{"amount", amount}});
  OpenGateway(amount);
}

void PaytmHandler::OpenGateway(const std::string& amountText) {
  // A positive whole number of rupees; the page judges the limits.
  std::optional<int> amount = wallet::StrictWholeNumber(amountText);
  // Unreadable text, 0 and negative figures all stop here without opening a page.
  if (!amount || *amount <= 0) return;
  GameManager* gm = GameManager::instance;
  if (!gm || paytm_url.empty()) return;
  // The token is percent-encoded so that its characters cannot split the query: "a&b" is sent as
  // "a%26b". The amount is written from the parsed number, not from the typed text.
  const std::string address = paytm_url + "/PaytmGateway?player_id=" + platform::Fmt::Int(gm->PLAYER_ID) +
                              "&login_token=" + platform::PercentEncode(gm->LOGIN_TOKEN) +
                              "&amount=" + platform::Fmt::Int(*amount);
  engine::Debug::Log("amount " + platform::Fmt::Int(*amount));
  // Only the in-app web view: the address holds the login token.
  if (auto* view = platform::WebView::Get()) view->Open(address);
}

void PaytmHandler::OnMessageFromJS(const std::string& jsMessage) {
  // The page is closed before the message is parsed, so an unreadable message also returns the
  // player to the panel.
  if (auto* view = platform::WebView::Get()) view->Close();
  wallet::SetChildText(gameObject(), "Panel/txt_msg", jsMessage);
  platform::JSONNode root = platform::JSON::Parse(jsMessage);
  if (!root.IsObject()) return;
  const std::string status = root["status"].Value();
  if (status == "success") {
    RefreshBalances();
    const std::string txn = root["TXNAMOUNT"].Value();
    const std::string bonusText = root["bonus"].Value();
    const std::string coinsText = root["coins"].Value();
    std::optional<int> txnAmount = wallet::StrictWholeNumber(txn);
    // Bonus and coins are optional: a missing one counts as 0. One that is present but unreadable
    // clears its flag, and the whole message is then treated as unreadable instead of being shown
    // in part.
    bool bonusOk = true, coinsOk = true;
    const int b = root["bonus"].IsMissing() ? 0 : root["bonus"].AsInt(&bonusOk);
    const int c = root["coins"].IsMissing() ? 0 : root["coins"].AsInt(&coinsOk);
    if (!txnAmount || *txnAmount < 0 || !bonusOk || !coinsOk) {
      // The balances above show what the server credited; the message's figures are not shown.
      engine::Debug::Log("deposit: result message with unreadable amounts");
      wallet::ShowUnreadableAnswer(errorHandler.get());
      return;
    }
    // The wording follows which extras are at least 1. With 500 paid, a bonus of 50 and 0 coins,
    // the text names 500 and the 50 bonus and leaves coins out.
    std::string text = std::string(kCashGlyph) + txn;
    if (b >= 1 && c >= 1)
      text += std::string(" and ") + kCashGlyph + bonusText + " and " + kCoinGlyph + coinsText +
              " bonus has been successfully added into your account.";
    else if (b >= 1)
      text += std::string(" and ") + kCashGlyph + bonusText + " bonus has been successfully added into your account.";
    else if (c >= 1)
      text += std::string(" and ") + kCoinGlyph + coinsText + " coins has been successfully added into your account.";
    else
      text += " has been successfully added into your account.";
    wallet::SetActive(cashAddedSuccessful.get(), true);
    wallet::SetChildText(cashAddedSuccessful.get(), "Panel/Text", text);
    // The success events are logged only past the amount check, so a message with unreadable
    // figures records no deposit.
    LogAdMoneyEvent();
    LogMoneyDepositeEvent(*txnAmount, *txnAmount);
    SessionAnalytics::LogEvent("AddMoneySucceeded", {{"amount", txn}});
  } else if (status == "failed") {
    RefreshBalances();
    wallet::SetActive(cashAddedSuccessful.get(), true);
    wallet::SetChildText(cashAddedSuccessful.get(), "Panel/Text", root["error"].Value());
    SessionAnalytics::LogEvent("AddMoneyFailed");
  } else if (errorHandler) {
    errorHandler->HandleError(jsMessage);
  }
}

engine::Task PaytmHandler::RequestDepositeOffer() {
  form = platform::Form();
  // The offer request carries only the client version, with no player id or token.
  form.AddField("version_no", GameManager::instance ? GameManager::instance->VERSION_NO : 0);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(depositeOffers_url), form);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  DepositeOfferData data = ProcessJson(r.text);
  if (data.success)
    DisplayData(data);
  else if (errorHandler)
    errorHandler->HandleError(r.text);
}

DepositeOfferData PaytmHandler::ProcessJson(const std::string& jsonString) {
  DepositeOfferData data;
  platform::JSONNode root = platform::JSON::Parse(jsonString);
  if (root["status"].Value() != "success") return data;
  data.success = true;
  platform::JSONNode list = root["data"];
  for (int i = 0; i < list.Count() && list.IsArray(); ++i) {
    platform::JSONNode offer = list[i];
    bool okDeposit = true, okBonus = true, okCoins = true;
    const int deposit = offer["deposits"].AsInt(&okDeposit);
    const int bonus = offer["bonus"].IsMissing() ? 0 : offer["bonus"].AsInt(&okBonus);
    const int coins = offer["coins"].IsMissing() ? 0 : offer["coins"].AsInt(&okCoins);
    // An offer whose figures cannot be read would open a page for a wrong amount.
    if (!offer.IsObject() || !okDeposit || deposit <= 0 || !okBonus || !okCoins) continue;
    // All three lists grow together, and only after every check has passed, so index i describes
    // one offer throughout. An offer of 200 with no bonus or coins is stored as 200, 0 and 0.
    data.deposits.push_back(deposit);
    data.bonus.push_back(bonus);
    data.coins.push_back(coins);
  }
  return data;
}

void PaytmHandler::DisplayData(const DepositeOfferData& data) {
  engine::GameObject* content = contentPanel.get();
  if (!content || !offerRowTemplate) return;
  for (auto& child : content->transform().children()) engine::Destroy(child.get());
  // The shortest list sets the row count, so a caller whose lists differ in length cannot cause a
  // read past the end.
  const size_t n = std::min({data.bonus.size(), data.deposits.size(), data.coins.size()});
  engine::Ref<PaytmHandler> self(this);
  for (size_t i = 0; i < n; ++i) {
    engine::GameObject* row = engine::Instantiate(offerRowTemplate.get(), &content->transform());
    if (!row) continue;
    row->SetActive(true);
    const std::string deposit = platform::Fmt::Int(data.deposits[i]);
    // This label is what the tap reads its amount from, so its text must stay the glyph followed
    // by the digits. In a row without it the pointer stays null and a tap does nothing.
    engine::Text* amt = nullptr;
    if (engine::GameObject* a = row->FindChild("Amt")) amt = a->GetComponentInChildren<engine::Text>(true);
    if (amt) amt->text = kCashGlyph + deposit;
    wallet::SetChildText(row, "deposit", kCashGlyph + deposit);
    wallet::SetChildText(row, "bonus", kCashGlyph + platform::Fmt::Int(data.bonus[i]));
    wallet::SetChildText(row, "coins", kCoinGlyph + platform::Fmt::Int(data.coins[i]));
    if (auto* button = row->GetComponent<engine::Button>()) {
      button->onClick.RemoveAllListeners();
      // The label is held by reference and its text is read at the tap, so the amount opened is
      // the one then on display.
      engine::Ref<engine::Text> label(amt);
      button->onClick.AddListener([self, label] {
        if (self && label) self->AddMoney(label.get());
      });
    }
  }
}

void PaytmHandler::LogAdMoneyEvent() {
  if (auto* fb = platform::FacebookSdk::Get()) fb->LogAppEvent("AdMoney");
}

void PaytmHandler::LogMoneyDepositeEvent(int despositeAmt, double valToSum) {
  // Without the SDK nothing is logged. A deposit of 200 is sent both as the event's value and, in
  // text form, as its parameter.
  if (auto* fb = platform::FacebookSdk::Get())
    fb->LogAppEvent("MoneyDeposite", valToSum, {{"DespositeAmt", platform::Fmt::Int(despositeAmt)}});
}

}  // namespace arena
