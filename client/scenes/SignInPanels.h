#pragma once
// The sign-in panels of "LoginScene": registration (mobile number), guest
// number attach, code entry with its countdown, the sign-in loading overlay,
// error popup, blank cover, welcome popup and the on-screen key pad, with the
// AuthenticationManager that drives them.
//
// Usage from the "LoginScene" builder, after the lobby panels and before the
// error handler's popups (later siblings draw on top: the daily-reward and
// welcome popups must cover the lobby, the error handler's popups everything):
//   arena::SignInRefs signIn;
//   arena::BuildSignInPanels(canvas, signIn);
//   signIn.auth->TabHandler = tabBarObject;
//   signIn.auth->errorHandler = errorHandler;
//   signIn.auth->userProfile = profileObject;  // receives "ShowProfile"
//   errorHandler->signOut = [auth = Ref(signIn.auth)] { if (auth) auth->LogOut(); };
//   errorHandler->login_panel = signIn.registerPanel;
//   errorHandler->panel_loginGuest = signIn.registerPanelGuest;
//   errorHandler->loading_screenSignUp = signIn.loadingPanel;
//
// The object "AuthenticationManager" also carries the key pad controller
// (the push token and the notification channels live with the session
// object, MakeGameManagerObject, so they run once per run). References are
// plain fields read when the scene wakes, so they may be set any time before
// the builder returns.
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
  // "DailyRewardPanel": set it before the call to use the wallet's panel;
  // left null, the builder makes a plain stand-in. Assigned to auth->DailyRewardPanel.
  engine::GameObject* dailyRewardPanel = nullptr;
  engine::GameObject* keyboard = nullptr;            // "Keyboard"
  OtpHandler* otpHandler = nullptr;
  CustomKeyboard* customKeyboard = nullptr;
};

// Builds every sign-in object under `canvas` (hidden until the manager shows
// one) and fills `out`.
void BuildSignInPanels(engine::GameObject* canvas, SignInRefs& out);

}  // namespace arena
