#pragma once
// Facebook app events of the sign-in steps and friend invitations, each
// handler bound to its element. These have no gate: they always go.
#include <string>

#include "engine/Engine.h"

namespace arena {

class FBEvents : public engine::Component {
 public:
  void LogEnterMobileNoEvent();
  void LogConfirmMobileNoButtonEvent();
  void LogConfirmOtpEvent();
  void LogFTUERecieveCoinEvent();
  void LogGuestLogIn();
  void InviteFriendBanner();
  void InviteFriendPopUp();

  // A Facebook app event with its name alone.
  static void LogAppEvent(const std::string& name);
};

}  // namespace arena
