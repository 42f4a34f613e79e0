/*
 * Forwards fixed event names to the Facebook SDK through LogAppEvent, which drops the event when
 * there is no SDK object; nothing is queued for later.
 */
#include "client/analytics/FBEvents.h"

#include "platform/vendors/Facebook.h"

namespace arena {

void FBEvents::LogAppEvent(const std::string& name) {
  if (auto* fb = platform::FacebookSdk::Get()) fb->LogAppEvent(name);
}

// Facebook counts events by name, so editing one of these strings starts a separate event.
void FBEvents::LogEnterMobileNoEvent() { LogAppEvent("EnterMobileNo"); }
void FBEvents::LogConfirmMobileNoButtonEvent() { LogAppEvent("ConfirmMobileNoButton"); }
void FBEvents::LogConfirmOtpEvent() { LogAppEvent("ConfirmOtp"); }
void FBEvents::LogFTUERecieveCoinEvent() { LogAppEvent("FTUE RecieveCoin"); }
void FBEvents::LogGuestLogIn() { LogAppEvent("Guest LogIn"); }
void FBEvents::InviteFriendBanner() { LogAppEvent("Invite Friend from banner"); }
void FBEvents::InviteFriendPopUp() { LogAppEvent("Invite Friend from popUp"); }

}  // namespace arena
