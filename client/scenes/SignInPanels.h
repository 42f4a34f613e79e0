#pragma once
// The sign-in panels of "LoginScene": registration (mobile number), guest
// number attach, code entry with its countdown, the sign-in loading overlay,
// error popup, blank cover, welcome popup and the on-screen key pad, with the
// AuthenticationManager that drives them.
//
// Usage from the "LoginScene" builder:
//   arena::SignInRefs signIn;
//   arena::BuildSignInPanels(canvas, signIn);
//   // then, once the lobby objects exist:
//   signIn.auth->TabHandler = tabBarObject;
//   signIn.auth->DailyRewardPanel = dailyRewardPanel;   // optional, see below
//   signIn.auth->errorHandler = errorHandler;
//   signIn.auth->userProfile = profileObject;           // optional
//   errorHandler->auth = signIn.auth;
//   errorHandler->login_panel = signIn.registerPanel;
//   errorHandler->panel_loginGuest = signIn.registerPanelGuest;
//   errorHandler->loading_screenSignUp = signIn.loadingPanel;
//
// The references are plain fields read when the scene wakes, so they may be set
// any time before the builder returns.
#include "engine/Object.h"

namespace arena {

class AuthenticationManager;
class OtpHandler;
class CustomKeyboard;

struct SignInRefs {
  AuthenticationManager* auth = nullptr;  // on the object "AuthenticationManager"
  engine::GameObject* registerPanel = nullptr;       // "RegisterPanel"
  engine::GameObject* registerPanelGuest = nullptr;  // "RegisterPanelGuest"
  engine::GameObject* otpPanel = nullptr;            // "OtpPanel"
  engine::GameObject* loadingPanel = nullptr;        // "LoadingPanelSignIn"
  engine::GameObject* errorPopup = nullptr;          // "ErrorPopupSignIn"
  engine::GameObject* blankScreen = nullptr;         // "BlankScreen"
  engine::GameObject* bonusCashPopUp = nullptr;      // "BonusCash_popUp"
  // A plain stand-in "DailyRewardPanel" until the wallet screens provide the
  // real one; already assigned to auth->DailyRewardPanel (replace both if needed).
  engine::GameObject* dailyRewardPanel = nullptr;
  engine::GameObject* keyboard = nullptr;            // "Keyboard"
  OtpHandler* otpHandler = nullptr;
  CustomKeyboard* customKeyboard = nullptr;
};

// Builds every sign-in object under `canvas` (hidden until the manager shows
// one) and fills `out`.
void BuildSignInPanels(engine::GameObject* canvas, SignInRefs& out);

}  // namespace arena
