#pragma once
// The account screens of "LoginScene": the profile tab's content (the
// `UserProfile` screen two levels below "profile_panel") with its change-name
// panel ("changeName_panel"), verification popup ("completeKYC_popUp"), more
// panel ("more_panel") and identity-verification form ("kyc_panel"), and the
// other player's profile popup ("userProfile_popUp").
//
// Usage from the "LoginScene" builder, after the lobby, the error handler, the
// sign-in panels and the wallet screens exist:
//   arena::AccountPanelsDeps deps;
//   deps.canvas = root;                       // everything else is found under it by name when left null
//   deps.errorHandler = eh;
//   deps.tabHandler = tabs;
//   deps.withdrawPanel = wallet.withdrawPanel;          // "withdraw_panel"
//   deps.inviteFriendPanel = wallet.inviteFriendPanel;  // "inviteFriend_panel"
//   deps.redeemCodePanel = wallet.redeemCodePanel;      // "redeemCode_panel"
//   deps.depositPanel = wallet.depositPanel;            // "deposit_panel"
//   arena::AccountPanels account = arena::BuildAccountPanels(deps);
//   // leaderboard rows open account.otherProfilePopup (write "txt_playerId" first).
//
// The builder also points the sign-in manager's `userProfile` at the screen's
// object (its "ShowProfile" message), and quiets the placeholder screen that
// "profile_panel" carried: the profile screen registers the panel itself.
#include "engine/Object.h"

namespace arena {

class AuthenticationManager;
class ErrorHandler;
class KYCHandler;
class MainTabHandler;
class ShowUserProfile;
class UserProfile;

struct AccountPanelsDeps {
  engine::GameObject* canvas = nullptr;        // the lobby canvas ("Canvas")
  engine::GameObject* lobby = nullptr;         // "TabHandler": parent of the other player's popup
  engine::GameObject* profilePanel = nullptr;  // "profile_panel", the profile tab's panel
  ErrorHandler* errorHandler = nullptr;        // on "ErrorHandler"
  MainTabHandler* tabHandler = nullptr;        // on "TabHandler"
  AuthenticationManager* auth = nullptr;       // on "AuthenticationManager"; optional
  // The wallet's screens the profile hands over to; optional (found by name).
  engine::GameObject* withdrawPanel = nullptr;
  engine::GameObject* inviteFriendPanel = nullptr;
  engine::GameObject* redeemCodePanel = nullptr;
  engine::GameObject* depositPanel = nullptr;
  // The blocks of the store build ("WexleyMoney", "Winnings", "Coins") or of
  // the other build ("Deposited", "Winnings", "SuperWinnings", "Bonus", "Coins").
  bool storeBuild = true;
};

struct AccountPanels {
  engine::GameObject* userProfileObject = nullptr;  // "profile_panel"/"ProfileContent"/"UserProfile"
  UserProfile* userProfile = nullptr;
  engine::GameObject* changeNamePanel = nullptr;
  engine::GameObject* completeKYCPopUp = nullptr;
  engine::GameObject* morePanel = nullptr;
  engine::GameObject* kycPanel = nullptr;
  KYCHandler* kyc = nullptr;
  engine::GameObject* otherProfilePopup = nullptr;  // "userProfile_popUp"
  ShowUserProfile* otherProfile = nullptr;
};

// Builds nothing (and returns empty) without a canvas or a profile panel.
AccountPanels BuildAccountPanels(const AccountPanelsDeps& deps);

}  // namespace arena
