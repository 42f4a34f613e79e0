#pragma once
// The wallet screens of "LoginScene": deposit ("deposit_panel"), withdrawal
// ("withdraw_panel"), the daily-reward panel ("DailyRewardPanel") with the
// prize wheel ("SpinWheel"), the invite and redeem-code panels
// ("inviteFriend_panel", "redeemCode_panel") and the rating popup
// ("rating_panel"), all hidden until something opens them.
//
// Usage from the "LoginScene" builder, once the lobby and the error handler exist:
//   arena::WalletPanelsDeps deps;
//   deps.canvas = root;                 // popups go here, above the lobby
//   deps.lobby = lobby;                 // the "TabHandler" object; screens go here
//   deps.errorHandler = eh;
//   deps.tabHandler = tabs;
//   deps.getUserMoney = ...;            // the join controller's balance refresh
//   arena::WalletPanels wallet = arena::BuildWalletPanels(deps);
//   signIn.auth->DailyRewardPanel = wallet.dailyRewardPanel;   // replaces the stand-in
//   // the profile: withdraw_panel = wallet.withdrawPanel, inviteFriend_panel =
//   // wallet.inviteFriendPanel, redeemCode_panel = wallet.redeemCodePanel; its
//   // deposit button shows wallet.depositPanel.
//
// Opening a screen is showing its object: the screens register themselves in
// the BackStack where their behaviour says so.
#include "client/wallet/WalletCommon.h"
#include "engine/Object.h"

namespace arena {

class ErrorHandler;
class FacebookAdsManager;
class MainTabHandler;
class MintegralAdsManager;
class PaytmHandler;
class WithdrawMoney;
class DailyRewards;
class SpinWheel;
class NativeShareScript;
class InviteFriend;
class RatingPopup;

struct WalletPanelsDeps {
  engine::GameObject* canvas = nullptr;  // the lobby canvas (popups, always-active helpers)
  engine::GameObject* lobby = nullptr;   // parent of the screens; the canvas when null
  ErrorHandler* errorHandler = nullptr;
  MainTabHandler* tabHandler = nullptr;
  // The profile screen, whose own Back handling covers the invite panel while
  // it is shown; found as "profile_panel" under the lobby when null.
  engine::GameObject* profilePanel = nullptr;
  // The lobby's balance refresh (Contest::GetUserMoney); the screens call it
  // after a change. Empty, they refresh nothing.
  BalanceRefresh getUserMoney;
  // The scene's ad managers, the fallbacks of the withdrawal screen's interstitial poll.
  FacebookAdsManager* fbAdManager = nullptr;
  MintegralAdsManager* mintAds = nullptr;
};

struct WalletPanels {
  engine::GameObject* depositPanel = nullptr;  // "deposit_panel"
  PaytmHandler* paytm = nullptr;
  engine::GameObject* cashAddedSuccessful = nullptr;
  engine::GameObject* withdrawPanel = nullptr;  // "withdraw_panel": "txt_withdrawType", "Panel"/"Amount"
  WithdrawMoney* withdraw = nullptr;
  engine::GameObject* dailyRewardPanel = nullptr;  // "DailyRewardPanel"
  DailyRewards* dailyRewards = nullptr;
  engine::GameObject* spinWheelObject = nullptr;  // "SpinWheel"
  SpinWheel* spinWheel = nullptr;
  engine::GameObject* inviteFriendPanel = nullptr;  // "inviteFriend_panel": "Panel"/"text"
  engine::GameObject* redeemCodePanel = nullptr;    // "redeemCode_panel": "Panel"/"txt_description"
  NativeShareScript* inviteShare = nullptr;
  NativeShareScript* redeemShare = nullptr;
  InviteFriend* inviteFriend = nullptr;
  engine::GameObject* ratingPanel = nullptr;  // "rating_panel"
  RatingPopup* rating = nullptr;
};

WalletPanels BuildWalletPanels(const WalletPanelsDeps& deps);

}  // namespace arena
