/*
 * Posts for the player's money and, on success, stores the coin count in the GameManager and
 * writes both texts. GetUserMoney starts the task and does not wait for the answer;
 * AsBalanceRefresh wraps it as a callback for other screens.
 */
#include "client/wallet/WalletMoneyRefresh.h"

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

void WalletMoneyRefresh::GetUserMoney(engine::Text* cash, engine::Text* coins) {
  StartTask(RequestUserMoney(cash, coins));
}

BalanceRefresh WalletMoneyRefresh::AsBalanceRefresh() {
  engine::Ref<WalletMoneyRefresh> self(this);
  return [self](engine::Text* cash, engine::Text* coins) {
    if (self) self->GetUserMoney(cash, coins);
  };
}

// The texts are taken as Refs because the task waits for the server; each is tested again before
// it is written.
engine::Task WalletMoneyRefresh::RequestUserMoney(engine::Ref<engine::Text> cash, engine::Ref<engine::Text> coins) {
  platform::WebResult r = co_await platform::Web().Post(wallet::MainAddress(getUserMoney_url), wallet::SessionForm());
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  platform::JSONNode root = platform::JSON::Parse(r.text);
  // A refused request leaves the old figures in place and shows no popup.
  if (root["status"].Value() != "success") co_return;
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  const std::string figure = wallet::CashFigure(root, gm->IS_STORE_BUILD);
  gm->PLAYER_COIN = root["coins"].AsInt();
  if (cash) cash->text = std::string(wallet::kCashGlyph) + figure;
  if (coins) coins->text = std::string(wallet::kLobbyCoinGlyph) + platform::Fmt::Int(gm->PLAYER_COIN);
}

}  // namespace arena
