#pragma once
// The leaderboard panel of the lobby: one contest's head (game, pool, fee,
// winners, entries, league, lives, live or finished, time left) and its
// ranked rows with the player's own row tinted and scrolled into view; in a
// team contest the team board, and from a team row the members' board. From
// a row the player opens another player's profile or, in contests that add
// up scores, that player's list of scores.
//
// The contest id comes from the panel's hidden "txt_contestId", written by
// the opener before the panel is shown; showing the panel always reloads.
#include <string>

#include "client/core/PictureDownload.h"
#include "client/results/LeaderBoardData.h"
#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "platform/http/Form.h"
#include "platform/image/PictureCache.h"

namespace engine {
class RecycledList;
}

namespace arena {

class Contest;
class ErrorHandler;
class FacebookAdsManager;
class MainTabHandler;
class MintegralAdsManager;

class GetLeaderboard : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  LeaderBoardData ldData;
  ClanLeaderBoardData clan_ldData;
  ClanPlayerLeaderboardData clan_playerData;
  std::string leaderbrd_url = "get_contest_leaderboard";
  std::string clanLeaderbrd_url = "get_clan_leaderboard";
  std::string clanPlayerLeaderbrd_url = "get_clanPlayers_leaderboard";
  platform::Form form;
  int contestId = 0;
  bool zebraCount = false;
  std::string placementId;

  // Scene references.
  ObjRef content;            // the rows' container under the scroll view
  engine::Ref<engine::ScrollRect> scrollView;
  ObjRef loading_screen;
  ObjRef bottom_panel;       // "Bottom": play again, time left, lives
  ObjRef winners_panel;
  ObjRef rowTemplate1, rowTemplate2;              // contest rows
  ObjRef clanRowTemplate1, clanRowTemplate2;      // team rows
  ObjRef memberRowTemplate1, memberRowTemplate2;  // member rows
  ObjRef profile_panel;      // another player's profile ("txt_playerId")
  ObjRef accumulated_panel;  // the accumulated score list ("txt_playerId", "txt_contestId")
  ObjRef clanPlayer_panel;   // the members' board
  ObjRef clanPlayer_content;
  engine::Ref<engine::Text> txt_clanName;
  engine::Ref<engine::Image> img_clanLogo;
  engine::Ref<engine::Text> txt_ownMoney, txt_ownCoins;
  engine::Ref<Contest> contest;
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<FacebookAdsManager> fbAdManager;
  engine::Ref<MintegralAdsManager> mintAds;

  void ShowLeaderboard();
  LeaderBoardData ProcessJson(const std::string& body);
  void DisplayData(const LeaderBoardData& d);
  ClanLeaderBoardData ProcessClanJson(const std::string& body);
  void DisplayDataClan(const ClanLeaderBoardData& d);
  ClanPlayerLeaderboardData ProcessJson2(const std::string& body);
  void DisplayClanPlayerData(const ClanPlayerLeaderboardData& d, const std::string& clanName, int logoId);
  void ScrollingList(engine::GameObject* row);

  void BackButton();
  void CloseUserProfile();
  void CloseClanPlayerLeaderboard();
  void CloseUserAccumulatedScoreList();
  void OpenUserProfile(const std::string& playerId);
  void OpenUserAccumulatedScoreList(const std::string& playerId);
  void ShowWinners();
  void OpenClanPlayerLeaderboard(const std::string& clanIdText);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Task RequestLeaderboard();
  engine::Task RequestClanPlayerLeaderboard(int contest, int clanId, int clanMoney, std::string clanName, int logoId);
  engine::Task ShowAdWhenReady();

  // Shared by both boards' heads.
  void ShowGame(int gameId);
  void ShowLivesAndTime(int lives, int maxLives, platform::TimeSpan left, int cancelled);
  engine::GameObject* NextRow(const ObjRef& first, const ObjRef& second, engine::GameObject* parent);
  // The boards' rows, recycled: zebra templates, the player's own row tinted.
  enum BoardRow { kPlayerRow, kPlayerRowB, kOwnPlayerRow, kOwnPlayerRowB, kTeamRow, kTeamRowB, kOwnTeamRow,
                  kOwnTeamRowB };
  engine::RecycledList* Rows();
  int AddBoardRow(BoardRow kind, bool own, int i);
  void BindPlayer(engine::GameObject* row, int i, bool own);
  void BindTeam(engine::GameObject* row, int i, bool own);
  void ScrollToItem(int item);
  void ShowPicture(engine::GameObject* row, const std::string& profilePic, const std::string& fbPic);
  void ClearRows(engine::GameObject* parent);
  void Close(const ObjRef& panel);

  // The rows' pictures, decoded at the avatar's size: a board of 50 large
  // pictures keeps well under 100 MB, and one shown again is not fetched again.
  platform::PictureCache pictures_{16u << 20};
  engine::Ref<engine::RecycledList> rows_;
  // The picture each row object is fetching, so a row bound to another
  // player stops the fetch of the last one's picture.
  RowPictures rowPictures_;
};

}  // namespace arena
