/*
 * Runs the share, redeem and copy actions as tasks that wait on timers, on focus or on the server.
 * Two flags span those waits: isProcessing blocks a second share until the first has finished, and
 * redeemInFlight_ records that a redeem request still owns the loading overlay. Disabling the
 * component resets both. The player's code, login and version are read from GameManager at the
 * time of use.
 */
#include "client/wallet/NativeShareScript.h"

#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/SessionAnalytics.h"
#include "client/wallet/WalletCommon.h"
#include "platform/device/Device.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena {

using wallet::SetActive;

namespace {


}  // namespace

void NativeShareScript::OnEnable() {
  // Read again at each showing, so a code that changed since the last one is picked up.
  if (txt_refCode && GameManager::instance) txt_refCode->text = GameManager::instance->REF_CODE;
}

void NativeShareScript::OnDisable() {
  // Hiding the panel ends the share task before it could clear the flag;
  // without this the share button would stay dead until the next scene load.
  isProcessing = false;
  // A redeem in flight ends with the panel; its overlay must not outlive it.
  if (redeemInFlight_) {
    redeemInFlight_ = false;
    SetActive(LoadingPanel.get(), false);
  }
}

std::string NativeShareScript::ShareText() const {
  GameManager* gm = GameManager::instance;
  return storePageUrl + " Download Quorvane Lite and use my invite code " + (gm ? gm->REF_CODE : std::string()) +
         " to get free cash worth Rs." + (gm ? gm->REF_AMOUNT : std::string()) + "! Let the games begin!";
}

void NativeShareScript::ShareBtnPress() {
  if (isProcessing) return;
  StartTask(ShareRefCode());
  SessionAnalytics::LogEvent("Invite friend Sent");
}

engine::Task NativeShareScript::ShareRefCode() {
  isProcessing = true;
  co_await engine::WaitForSecondsRealtime(0.3);
  if (platform::Device::runsOnAndroid()) {
    platform::Device::Share(ShareText(), kChooserTitle);
    platform::PlayerPrefs::SetInt("is_shared", 1);
    // Right after the share call isFocus may still be true. Without this pause the wait below
    // could pass at once and free the button while the sheet is still opening.
    co_await engine::WaitForSecondsRealtime(1);
  }
  co_await engine::WaitUntil([this] { return isFocus; });
  isProcessing = false;
}

void NativeShareScript::RedeemRefCode(engine::InputField* inf) {
  SetActive(LoadingPanel.get(), true);
  // Tells OnDisable that the overlay is up for this request and has to be taken down if the panel
  // closes first.
  redeemInFlight_ = true;
  StartTask(RequestRedeemRefCode(inf ? inf->text() : std::string()));
  SessionAnalytics::LogEvent("Redeem Code Pressed");
}

// The code is taken by value because the task outlives the call: a reference to the caller's
// temporary string would dangle after the first suspension.
engine::Task NativeShareScript::RequestRedeemRefCode(std::string code) {
  engine::Debug::Log("ref_code " + code);
  GameManager* gm = GameManager::instance;
  form = platform::Form();
  form.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  form.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  form.AddField("friends_code", code);
  form.AddField("version_no", gm ? gm->VERSION_NO : 0);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(redeem_coupon_url), form);
  // Cleared as soon as the answer is in; from here each branch hides the overlay itself.
  redeemInFlight_ = false;
  if (!r.ok()) {
    SetActive(LoadingPanel.get(), false);
    SetActive(ErrorPopup.get(), true);
    wallet::SetChildText(ErrorPopup.get(), "Panel/Text", r.error);
    // Last: this may be the panel that runs the task.
    if (engine::GameObject* panel = RedeemCodePanel.get()) {
      if (tabHandler) tabHandler->currentVisibleObject.Remove(panel);
      panel->SetActive(false);
    }
    co_return;
  }
  platform::JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() == "success") {
    SetActive(LoadingPanel.get(), false);
    SetActive(ConfirmMoneyPopup.get(), true);
  } else {
    SetActive(ErrorPopup.get(), true);
    wallet::SetChildText(ErrorPopup.get(), "Panel/Text", root["error"].Value());
    SetActive(LoadingPanel.get(), false);
  }
}

void NativeShareScript::BtnCopyToClipBoard(engine::Text* text) {
  if (!text) return;
  platform::Device::SetClipboard(text->text);
  SetActive(clipboardText.get(), true);
  StartTask(Delay());
}

engine::Task NativeShareScript::Delay() {
  co_await engine::WaitForSeconds(2);
  SetActive(clipboardText.get(), false);
}

}  // namespace arena
