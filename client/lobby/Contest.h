#pragma once
// The join controller of "LoginScene": the entry operations the lobby rows,
// the confirm page, the lives panel, the Team tab and the ad managers call,
// the "join_contest", "join_bot" and "can_join" requests, the lives panel,
// the balance refresh and the launch of the game scene. It stays active for
// the whole stay in the lobby, so its balance refresh and lives requests
// finish even when the screen that asked is hidden.
//
//   contest->JoinTheContest("12");      // a contest row: the confirm page opens
//   contest->EnterTheContest("");       // its confirm button: joins by the join mode
//   contest->GetUserMoney(cash, coins); // any screen's balance texts
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/MoneyRequestGuard.h"
#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Form.h"
#include "platform/json/JSON.h"

namespace arena {

class ErrorHandler;
class FacebookAdsManager;
class MintegralAdsManager;
class NetworkManagerBot;

// The scene of a game id; empty for an id outside 1 to 8. Game 5 is the
// multiplayer cricket scene when `multiplayer` is set, the bot-battle scene
// when `botBattle` is.
std::string SceneOfGame(int gameId, bool multiplayer, bool botBattle);

class Contest : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using TextRef = engine::Ref<engine::Text>;

  // Relative endpoint names.
  std::string joinContest_url = "join_contest";
  std::string joinBot_url = "join_bot";
  std::string canJoin_url = "can_join";
  std::string getMoreLives_url = "get_more_lives";
  std::string getMoreLivesAd_url = "get_more_lives_ad";
  std::string getUserMoney_url = "send_player_money";

  platform::Form form;  // the last form built

  // Scene references.
  ObjRef confirm_button;             // the confirm page's "BtnConfirm"
  ObjRef panel_confirmEnterContest;  // hidden texts "txt_contestId", "txt_contestTypeId", "txt_isLive"
  ObjRef panel_availableContest;
  ObjRef panel_leaderboard;          // hidden text "txt_contestId"
  ObjRef panel_gameLoader;           // "game_icon", "txt_gameName"
  ObjRef panel_livesNotAvailable;
  ObjRef loadingScreen;              // overlay of the lives purchase
  ObjRef panel_lobby, panel_lobbyBot;
  engine::SpritePtr broken_heart, complete_heart;
  engine::Ref<ErrorHandler> errorHandler;
  TextRef txt_moneyOnLeaderboard, txt_coinOnLeaderboard;
  std::vector<TextRef> all_txtOwnMoney, all_txtOwnCoin;  // equal length
  engine::Ref<NetworkManagerBot> networkManBot;
  engine::Ref<FacebookAdsManager> fbAdManager;
  engine::Ref<MintegralAdsManager> mintAds;

  // Lives left in the joined contest, as the last join or lives answer said.
  int lives = 0;
  // Fee and prize of the last confirm page, for the battle lobbies.
  int entry_fee = 0;
  bool fee_in_coins = false;  // the fee type of that page is "c"
  float total_winnings = 0;

  // Entry operations; the texts are a row's hidden id label.
  void JoinTheContest(const std::string& contestId);
  void JoinTeamContest(const std::string& contestId);
  void JoinTheBotFightMode(const std::string& contestType);
  void JoinTheFightMode(const std::string& contestType);
  void PlayTheContest(const std::string& contestId);
  void ConfirmEnterContest(const std::string& contestId);
  void EnterTheContest(const std::string& unused);
  void EnterNormalContest();
  void RewardAdResponse();
  void ShowLeaderboard(const std::string& contestId);
  void ShowTeamLeaderboard(const std::string& contestId);
  void SelectGame(int gameId);

  // The join task: flow 1 plays a joined contest, flow 2 is an entry
  // confirmed on the confirm page (or by its rewarded ad).
  engine::Task RequestEnterContest(int contestId, int flow);

  // Battles.
  engine::Task RequestEnterContestBot(int contestType);
  void OpenLooby(int contestType);
  engine::Task LoadLevel(std::string scene);
  void GetImage(engine::RawImage* image, const std::string& address);
  engine::Task RequestCanJoin(int contestType);

  // The balance refresh: writes the cash and coin figures into the two texts
  // (and into every text of all_txtOwnMoney / all_txtOwnCoin).
  void GetUserMoney(engine::Text* money, engine::Text* coins);
  // With `check`, the balance check a lost join asked for: answered once the balance is read.
  engine::Task RequestUserMoney(TextRef money, TextRef coins, MoneyRequestGuard::Ticket check = {});

  // The lives panel.
  void OpenLivesPanel(int contestId, const platform::JSONNode& answer);
  void GetMoreLives(const std::string& contestId);
  engine::Task RequestLives(int contestId);
  // The reward of a lives video watched on the lives panel.
  void GetRewardedLives(int contestId);
  engine::Task RequestMoreLives(int contestId);

  // A battle's join or its wait for the scene load is under way; the confirm
  // page's Back leaves the battle flags alone meanwhile.
  bool battleLaunchPending() const { return battleLaunchPending_; }
  // A join is in flight, or one succeeded and its scene is about to load.
  bool joinInFlight() const { return joinInFlight_; }

  // The money and coins of the last balance read, in paise and coins.
  struct Wallet {
    int64_t money = 0, coins = 0;
  };
  // A paid join whose answer was lost, judged by the next balance read.
  struct LostJoin {
    bool battle = false;
    int contestType = 0;
    int64_t fee = 0;  // paise, or coins
    bool coins = false;
    std::optional<Wallet> before;
  };

  // Paid joins that other screens of the scene send (the bot rematch) go
  // through the same guard as the page's: after a lost answer none goes out
  // until the balance was read, and the player is told what it showed.
  // False when no join may go out now (a balance check starts when one is due).
  bool MayJoin();
  MoneyRequestGuard::Ticket BeginJoin() { return joinGuard.TryBegin(); }
  // What a join about to be sent would pay; taken before the send.
  LostJoin PaidJoin(bool battle, int contestType, bool charged) const;
  // What the rematch of the last bot battle would pay, from the balance read
  // before it (see HasBalance).
  LostJoin PaidRematch(int contestType) const;
  // Whether a balance was read since this scene opened: a lost join is judged against it.
  bool HasBalance() const { return lastBalance_.has_value(); }
  // The join's answer was lost: its outcome is judged by a balance read.
  void JoinAnswerLost(MoneyRequestGuard::Ticket ticket, const LostJoin& paid);
  // Whether a lost join of this battle type was found paid: none is sent again.
  bool BattlePaid(int contestType) const { return paidBattleType_ == contestType; }

  static constexpr const char* kLivesAddedText = " Lives added successfully";
  static constexpr const char* kGameUnavailableText = "This game cannot be started right now. Please try again later.";
  // What the balance read after a lost join answer shows the player.
  static constexpr const char* kContestJoinedText =
      "Your entry went through, but the connection dropped before the game could start. Tap PLAY to start it: "
      "the entry fee is not taken again.";
  static constexpr const char* kBattlePaidText =
      "Your battle entry went through and its fee was taken, but the connection dropped before the battle could "
      "start. It is not sent again, so you do not pay twice.";
  static constexpr const char* kJoinNotTakenText =
      "Your entry did not go through and nothing was taken from your balance. You can try again.";
  static constexpr const char* kJoinUnknownText =
      "The connection dropped before the server answered. Your balance is up to date: check it before you try "
      "again.";

 private:
  // The battle flags of the entry in progress (and no challenge).
  void SetEntryKind(bool multiplayer, bool bot);
  void OpenConfirmPage(bool team, const char* mode, const char* idText, const std::string& value);
  void StartDirectJoin(const std::string& contestId, int flow);
  void ShowGameLoader();
  void HideGameLoader();
  engine::GameObject* ConfirmChild(const char* name) const;
  std::string ConfirmText(const char* name) const;
  void SetConfirmText(const char* name, const std::string& text);
  void SetConfirmButtonClickable(bool on);
  void Launch(const std::string& scene);
  void FillLobby(engine::GameObject* lobby, int contestType);
  void ShowLivesAdded(int newLives);
  void WriteBalances(const std::string& cash, const std::string& coins, engine::Text* money, engine::Text* coinText);
  engine::Task CheckBalance();

  // Says what the balance read after a lost join shows.
  void JudgeLostJoin(const Wallet& now);

  bool joinInFlight_ = false;
  bool battleLaunchPending_ = false;
  // Joins charge fees: after a lost answer none goes out until the balance is read.
  MoneyRequestGuard joinGuard;
  std::optional<Wallet> lastBalance_;
  bool entryByAd_ = false;
  std::optional<LostJoin> lostJoin_;
  // A battle type whose lost join was charged: its confirm page sends no other.
  std::optional<int> paidBattleType_;
};

}  // namespace arena
