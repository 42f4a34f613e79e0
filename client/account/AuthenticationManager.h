#pragma once
// The sign-in manager of "LoginScene": on each load it turns the screen to
// portrait and either resumes the saved session (the lobby 0.2 s later) or
// shows the registration panel. It signs a player in by mobile number and a
// one-time code, as a guest or through Facebook Login, lets a guest attach a
// number, stores the identity (ProceedToGame) and signs out.
//
// Scene buttons call the actions (GetOTP, Register, GuestLogIn, ...); the
// scene builder sets the references. Its request tasks belong to its own
// object, which stays active for the whole scene.
#include <string>

#include "client/account/User.h"
#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/ui/InputField.h"

namespace platform {
struct WebResult;
}

namespace platform {
struct WebResult;
}  // namespace platform

namespace arena {

class ErrorHandler;

class AuthenticationManager : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using FieldRef = engine::Ref<engine::InputField>;

  AuthenticationManager();
  AuthenticationManager(const AuthenticationManager&) = default;

  // --- scene references
  ObjRef RegisterPanel;
  ObjRef RegisterPanelGuest;
  ObjRef OtpPanel;  // child "Panel"/"txt_error" shows a code mismatch
  ObjRef LoadingPanel;
  ObjRef ErrorPopup;  // child "Panel"/"Text" takes the message
  ObjRef TabHandler;
  ObjRef BlankScreen;
  ObjRef DailyRewardPanel;
  ObjRef BonusCash_popUp;
  FieldRef register_mobNo, register_mobNoGuest, inputField_otp;
  FieldRef register_email, register_passwd;
  engine::Ref<ErrorHandler> errorHandler;
  ObjRef userProfile;  // the profile screen; receives "ShowProfile"

  // Store pages of the rating links (scene settings).
  std::string productName = "QuorvaneArena";
  std::string packageIdentifier = "com.quorvane.arena";
  static constexpr const char* kStorePackage = "com.quorvane.qv_store";

  // --- endpoints, relative to GameManager::main_host
  std::string register_url;
  std::string registerGuest_url;
  std::string otp_url;
  std::string guest_url;
  std::string fb_loginUrl;
  std::string logout_url;

  static constexpr const char* kCodeMismatchText = "OTP does not match, please try again.";
  // Shown when the typed code is not a whole number; nothing is sent then.
  static constexpr const char* kCodeInvalidText = "Please enter the OTP you received.";
  // Shown when a "success" answer lacks what a session needs.
  static constexpr const char* kBadAnswerText = "Something went wrong while signing in. Please try again.";

  // --- scene-bound actions
  void GetOTP();
  void GetOTPGuest();
  void Register();
  void ResendOTP();
  void GuestLogIn();
  void FBLogin();
  void LogOut();
  void OpenLoginPanel();
  void OpenRegisterPanel();
  void LogEnterMobileNoEvent();
  void GiveRating();
  void GiveRating2();
  void GiveRating3();

  // --- internal operations
  // A login answer's text to a User. Only a "success" answer whose first row
  // carries a positive whole-number "id" (and a numeric or absent "clan_id")
  // gives status 1; as a side effect that answer's "is_new" becomes the
  // tutorial flag. A malformed "success" gives -1 with kBadAnswerText.
  static User ProcessJson(const std::string& text);
  void ProceedToGame(const User& user);
  void DelayStart();
  void RefreshAd();

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  engine::Task RequestOTP(std::string url, bool guest);
  engine::Task RequestRegister(int otp);
  engine::Task RequestResend();
  engine::Task RequestGuestLogin();
  engine::Task RequestFacebookLogin(std::string accessToken);
  engine::Task PostLogout(std::string url, int gameId, int playerId, int version);
  engine::Task FacebookLogIn();
  engine::Task InitFacebook();

  // Both code requests: the number typed in `field`, posted to `endpoint`.
  void AskForCode(const FieldRef& field, const std::string& endpoint, bool guest, const char* event);
  // Shows the error popup for an answer that never arrived; true when it did not.
  bool ShowedTransportError(const platform::WebResult& r);
  void ShowErrorPopup(const std::string& text);
  void ShowOtpMismatch(const std::string& text);
  void SetLoading(bool on);
  void ActivateFacebook();
  void OpenStore(const std::string& id);
  std::string MainUrl(const std::string& endpoint) const;
};

}  // namespace arena
