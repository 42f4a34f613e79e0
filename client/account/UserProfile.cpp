/*
 * Runs the profile tab: enabling it requests the player's record, spreads the answer over the
 * name, balances, history and buttons, and then downloads the picture in a second step. The same
 * answer leaves behind kyc_status, message and SUPER_WINNINGS, which OpenWithdraw reads later, and
 * the GameManager's REF_AMOUNT, which the invite and redeem panels quote. Requests run as
 * coroutines and clear the loading overlay as they finish. BackButton asks the tab handler's
 * BackStack for the top panel and closes it through the matching method.
 */
#include "client/account/UserProfile.h"

#include "client/account/AccountCommon.h"
#include "client/core/SessionAnalytics.h"
#include "client/account/GalleryPicturePick.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/ScreenKit.h"
#include "engine/Check.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "platform/http/Web.h"
#include "platform/image/ImageDecoder.h"
#include "platform/text/Fmt.h"

namespace arena {

using engine::GameObject;
using engine::Text;
using platform::Fmt;
using platform::JSONNode;

UserProfile::UserProfile()
    : get_profileUrl("get_profile"), uploadImg_url("upload_profile_pic"), changeName_url("change_name") {}

// Null when this object has no parent or no grandparent; the BackStack helpers accept that null
// and do nothing.
GameObject* UserProfile::profilePanel() const {
  GameObject* parent = gameObject()->parent();
  return parent ? parent->parent() : nullptr;
}

// Looks the block up by path, so Block("Coins") finds the child "Account/Coins".
GameObject* UserProfile::Block(const char* name) const {
  return gameObject()->FindChild(std::string("Account/") + name);
}

// Looked up afresh on each call, so a coroutine coming back from a wait does not hold an old
// pointer. Null when head, the child or its Image is absent.
engine::Image* UserProfile::ProfilePicture() const {
  GameObject* g = head ? head->FindChild("Image/img_profilePic") : nullptr;
  return g ? g->GetComponent<engine::Image>() : nullptr;
}

void UserProfile::SetOverlay(bool on) { account::SetActive(loading_screen.get(), on); }

void UserProfile::AddToBackStack(GameObject* panel) {
  if (tabHandler && panel) tabHandler->currentVisibleObject.Add(panel);
}

void UserProfile::RemoveFromBackStack(GameObject* panel) {
  if (tabHandler && panel) tabHandler->currentVisibleObject.Remove(panel);
}

void UserProfile::ClosePanel(GameObject* panel) {
  account::SetActive(panel, false);
  RemoveFromBackStack(panel);
}

// --- lifecycle

void UserProfile::OnEnable() {
  AddToBackStack(profilePanel());
  SetOverlay(true);
  // The overlay is raised before the task starts because RequestProfile takes it down on each of
  // its exits, including the early one without a GameManager.
  StartTask(RequestProfile());
}

void UserProfile::OnDisable() {
  RemoveFromBackStack(profilePanel());
  // The flag lasts for one showing of the tab: InviteFriend sets it and only this resets it.
  isFromProfile = false;
  // Covers the tab being hidden while a request is still waiting for its answer.
  SetOverlay(false);
}

void UserProfile::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackButton();
}

// Lets other objects refresh the profile by sending the name "ShowProfile"; the argument is
// ignored, and other names go on to the base class.
bool UserProfile::HandleMessage(std::string_view method, const std::any& arg) {
  if (method == "ShowProfile") {
    ShowProfile();
    return true;
  }
  return Component::HandleMessage(method, arg);
}

void UserProfile::ShowProfile() { StartTask(RequestProfile()); }

// --- the profile request

engine::Task UserProfile::RequestProfile() {
  GameManager* gm = GameManager::instance;
  if (!gm) {
    SetOverlay(false);
    co_return;
  }
  form = platform::Form();
  form.AddField("login_token", gm->LOGIN_TOKEN);
  form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("version_no", gm->VERSION_NO);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(get_profileUrl), form);
  if (!r.ok()) {
    SetOverlay(false);
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  JSONNode answer = platform::JSON::Parse(r.text);
  // A reply that arrived but was refused goes to HandleError with its whole body, while a
  // transport failure above goes to ShowError with the error text. Neither touches the fields
  // already on screen.
  if (answer["status"].ValueView() != "success") {
    if (errorHandler) errorHandler->HandleError(r.text);
    SetOverlay(false);
    co_return;
  }
  // The texts and buttons are filled before the picture download, so a slow or failing picture
  // does not hold them back.
  Fill(answer);

  std::string address;
  // Read again because the instance seen before the wait may be gone by now.
  gm = GameManager::instance;
  // An uploaded picture wins over the Facebook one. Its value is joined to upload_imageUrl, so
  // "pics/" and "a.png" give "pics/a.png", whereas the Facebook address is used just as sent. With
  // neither, the address stays empty and the current picture is kept.
  if (!account::IsAbsent(answer["profile_pic"]))
    address = (gm ? gm->upload_imageUrl : std::string()) + answer["profile_pic"].Value();
  else if (!account::IsAbsent(answer["fb_pic_url"]))
    address = answer["fb_pic_url"].Value();
  if (address.empty()) {
    SetOverlay(false);
    co_return;
  }
  platform::WebResult picture = co_await platform::Web().Get(address);
  // A failed or unreadable download keeps the picture that was shown.
  if (picture.ok()) {
    platform::DecodeResult decoded = co_await platform::DecodeImageAsync(std::move(picture.text), "profile_pic");
    engine::Image* img = ProfilePicture();
    if (decoded && img) img->sprite = engine::Sprite::Create(decoded.texture);
    else if (!decoded) engine::Debug::Log("profile picture not shown: " + decoded.error);
  }
  SetOverlay(false);
}

namespace {

// A figure of the answer into `t` after the cash or coin mark. A value that
// is not a number leaves the text as it was rather than showing a made-up 0.
void SetWhole(Text* t, const char* glyph, const JSONNode& node) {
  bool ok = true;
  int v = node.AsInt(&ok);
  if (t && ok) t->text = glyph + Fmt::Int(v);
}

void SetDecimal(Text* t, const char* glyph, const JSONNode& node) {
  bool ok = true;
  float v = node.AsFloat(&ok);
  if (t && ok) t->text = glyph + Fmt::Float(v);
}

// For values that the server has already worded; unlike the numeric helpers, it writes whatever
// text the node gives.
void SetAsSent(Text* t, const JSONNode& node) {
  if (t) t->text = node.Value();
}

// Only ever switches the button on; a block without a "BtnWithdraw" or without a Selectable on it
// is skipped.
void MakeInteractable(GameObject* block) {
  GameObject* b = block ? block->FindChild("BtnWithdraw") : nullptr;
  if (auto* button = b ? b->GetComponent<engine::Selectable>() : nullptr) button->interactable = true;
}

}  // namespace

void UserProfile::Fill(const JSONNode& a) {
  GameManager* gm = GameManager::instance;

  // 1: a guest without a number signs up; everyone else can redeem a code.
  const bool guestWithoutNumber = a["is_guest"].AsInt() == 1 && account::IsAbsent(a["mobile"]);
  // The two buttons get opposite values, so one or the other is offered. A guest who already has a
  // mobile number counts as a full player here and sees the redeem button.
  account::SetActive(btn_signUp.get(), guestWithoutNumber);
  account::SetActive(btn_redeemCode.get(), !guestWithoutNumber);

  // 2-4
  if (Text* name = account::TextAt(head.get(), "txt_name")) name->text = account::PlainText(a["name"].Value());
  // An unreadable amount leaves SUPER_WINNINGS at its last value. This has to run before
  // FillBalances, which prints the field and not the answer's node.
  bool ok = true;
  int superWinnings = a["super_winnings"].AsInt(&ok);
  if (ok) SUPER_WINNINGS = superWinnings;
  // Kept on the GameManager because InviteFriendFromBanner and OpenRedeemCodePanel build their
  // sentences from it; an absent value leaves the earlier amount in place.
  if (gm && !account::IsAbsent(a["ref_amount"])) gm->REF_AMOUNT = a["ref_amount"].Value();

  // 5-6
  FillBalances(a);
  SetWhole(account::TextAt(Block("Coins"), "txt_coins"), kCoinGlyph, a["coins"]);

  // 7-8
  GameObject* history = gameObject()->FindChild("PlayingHistory");
  SetAsSent(account::TextAt(history, "txt_leaguePlayed"), a["contest_joined"]);
  SetAsSent(account::TextAt(history, "txt_totalWinning"), a["contest_win"]);

  // 9-11 ("friends_code" is read by the server's record only)
  ApplyKycStatus(a);
  // The code comes from the GameManager, not from this answer.
  if (txt_myRefCode && gm) txt_myRefCode->text = account::PlainText(gm->REF_CODE);
}

void UserProfile::FillBalances(const JSONNode& a) {
  GameManager* gm = GameManager::instance;
  GameObject* winnings = Block("Winnings");
  // Store builds fill a different set of blocks and show their amounts with SetDecimal; the other
  // builds use whole numbers. The early return keeps the deposit, super winnings and bonus blocks
  // untouched in a store build.
  if (gm && gm->IS_STORE_BUILD) {
    GameObject* wm = Block("WexleyMoney");
    SetAsSent(account::TextAt(wm, "txt_extraText"), a["wm_string"]);
    SetDecimal(account::TextAt(wm, "txt_wexleyMoney"), kCashGlyph, a["wm"]);
    SetDecimal(account::TextAt(winnings, "txt_winnings"), kCashGlyph, a["own_money"]);
    SetAsSent(account::TextAt(winnings, "txt_extraText"), a["limit_string"]);
    return;
  }
  GameObject* deposited = Block("Deposited");
  SetAsSent(account::TextAt(deposited, "txt_bonusString"), a["bonus_string"]);
  SetWhole(account::TextAt(deposited, "txt_depositedBalance"), kCashGlyph, a["deposited_money"]);
  SetWhole(account::TextAt(winnings, "txt_winnings"), kCashGlyph, a["own_money"]);
  SetAsSent(account::TextAt(winnings, "txt_extraText"), a["limit_string"]);
  GameObject* super = Block("SuperWinnings");
  // Prints the stored amount, so after an unreadable "super_winnings" the block still agrees with
  // what OpenWithdraw would prefill.
  if (Text* t = account::TextAt(super, "txt_winnings")) t->text = kCashGlyph + Fmt::Int(SUPER_WINNINGS);
  SetAsSent(account::TextAt(super, "txt_extraText"), a["super_string"]);
  SetWhole(account::TextAt(Block("Bonus"), "txt_bonus"), kCashGlyph, a["rewarded_money"]);
}

// Turns the server's word into the code that OpenWithdraw switches on: 1 pending, 2 done, 3
// failed, 4 not submitted. Until a known word has arrived kyc_status stays 0, and OpenWithdraw
// then does nothing.
void UserProfile::ApplyKycStatus(const JSONNode& a) {
  const std::string_view word = a["kyc_status"].ValueView();
  int code = 0;
  if (word == "pending") code = 1;
  else if (word == "done") code = 2;
  else if (word == "failed") code = 3;
  else if (word == "not_submitted") code = 4;
  if (code == 0) return;  // an unknown word keeps the last state
  kyc_status = code;
  // Only a failure replaces the message, since the "KYC Request Failed" popup is its one reader.
  if (code == 3) message = a["msg"].Value();
  GameManager* gm = GameManager::instance;
  const bool store = gm && gm->IS_STORE_BUILD;
  // The withdraw buttons are enabled for any known status, even a pending or failed one, because
  // the decision is made in OpenWithdraw, which explains to the player why withdrawing must wait.
  MakeInteractable(Block(store ? "WexleyMoney" : "SuperWinnings"));
  MakeInteractable(Block("Winnings"));
}

// --- the withdraw gate

void UserProfile::ShowKycPopup(const std::string& headText, const std::string& description, const char* submitLabel) {
  GameObject* popup = completeKYC_popUp.get();
  ENGINE_FAIL_IF_NULL(popup);
  account::SetChildText(popup, "Panel/txt_head", headText);
  account::SetChildText(popup, "Panel/txt_description", description);
  GameObject* submit = popup->FindChild("Panel/BtnSubmit");
  account::SetActive(submit, submitLabel != nullptr);
  if (submitLabel) account::SetChildText(submit, "Text", submitLabel);
  account::SetActive(popup, true);
}

void UserProfile::OpenWithdraw(int type) {
  SessionAnalytics::LogEvent("OpenWithdraw");
  switch (kyc_status) {
    case 1:
      ShowKycPopup("KYC Request Pending", "Your KYC submission is processing. Please check back in some time.",
                   nullptr);
      break;
    case 2: {
      GameObject* panel = withdraw_panel.get();
      if (!panel) break;
      // The type travels to the withdrawal screen as text in this child, written before the panel
      // is activated so that it is there when the panel wakes.
      account::SetChildText(panel, "txt_withdrawType", Fmt::Int(type));
      account::SetActive(panel, true);
      // Type 2 withdraws from the super winnings, so the amount field starts with that balance:
      // with SUPER_WINNINGS at 40, the player finds 40 already entered. Other types leave the
      // field alone.
      if (type == 2) {
        GameObject* amount = panel->FindChild("Panel/Amount");
        if (auto* f = amount ? amount->GetComponent<engine::InputField>() : nullptr) f->SetText(Fmt::Int(SUPER_WINNINGS));
      }
      break;
    }
    case 3:
      ShowKycPopup("KYC Request Failed", message, "Request Again");
      break;
    case 4:
      ShowKycPopup("Request KYC",
                   "To withdraw cash, you will need to complete your KYC. After submission, it will take upto 2 "
                   "working days to get verified.",
                   "COMPLETE VERIFICATION");
      break;
    default:
      break;
  }
}

void UserProfile::OpenKYCPanel() { account::SetActive(kyc_panel.get(), true); }

void UserProfile::OpenDeposit() { account::SetActive(deposit_panel.get(), true); }

// --- renaming

void UserProfile::OpenChangeNamePanel(Text* currentName) {
  GameObject* panel = changeName_panel.get();
  ENGINE_FAIL_IF_NULL(panel);
  account::SetActive(panel, true);
  // Clears the message left by an earlier refused attempt.
  account::SetChildText(panel, "Panel/txt_feedback", "");
  if (currentName) account::SetChildText(panel, "Panel/InputField/Placeholder", currentName->text);
  SessionAnalytics::LogEvent("OpenChangeName");
}

void UserProfile::UpdateName(engine::InputField* nameInput) {
  if (!nameInput) return;
  const std::string name = nameInput->text();
  const size_t length = account::Utf16Length(name);
  // Both limits are inclusive: lengths 3 and 15 are sent, 2 and 16 are refused here without a
  // request. The length comes from account::Utf16Length and not from the string's byte count.
  if (length < size_t(kMinNameLength) || length > size_t(kMaxNameLength)) {
    if (GameObject* panel = changeName_panel.get()) {
      account::SetChildText(panel, "Panel/txt_feedback", kNameLengthText);
      account::SetActive(panel->FindChild("Panel/txt_feedback"), true);
    }
    return;
  }
  SetOverlay(true);
  StartTask(RequestChangeName(name));
  SessionAnalytics::LogEvent("SubmitChangeName");
}

// The name is taken by value so that the coroutine owns its copy; UpdateName's local string is
// gone long before the answer comes.
engine::Task UserProfile::RequestChangeName(std::string newName) {
  GameManager* gm = GameManager::instance;
  if (!gm) {
    SetOverlay(false);
    co_return;
  }
  form = screen::SessionForm();
  form.AddField("new_name", newName);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(changeName_url), form);
  // Taken down straight after the wait, so success, refusal and transport failure all leave the
  // screen usable.
  SetOverlay(false);
  GameObject* panel = changeName_panel.get();
  GameObject* feedback = panel ? panel->FindChild("Panel/txt_feedback") : nullptr;
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    account::SetActive(panel, false);
    co_return;
  }
  JSONNode answer = platform::JSON::Parse(r.text);
  if (answer["status"].ValueView() == "success") {
    // Shows the accepted name at once, without asking for the whole profile again.
    account::SetChildText(head.get(), "txt_name", account::PlainText(newName));
    account::SetActive(feedback, false);
    account::SetActive(panel, false);
    SessionAnalytics::LogEvent("ConfirmChangeName");
    co_return;
  }
  // A refusal stays inside the panel for another try.
  std::string error = answer["error"].Value();
  account::SetChildText(feedback, "", error.empty() ? std::string(kNameRefusedText) : error);
  account::SetActive(feedback, true);
}

// --- invite, redeem and more panels

void UserProfile::InviteFriend() {
  // Shares the opening steps with the banner route; the flag set afterwards is what makes the back
  // button return to the profile.
  InviteFriendFromBanner();
  isFromProfile = true;
}

void UserProfile::InviteFriendFromBanner() {
  GameObject* panel = inviteFriend_panel.get();
  ENGINE_FAIL_IF_NULL(panel);
  AddToBackStack(panel);
  account::SetActive(panel, true);
  GameManager* gm = GameManager::instance;
  account::SetChildText(panel, "Panel/text",
                        "For every friend that signs up, you both get ₹" + (gm ? gm->REF_AMOUNT : std::string()) +
                            " absolutely free!");
}

// Opened from the profile, only the invite panel closes. Opened from the banner, the profile panel
// closes as well, since the player did not come from there.
void UserProfile::InviteFriendBackBtn() {
  ClosePanel(inviteFriend_panel.get());
  if (isFromProfile) return;
  ClosePanel(profilePanel());
}

void UserProfile::OpenRedeemCodePanel() {
  GameObject* panel = redeemCode_panel.get();
  ENGINE_FAIL_IF_NULL(panel);
  account::SetActive(panel, true);
  GameManager* gm = GameManager::instance;
  account::SetChildText(panel, "Panel/txt_description",
                        "You and your friend will receive FREE ₹" + (gm ? gm->REF_AMOUNT : std::string()) +
                            " when you sign up!");
  AddToBackStack(panel);
}

void UserProfile::OpenMorePanel() {
  account::SetActive(more_panel.get(), true);
  AddToBackStack(more_panel.get());
}

void UserProfile::ClsoeRedeemCodePanel() { ClosePanel(redeemCode_panel.get()); }

void UserProfile::CloseChangeNamePanel() { ClosePanel(changeName_panel.get()); }

void UserProfile::CloseKYCPopUp() { ClosePanel(completeKYC_popUp.get()); }

void UserProfile::CloseKYCPanel() { ClosePanel(kyc_panel.get()); }

void UserProfile::CloseMorePanel() { ClosePanel(more_panel.get()); }

// Closes one panel per press, by comparing the top of the BackStack with the panels known here. A
// top that matches none of them is left alone.
void UserProfile::BackButton() {
  if (!tabHandler) return;
  GameObject* top = tabHandler->currentVisibleObject.TopAtBackPress();
  if (!top) return;
  if (top == profilePanel()) {
    // Fetched before the panel is hidden, because hiding it also disables this component, which
    // sits below it. OnDisable then takes the panel off the BackStack, so this branch does not.
    MainTabHandler* tabs = tabHandler.get();
    top->SetActive(false);
    tabs->ChangeTab(1);
  } else if (top == inviteFriend_panel.get()) {
    InviteFriendBackBtn();
  } else if (top == redeemCode_panel.get()) {
    ClsoeRedeemCodePanel();
  } else if (top == changeName_panel.get()) {
    CloseChangeNamePanel();
  } else if (top == completeKYC_popUp.get()) {
    CloseKYCPopUp();
  } else if (top == kyc_panel.get()) {
    CloseKYCPanel();
  } else if (top == more_panel.get()) {
    CloseMorePanel();
  }
}

// --- a new profile picture

void UserProfile::PickImage() {
  SessionAnalytics::LogEvent("OpenChangeProfilePic");
  StartTask(PickProfilePicture());
}

engine::Task UserProfile::PickProfilePicture() {
  engine::TexturePtr picture;
  // The result comes back through a reference to a local, which stays valid over the wait because
  // it lives in the coroutine's frame. A null texture means there is nothing to show or upload.
  co_await GalleryPicturePick::Pick(kPictureSide, picture);
  if (!picture) co_return;
  // The new picture is shown before the upload; if the upload fails it stays on screen until a
  // later profile download replaces it.
  if (engine::Image* img = ProfilePicture()) img->sprite = engine::Sprite::Create(picture);
  co_await UploadProfilePicture(picture);
}

engine::Task UserProfile::UploadProfilePicture(engine::TexturePtr picture) {
  GameManager* gm = GameManager::instance;
  if (!gm || !picture) co_return;
  SetOverlay(true);
  engine::Debug::Log("texture name " + picture->name);
  // An empty result means the encoding failed, so the overlay raised above is cleared and no
  // request is sent.
  std::vector<uint8_t> png = GalleryPicturePick::EncodeForUpload(*picture, kPictureSide);
  if (png.empty()) {
    engine::Debug::Log("profile picture could not be encoded; nothing uploaded");
    SetOverlay(false);
    co_return;
  }
  form = screen::SessionForm();
  // The bytes are moved into the form, so png must not be used after this.
  form.AddBinaryData("file", std::move(png), "profile_pic.png", "image/png");
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(uploadImg_url), form);
  SetOverlay(false);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  if (platform::JSON::Parse(r.text)["status"].ValueView() == "success") {
    SessionAnalytics::LogEvent("ConfirmChangeProfilePic");
    co_return;
  }
  if (errorHandler) errorHandler->HandleError(r.text);
}

}  // namespace arena
