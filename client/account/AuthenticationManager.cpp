/*
 * Runs the sign-in screen: it picks the first panel from the saved session, sends phone-code,
 * guest and Facebook sign-ins as coroutine requests, and stores the accepted player. Button
 * handlers start a task; the task posts a form, and sign-in answers go through ProcessJson and
 * then ProceedToGame. The phone path takes two steps, since the code request leaves PLAYER_ID and
 * MOBILE_NO in GameManager for the later register and resend requests. GameManager can disappear
 * while a request waits, so tasks look it up again before handling an answer.
 */
#include "client/account/AuthenticationManager.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "client/account/FixedToken.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/ScreenKit.h"
#include "client/core/SessionAnalytics.h"
#include "engine/Check.h"
#include "engine/media/Screen.h"
#include "engine/ui/Graphic.h"
#include "platform/device/Device.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/SecureStore.h"
#include "platform/vendors/Ads.h"
#include "platform/vendors/Facebook.h"

namespace arena {

namespace {

using ObjRef = AuthenticationManager::ObjRef;

using screen::Hide;
using screen::Show;

void ClearField(const AuthenticationManager::FieldRef& f) {
  if (f) f->SetText("");
}

// The whole-number reading of a typed code: digits only (blanks around are
// ignored), small enough for an int.
std::optional<int> ReadCode(const std::string& typed) {
  size_t b = 0, e = typed.size();
  while (b < e && std::isspace(static_cast<unsigned char>(typed[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(typed[e - 1]))) --e;
  // Nine digits at most: 999999999 fits a 32-bit int, while ten digits could pass 2147483647 and
  // overflow the sum below. An empty or all-blank field is refused here as well.
  if (b == e || e - b > 9) return std::nullopt;
  int v = 0;
  // For " 407 " the value goes 4, 40, 407; a sign, a point or a blank between digits gives no
  // code.
  for (size_t i = b; i < e; ++i) {
    if (typed[i] < '0' || typed[i] > '9') return std::nullopt;
    v = v * 10 + (typed[i] - '0');
  }
  return v;
}

// "player_id" of a code-request answer: a positive whole number, or nothing.
std::optional<int> AnsweredPlayerId(const platform::JSONNode& root) {
  bool ok = false;
  // The flag tells a real number from a failed read. Zero and negative ids are refused too, so
  // callers never overwrite PLAYER_ID with one.
  int id = root["player_id"].AsInt(&ok);
  if (!ok || id <= 0) return std::nullopt;
  return id;
}

// A picture entry counts as given unless it is null (or absent); an empty
// "profile_pic" still wins over the Facebook picture.
bool Given(const platform::JSONNode& n) { return !n.IsMissing() && !n.IsNull(); }

// The app's version and its push token, the closing fields of most sign-in forms.
void AddVersionAndToken(platform::Form& form, const GameManager& gm) {
  form.AddField("version_no", gm.VERSION_NO);
  form.AddField("firebase_token", gm.FIREBASE_TOKEN);
}

// Sign-in answers carry the login token, so they stay out of the log.
platform::RequestOptions SecretAnswer() {
  platform::RequestOptions o;
  o.secret = true;
  return o;
}

// Hides the sign-in overlay however the request task ends: after its answer
// was handled, or when the task is ended before the answer arrives.
struct OverlayOff {
  ObjRef panel;
  ~OverlayOff() {
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
  }
};

}  // namespace

AuthenticationManager::AuthenticationManager()
    : register_url("signup"),
      registerGuest_url("guest_signup"),
      otp_url("login_with_otp"),
      guest_url("guest_login"),
      fb_loginUrl("facebook_login"),
      logout_url("logout") {}

std::string AuthenticationManager::MainUrl(const std::string& endpoint) const {
  return screen::MainAddress(endpoint);
}

// ------------------------------------------------------------------ lifecycle

void AuthenticationManager::Awake() {
  // Invoke and InvokeRepeating find their targets by these strings, so the names must match and be
  // registered before either is called; Start relies on that for RefreshAd.
  RegisterMethod("DelayStart", [this] { DelayStart(); });
  RegisterMethod("RefreshAd", [this] { RefreshAd(); });

  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  // The saved stores decide, not GameManager: this runs whatever the wake order.
  if (SavedSession::SignedIn()) {
    // The blank screen covers the 0.2 s until DelayStart shows the tabs and hides it again.
    Show(BlankScreen);
    Invoke("DelayStart", 0.2f);
  } else {
    Show(RegisterPanel);
  }
  ActivateFacebook();
}

void AuthenticationManager::Start() {
  engine::Application::SetTargetFrameRate(60);
  // The first refresh comes after 10 s and the next ones 70 s apart: at 10, 80, 150 s.
  InvokeRepeating("RefreshAd", 10.f, 70.f);
}

void AuthenticationManager::OnApplicationPause(bool paused) {
  if (!paused) ActivateFacebook();
}

// Reports the app as active, on waking and on a return to the foreground. Before the SDK is ready
// the report is left to InitFacebook, which makes it once Init succeeds; after a failed Init
// nothing is shown and the next return tries again.
void AuthenticationManager::ActivateFacebook() {
  platform::FacebookSdk* fb = platform::FacebookSdk::Get();
  if (fb->IsInitialized()) {
    fb->ActivateApp();
  } else {
    StartTask(InitFacebook());
  }
}

engine::Task AuthenticationManager::InitFacebook() {
  bool ready = co_await platform::FacebookSdk::Get()->Init();
  if (ready) platform::FacebookSdk::Get()->ActivateApp();
}

void AuthenticationManager::DelayStart() {
  Show(TabHandler);
  // While the flag stays set, another pass through here, say after the scene is loaded again,
  // skips the reward panel.
  if (GameManager* gm = GameManager::instance; gm && !gm->DAILY_REWARD_SHOWN) {
    gm->DAILY_REWARD_SHOWN = true;
    Show(DailyRewardPanel);
  }
  Hide(BlankScreen);
}

void AuthenticationManager::RefreshAd() { platform::Ads::GreedyGame()->Call("StartEventRefresh"); }

// ------------------------------------------------------------------ popups

void AuthenticationManager::ShowErrorPopup(const std::string& text) {
  ENGINE_FAIL_IF_NULL(ErrorPopup);
  if (engine::Text* t = screen::TextAt(ErrorPopup.get(), "Panel/Text")) t->text = text;
  ErrorPopup->SetActive(true);
}

// Unlike ShowErrorPopup, this writes on the code panel itself, where the player can type again.
// Register uses it for unreadable codes and RequestRegister for codes the server did not match.
void AuthenticationManager::ShowOtpMismatch(const std::string& text) {
  ENGINE_FAIL_IF_NULL(OtpPanel);
  engine::GameObject* err = OtpPanel->FindChild("Panel/txt_error");
  ENGINE_FAIL_IF_NULL(err);
  if (auto* t = err->GetComponent<engine::Text>()) t->text = text;
  err->SetActive(true);
}

// Returns true when the request failed and the popup is already up, so callers stop there and do
// not parse the text of a failed request.
bool AuthenticationManager::ShowedTransportError(const platform::WebResult& r) {
  if (r.ok()) return false;
  ShowErrorPopup(r.error);
  return true;
}

void AuthenticationManager::SetLoading(bool on) {
  if (LoadingPanel) LoadingPanel->SetActive(on);
}

// ------------------------------------------------------------------ actions

void AuthenticationManager::AskForCode(const FieldRef& field, const std::string& endpoint, bool guest,
                                       const char* event) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  SessionAnalytics::LogEvent(event);
  // RequestOTP hides this overlay again when it ends, so a return added between here and StartTask
  // would leave it on screen.
  SetLoading(true);
  // Stored before the task starts, because RequestOTP builds its form from this field and
  // RequestResend later reuses the same number. Without an input field the number is empty.
  gm->MOBILE_NO = field ? field->text() : std::string();
  StartTask(RequestOTP(MainUrl(endpoint), guest));
}

void AuthenticationManager::GetOTP() { AskForCode(register_mobNo, register_url, false, "Get OTP"); }

void AuthenticationManager::GetOTPGuest() { AskForCode(register_mobNoGuest, registerGuest_url, true, "Get OTP Guest"); }

void AuthenticationManager::Register() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  std::optional<int> code = ReadCode(inputField_otp ? inputField_otp->text() : std::string());
  if (!code) {
    // Nothing to check: say so on the code panel instead of sending a guess.
    ShowOtpMismatch(kCodeInvalidText);
    return;
  }
  SessionAnalytics::LogEvent("Submit OTP");
  SetLoading(true);
  StartTask(RequestRegister(*code));
}

// Works from the number AskForCode kept and does not read the input field again, so an edit made
// since then has no effect.
void AuthenticationManager::ResendOTP() {
  if (!GameManager::instance) return;
  StartTask(RequestResend());
}

void AuthenticationManager::GuestLogIn() {
  if (!GameManager::instance) return;
  StartTask(RequestGuestLogin());
}

void AuthenticationManager::FBLogin() {
  platform::FacebookSdk* fb = platform::FacebookSdk::Get();
  // Without this, a cancelled dialog could leave an earlier session logged in, and FacebookLogIn
  // would take it for a fresh login.
  if (fb->IsLoggedIn()) fb->LogOut();
  SessionAnalytics::LogEvent("FB Login");
  StartTask(FacebookLogIn());
}

// The dialog has three outcomes: an error text goes to the popup, a missing session or token ends
// quietly, and a token is handed to the game server through RequestFacebookLogin, which also takes
// the loading overlay down.
engine::Task AuthenticationManager::FacebookLogIn() {
  // A tap right after the scene loads can come before Facebook is ready.
  if (!platform::FacebookSdk::Get()->IsInitialized()) co_await platform::FacebookSdk::Get()->Init();
  std::vector<std::string> permissions;
  permissions.emplace_back("public_profile");
  permissions.emplace_back("email");
  platform::FacebookLoginResult result =
      co_await platform::FacebookSdk::Get()->LogInWithReadPermissions(std::move(permissions));
  platform::FacebookSdk* fb = platform::FacebookSdk::Get();
  if (!result.error.empty()) {
    SetLoading(false);
    ShowErrorPopup(result.error);
    co_return;
  }
  const platform::FacebookAccessToken* token = fb->CurrentAccessToken();
  if (!fb->IsLoggedIn() || !token) {  // the player cancelled
    SetLoading(false);
    co_return;
  }
  SetLoading(true);
  co_await RequestFacebookLogin(token->tokenString);
}

void AuthenticationManager::OpenLoginPanel() { Hide(RegisterPanel); }
void AuthenticationManager::OpenRegisterPanel() { Show(RegisterPanel); }

void AuthenticationManager::LogEnterMobileNoEvent() { platform::FacebookSdk::Get()->LogAppEvent("EnterMobileNo"); }

void AuthenticationManager::OpenStore(const std::string& id) {
  // The market scheme is handled by the Android store app, which opens the page of the package
  // named by the id. The GiveRating handlers differ in which id they pass.
  platform::Device::OpenURL("market://details?id=" + id);
}
void AuthenticationManager::GiveRating() { OpenStore(productName); }
void AuthenticationManager::GiveRating2() { OpenStore(packageIdentifier); }
void AuthenticationManager::GiveRating3() { OpenStore(kStorePackage); }

// The order matters: the logout request takes its ids by value before PLAYER_ID is reset below, so
// it still names the player who is leaving. Local data is cleared at once, whether or not the
// server answers.
void AuthenticationManager::LogOut() {
  SessionAnalytics::LogEvent("Logout");
  if (GameManager* gm = GameManager::instance)
    StartTask(PostLogout(MainUrl(logout_url), gm->SELECTED_GAME_ID, gm->PLAYER_ID, gm->VERSION_NO));
  if (platform::FacebookSdk* fb = platform::FacebookSdk::Get(); fb->IsLoggedIn()) fb->LogOut();
  // Clears the whole plain store, not just the session keys, so a setting kept there is lost as
  // well.
  platform::PlayerPrefs::DeleteAll();
  platform::SecureStore::DeleteAll();  // the login and push tokens
  if (GameManager* gm = GameManager::instance) {
    gm->PLAYER_ID = -1;
    gm->LOGIN_TOKEN.clear();
  }
}

// ------------------------------------------------------------------ answers

User AuthenticationManager::ProcessJson(const std::string& text) {
  User user;
  platform::JSONNode root = platform::JSON::Parse(text);
  user.error = root["error"].Value();
  const std::string status = root["status"].Value();
  if (status == "not_match") {
    user.status = 0;
    return user;
  }
  if (status != "success") {
    user.status = -1;
    return user;
  }

  // Check the row before writing anything, so a malformed answer leaves no
  // half of a session behind.
  platform::JSONNode rows = root["row"];
  platform::JSONNode row = rows[0];
  bool idOk = false, clanOk = true;
  // If the row is not an object inside an array, the id is not read, idOk stays false and the
  // check below refuses the answer.
  int id = rows.IsArray() && row.IsObject() ? row["id"].AsInt(&idOk) : 0;
  int clan = 0;
  // Having no clan is valid: a missing or null clan_id keeps 0 and passes, while one that does not
  // read as a number rejects the whole answer. An id of 12 with a null clan_id gives player 12,
  // clan 0.
  if (platform::JSONNode c = row["clan_id"]; !c.IsMissing() && !c.IsNull()) clan = c.AsInt(&clanOk);
  if (!idOk || id <= 0 || !clanOk) {
    user.status = -1;
    user.error = kBadAnswerText;
    return user;
  }

  user.status = 1;
  user.is_new = row["is_new"].AsInt();
  if (GameManager* gm = GameManager::instance) gm->IS_TUTORIAL = user.is_new;
  platform::PlayerPrefs::SetInt("is_tutorial", user.is_new);
  user.user_id = id;
  user.clan_id = clan;
  user.name = row["name"].Value();
  // At most one of the two pictures is filled. With an empty "profile_pic" and a given
  // "fb_pic_url", the first branch runs and the Facebook address is not read.
  if (Given(row["profile_pic"])) {
    user.pic_url = row["profile_pic"].Value();
  } else if (Given(row["fb_pic_url"])) {
    user.FBpic_url = row["fb_pic_url"].Value();
  }
  user.user_loginToken = row["login_token"].Value();
  user.ref_code = row["ref_code"].Value();
  SessionAnalytics::LogEvent("UserInfo", {{"user_id", std::to_string(user.user_id)}});
  return user;
}

// Makes an accepted answer the current session: memory first, then the saved stores, then the
// panels. Call it with status 1, since ProcessJson fills the ids for that status alone.
void AuthenticationManager::ProceedToGame(const User& user) {
  ClearField(register_email);
  ClearField(register_mobNo);
  ClearField(register_passwd);
  SetLoading(false);

  if (GameManager* gm = GameManager::instance) {
    gm->PLAYER_ID = user.user_id;
    gm->CLAN_ID = user.clan_id;
    gm->PLAYER_NAME = user.name;
    // Both pictures come from this answer, so a second account signed in
    // during the same run never shows the first one's picture.
    gm->PLAYER_PIC_URL = user.pic_url;
    gm->PLAYER_FB_URL = user.FBpic_url;
    gm->LOGIN_TOKEN = user.user_loginToken;
    gm->REF_CODE = user.ref_code;

    using platform::PlayerPrefs;
    // These copies outlive the run and are written from the fields just set, so memory and store
    // agree. A new session field that must survive a restart needs a line in both groups.
    PlayerPrefs::SetInt("player_id", gm->PLAYER_ID);
    PlayerPrefs::SetInt("clan_id", gm->CLAN_ID);
    PlayerPrefs::SetString("player_name", gm->PLAYER_NAME);
    PlayerPrefs::SetString("fbPic_url", gm->PLAYER_FB_URL);
    PlayerPrefs::SetString("pic_url", gm->PLAYER_PIC_URL);
    platform::SecureStore::Set(SavedSession::kLoginToken, gm->LOGIN_TOKEN);
    PlayerPrefs::DeleteKey(SavedSession::kLoginToken);  // never in the plain store
    PlayerPrefs::SetString("ref_code", gm->REF_CODE);
  }

  Show(TabHandler);
  Hide(RegisterPanel);
  Hide(RegisterPanelGuest);
  Show(DailyRewardPanel);
  if (user.is_new == 1) Show(BonusCash_popUp);
  SessionAnalytics::LogEvent("Login");
}

// ------------------------------------------------------------------ requests

engine::Task AuthenticationManager::RequestOTP(std::string url, bool guest) {
  OverlayOff overlay{LoadingPanel};
  GameManager* gm = GameManager::instance;
  platform::Form form;
  // The guest form carries the PLAYER_ID held now; the id in the answer replaces it below.
  if (guest) form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("mobile", gm->MOBILE_NO);
  AddVersionAndToken(form, *gm);

  platform::WebResult r = co_await platform::Web().Post(url, std::move(form));
  // The earlier pointer may be stale after the wait, so it is read again; without a GameManager
  // the answer is dropped.
  gm = GameManager::instance;
  if (!gm) co_return;
  if (ShowedTransportError(r)) co_return;
  platform::JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() != "success") {
    if (errorHandler) errorHandler->HandleError(r.text);
    co_return;
  }
  std::optional<int> id = AnsweredPlayerId(root);
  if (!id) {
    ShowErrorPopup(kBadAnswerText);
    co_return;
  }
  // RequestRegister sends this id together with the typed code, so it has to be stored before the
  // code panel opens.
  gm->PLAYER_ID = *id;
  Show(OtpPanel);
  if (guest && userProfile) userProfile->SendMessage("ShowProfile");
}

// Second step of the phone sign-in: sends the typed code with the PLAYER_ID from the code request.
// An accepted code closes the panel and enters the game, a mismatch leaves the panel open for
// another try, and other failures go to the popup.
engine::Task AuthenticationManager::RequestRegister(int otp) {
  OverlayOff overlay{LoadingPanel};
  GameManager* gm = GameManager::instance;
  platform::Form form;
  form.AddField("otp", otp);
  form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("version_no", gm->VERSION_NO);
  form.AddField("high_score", std::string(kFixedToken));

  platform::WebResult r = co_await platform::Web().Post(MainUrl(otp_url), std::move(form), SecretAnswer());
  if (!GameManager::instance) co_return;
  if (ShowedTransportError(r)) co_return;
  User user = ProcessJson(r.text);
  if (user.status == 1) {
    Hide(OtpPanel);
    ProceedToGame(user);
  } else if (user.status == 0) {
    ShowOtpMismatch(kCodeMismatchText);
  } else {
    ShowErrorPopup(user.error);
  }
}

// Repeats the code request with the kept number. The code panel is left as it is: a good answer
// just refreshes the PLAYER_ID that the next RequestRegister sends, and failures go to the popup.
engine::Task AuthenticationManager::RequestResend() {
  GameManager* gm = GameManager::instance;
  platform::Form form;
  form.AddField("mobile", gm->MOBILE_NO);
  AddVersionAndToken(form, *gm);

  platform::WebResult r = co_await platform::Web().Post(MainUrl(register_url), std::move(form));
  gm = GameManager::instance;
  if (!gm) co_return;
  if (ShowedTransportError(r)) co_return;
  platform::JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() != "success") {
    ShowErrorPopup(root["error"].Value());
    co_return;
  }
  if (std::optional<int> id = AnsweredPlayerId(root)) {
    gm->PLAYER_ID = *id;
  } else {
    ShowErrorPopup(kBadAnswerText);
  }
}

engine::Task AuthenticationManager::RequestGuestLogin() {
  OverlayOff overlay{LoadingPanel};
  GameManager* gm = GameManager::instance;
  platform::Form form;
  AddVersionAndToken(form, *gm);

  platform::WebResult r = co_await platform::Web().Post(MainUrl(guest_url), std::move(form), SecretAnswer());
  if (!GameManager::instance) co_return;
  if (ShowedTransportError(r)) co_return;
  User user = ProcessJson(r.text);
  // ProcessJson gives -1 both for an unusable row and for a refusal, so the raw status is read
  // once more to tell them apart: "success" shows the bad-answer text, other statuses go to
  // errorHandler with the full answer.
  if (user.status == 1) {
    ProceedToGame(user);
  } else if (user.status == 0) {
    // a guest sign-in the server did not match: nothing but the overlay
  } else if (platform::JSON::Parse(r.text)["status"].Value() == "success") {
    ShowErrorPopup(user.error);  // a "success" without a usable row
  } else if (errorHandler) {
    errorHandler->HandleError(r.text);
  }
}

engine::Task AuthenticationManager::RequestFacebookLogin(std::string accessToken) {
  OverlayOff overlay{LoadingPanel};
  GameManager* gm = GameManager::instance;
  platform::Form form;
  form.AddField("accessToken", std::move(accessToken));
  AddVersionAndToken(form, *gm);

  platform::WebResult r = co_await platform::Web().Post(MainUrl(fb_loginUrl), std::move(form), SecretAnswer());
  if (!GameManager::instance) co_return;
  if (ShowedTransportError(r)) co_return;
  platform::JSONNode root = platform::JSON::Parse(r.text);
  // ProcessJson copies the error text but does not judge by it, so a "success" with both an error
  // and a good row would come back as status 1 and sign the player in.
  if (root["status"].Value() == "success" && !root["error"].Value().empty()) {
    // Not accepted; checked before reading the answer so nothing of it is kept.
    if (errorHandler) errorHandler->HandleError(r.text);
    platform::FacebookSdk::Get()->LogOut();
    co_return;
  }
  User user = ProcessJson(r.text);
  // A "not_match" has no branch of its own here: its status 0 falls through to errorHandler.
  if (user.status == 1) {
    ProceedToGame(user);
  } else if (root["status"].Value() == "success") {
    ShowErrorPopup(user.error);
    // Logged out again so that no Facebook session stays open beside a sign-in that was not
    // completed.
    platform::FacebookSdk::Get()->LogOut();
  } else if (errorHandler) {
    errorHandler->HandleError(r.text);
  }
}

// Takes copies instead of reading GameManager, because LogOut resets those fields while this
// request is still on its way.
engine::Task AuthenticationManager::PostLogout(std::string url, int gameId, int playerId, int version) {
  platform::Form form;
  form.AddField("game_id", gameId);
  form.AddField("player_id", playerId);
  form.AddField("version_no", version);
  // Sent and forgotten: the answer is not read.
  co_await platform::Web().Post(std::move(url), std::move(form));
}

}  // namespace arena
