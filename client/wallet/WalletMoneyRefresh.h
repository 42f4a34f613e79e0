#pragma once
// The balance refresh of the wallet screens while the lobby's join controller
// does not provide one: "send_player_money" on an object that stays active
// for the whole stay in the lobby scene, so a refresh goes on when the screen
// that asked is hidden. Writes the cash and coin texts it is given.
//
//   BalanceRefresh r = refresher->AsBalanceRefresh();
//   r(txt_ownMoney, txt_ownCoins);
#include "client/wallet/WalletCommon.h"
#include "engine/Task.h"

namespace arena {

class ErrorHandler;

class WalletMoneyRefresh : public engine::Component {
 public:
  std::string getUserMoney_url = "send_player_money";
  engine::Ref<ErrorHandler> errorHandler;

  void GetUserMoney(engine::Text* cash, engine::Text* coins);
  engine::Task RequestUserMoney(engine::Ref<engine::Text> cash, engine::Ref<engine::Text> coins);
  BalanceRefresh AsBalanceRefresh();
};

}  // namespace arena
