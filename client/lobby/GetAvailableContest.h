#pragma once
// The contest lobby of the selected game: the game's icon and name, the
// balances, and one scrolling list built from "get_active_contests": live
// rows (bot battles) under category headers, the player's joined contests,
// the open contests under category headers with at most two in-list ads, and
// the team contests of the clan address. The super and bonus groups each have
// up to three server sub-tabs. A first-time player sees the free contests
// lifted above a tutorial overlay. The same panel holds the cosmetics
// selector and shop.
#include <memory>
#include <string>
#include <vector>

#include "client/lobby/ContestRecords.h"
#include "engine/Task.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "platform/http/Form.h"

namespace engine {
class RecycledList;
}

namespace arena {

class Contest;
class ErrorHandler;
class FacebookAdsManager;
class MainTabHandler;
class MintegralAdsManager;
class VideoAdsManager;

class GetAvailableContest : public engine::Component {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  // Endpoint names.
  std::string getContest_url = "get_active_contests";
  std::string get_active_contests_url = "get_active_contests";
  std::string buyCosmetic_url = "buy_cosmetics";
  std::string equipeCosmetic_url = "select_cosmetics";

  platform::Form form;
  std::shared_ptr<AvailableContestData> available_contestData;
  std::shared_ptr<LiveContestData> live_contestData;
  bool isAdShown = false;
  int ad_count = 0;
  std::string path_zintra;

  // Scene references.
  engine::Ref<engine::Image> img_logo;
  engine::Ref<engine::Text> txt_gameName;
  ObjRef scrollRect;  // the rows' container
  ObjRef contestRowTemplate, liveRowTemplate, clanRowTemplate, headerTemplate, adTemplate1, adTemplate2;
  ObjRef loading_screen, tutorialPanel1, tutorialPanel2;
  std::vector<ObjRef> tabs;  // the three sub-tab buttons
  engine::Ref<engine::Text> txt_tabDescription;
  ObjRef super_tab, bonus_tab;
  engine::Ref<engine::Text> tab_description;
  std::vector<engine::SpritePtr> small_gameBanners;
  engine::Ref<engine::Text> txt_ownMoney, txt_ownCoins;
  engine::Ref<Contest> contest;
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<FacebookAdsManager> fbAdManager;
  engine::Ref<MintegralAdsManager> mintAds;
  engine::Ref<VideoAdsManager> videoAds;

  // Cosmetics selector and shop.
  ObjRef panel_selectCosmetics;
  engine::Ref<engine::Button> btb_selectCosmetics;
  ObjRef cosmetics_panel, cosmetic_scrollRect, cosmeticThumbTemplate;
  engine::Ref<engine::Text> cosmetic_id, cosmetic_index, cosmetic_name, cosmetic_description;
  ObjRef btn_buy, btn_equipe, confirmCosmeticPopup;
  engine::Ref<engine::Image> img_cosmetic;  // the shown cosmetic's picture
  int cosmetic_cntr = 0;

  // Group ids the list builder takes besides sub-tab numbers.
  static constexpr int kSuperGroup = 10;
  static constexpr int kBonusGroup = 11;

  // --- contests
  void GetContest();
  engine::Task RequestActiveContest();
  std::shared_ptr<AvailableContestData> ProcessJson(const std::string& jsonString);
  void FirstStep();
  void DisplayData(std::shared_ptr<AvailableContestData> cData, std::shared_ptr<LiveContestData> lData, int tab_id);
  void ChangeTab(engine::Text* tab_id);
  void ChangeTab(int tab_id);
  void TabHighlight(int currTabId);
  bool CheckAd();
  void BackButton();
  void OpenCustomAd();
  engine::SpritePtr UploadImage();

  // --- team contests
  void GetClanContest();
  engine::Task RequestClanContest();
  std::shared_ptr<ClanContestData> ProcessJson2(const std::string& jsonString);
  void DisplayData2(std::shared_ptr<ClanContestData> cData);

  // --- cosmetics
  void OpenCosmetics();
  void NextCosmetics();
  void PreviousCosmetics();
  void OpenConfirmCosmeticPopup(engine::Text* cosmeticId);
  void BuyCosmetics(engine::Text* cosmeticId);
  void EquipeCosmetics(engine::Text* cosmeticId);
  void CloseCosmetics();
  void CloseConfirmCosmeticPopup();
  engine::Task RequestBuyCosmetics(int cosmeticId);
  engine::Task RequestEquipeCosmetics(int cosmeticId);
  bool purchaseInFlight() const { return purchaseInFlight_; }

  // The group the list shows first.
  int firstGroup = kBonusGroup;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // "game_id", "player_id", "version_no": the form of both contest lists.
  platform::Form GameForm();
  // The kinds of rows in the list; each is bound from the records shown.
  enum RowKind { kLiveHeader, kContestHeader, kLiveRow, kJoinedRow, kOpenRow, kTutorialRow, kAd1, kAd2,
                 kTeamJoinedRow, kTeamOpenRow };
  // The recycled list on scrollRect, its kinds added on first use.
  engine::RecycledList* Rows();
  void AddItem(RowKind kind, int data);
  void AddLive(const LiveContestData& lData, int i, bool addHeader);
  void AddRow(int i, const AvailableContestData& cData, bool forTuts, bool addHeader, bool showAds);
  void BindLive(engine::GameObject* row, int i);
  void BindJoined(engine::GameObject* row, int i);
  void BindOpen(engine::GameObject* row, int i, bool forTuts);
  void FillContestCells(engine::GameObject* row, const AvailableContestData& c, int i, bool joined);
  void BindTeamRow(engine::GameObject* row, int i, bool joined);
  void AppendTeamRows();
  void ClearTeamRows();
  engine::Task ShowTutorialPanel(int item, int build);
  engine::GameObject* GoToClan() const;
  void RefreshSelector();
  void RebuildShop(const AvailableContestData& d);
  void ShowCosmetic(const AvailableContestData& d, int pos);
  void RefreshShownCosmetic();
  void ShowForSale(const AvailableContestData& d);
  void AfterCosmeticSuccess(bool purchase);

  std::shared_ptr<ClanContestData> clanData_;  // the team answer of this opening
  // The records the list's rows are bound from.
  std::shared_ptr<AvailableContestData> shownContests_;
  std::shared_ptr<LiveContestData> shownLive_;
  engine::Ref<engine::RecycledList> rows_;
  int teamStart_ = -1;  // the first team item, -1 with none
  int build_ = 0;       // counts the list's builds, so a late lift skips a list rebuilt since
  bool purchaseInFlight_ = false;
  bool equipInFlight_ = false;
};

}  // namespace arena
