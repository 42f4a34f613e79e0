#pragma once
// The confirm page: shown by an entry operation of the join controller, it
// asks for the contest's prize chart ("send_money_chart") and shows the chart
// rows, the four rules, how the fee splits between bonus and wallet, the
// prize total, the time left, the players joined and the one confirm button
// that fits the fee (cash, coins, free, or a rewarded ad). Its buttons hand
// over to `Contest`; the page itself never joins.
#include <functional>
#include <optional>
#include <string>

#include "client/lobby/PrizeListData.h"
#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Form.h"
#include "platform/time/DateTime.h"

namespace arena {

class Contest;
class ErrorHandler;
class FacebookAdsManager;
class MainTabHandler;
class MintegralAdsManager;

// One active team contest of the player's team, as the Team tab lists it.
struct TeamTabContest {
  platform::DateTime end_time, current_time;
  int entry_fee = 0;
  int max_lives = 0;  // 0 = unlimited
  int total_winnings = 0;
  int joined_clans = 0, max_clans = 0;
  int type_id = 0, game_id = 0;
  std::string game_name;
};

class ConfirmEnterContest : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  std::string getPrizeList_url = "send_money_chart";
  platform::Form form;

  engine::Ref<engine::Text> txt_contestId;
  engine::Ref<engine::Text> txt_ownMoney, txt_ownCoins;
  ObjRef loadingScreen;
  ObjRef scrollRect;  // parent of the chart rows
  ObjRef rowTemplate;  // children "txt_cash", "txt_rank"
  PrizeListData prizeList_data;
  engine::Ref<Contest> contest;
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<FacebookAdsManager> fbAdManager;
  engine::Ref<MintegralAdsManager> mintAds;
  std::string placementId;

  // The Team tab's active team contests (its ClanData record), by contest id;
  // set by the Team tab. Unset, a Team-tab entry finds none.
  std::function<std::optional<TeamTabContest>(int contestId)> teamTabContest;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void BackButton();
  void ShowRewardedVideoAd();

  void ShowEnterTheContestData(int contestId);
  void ShowEnterTheContestDataTeam(int contestId);
  void ShowEnterTheContestDataTeam2(int contestId);
  engine::Task RequestContestPrizeList(int contestTypeId, int contestId);
  PrizeListData ProcessJson(const std::string& body);
  void DisplayData(const PrizeListData& data, int contestId);
  void DisplayPlayerExtraData(const PrizeListData& data, int contestId);
  void DisplayClanExtraData(const PrizeListData& data, int contestId);

  static constexpr const char* kDeductAccount = " will be deducted from your Account";
  static constexpr const char* kDeductBonus = " will be deducted from bonus";
  static constexpr const char* kDeductWallet = " will be deducted from your wallet";
  static constexpr const char* kPlayersJoined = "PLAYERS JOINED :   ";

 private:
  engine::GameObject* Child(std::string_view path) const;
  engine::Text* TextAt(std::string_view path) const;
  void SetText(std::string_view path, const std::string& text);
  void SetShown(std::string_view path, bool on);
  void SetConfirmLabel(std::string_view button, const std::string& label);
  void ShowLivesCell(int maxLives);
  // The two fee lines: the whole fee, or the part bonus money pays and the rest.
  void ShowFeeLines(bool coins, int fee, int maxBonus);
};

}  // namespace arena
