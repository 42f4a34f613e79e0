/*
 * Fetches the contests of the selected game and turns the answer into one recycled list. Opening
 * the panel runs FirstStep, which starts the contest and team requests; a good contest answer is
 * stored here and in GameManager, then DisplayData rebuilds the list from it. The list holds pairs
 * of a row kind and an index, and the Bind methods look the index up in shownContests_ or
 * shownLive_, so those records and the items must change together. ChangeTab rebuilds from the
 * stored records without a new request. The super or bonus choice is kept inside the records
 * themselves, and build_ tells a delayed tutorial lift whether its list still stands.
 */
#include "client/lobby/GetAvailableContest.h"

#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/VideoAdsManager.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/PictureTable.h"
#include "client/core/SessionAnalytics.h"
#include "client/lobby/Contest.h"
#include "client/lobby/LobbyCells.h"
#include "client/lobby/LobbyCommon.h"
#include "client/lobby/PartnerBannerCache.h"
#include "engine/input/Input.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFactory.h"
#include "platform/files/Files.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

using platform::Fmt;

namespace {

constexpr const char* kSuperText = "All prizes are added to your Super Winnings wallet. Withdraw immediately. No limits.";
constexpr const char* kBonusText =
    "All prizes are added to either your Winnings or Bonus wallet. Withdraw limits applicable.";

// Joined rows are light; their texts turn dark so they stay readable.
void DarkenTexts(engine::GameObject* g) {
  static const engine::Color kDark = engine::Color::Hex("#0E1A2B");
  // A text directly under a button is passed over, so button labels keep their own colour.
  if (auto* t = g->GetComponent<engine::Text>(); t && !g->parent()->GetComponent<engine::Button>()) {
    // Texts in another colour than these two theme colours are left alone. A row that is bound
    // again can go through here repeatedly, because a darkened text no longer matches.
    if (t->color == engine::Style::text() || t->color == engine::Style::textSecondary()) t->color = kDark;
  }
  // The walk goes on below buttons and texts too, so the whole subtree of the row is covered.
  for (auto& child : g->transform().children()) DarkenTexts(child.get());
}

// Puts a row's lives cell back as its template shows it.
void ResetLivesCell(engine::GameObject* row, engine::GameObject* templ) {
  // Without a template there is nothing to copy from, and the cell keeps what it shows.
  if (!templ) return;
  engine::Text* text = lobby::TextAt(row, "LivesRemaining/txt_lives");
  if (const engine::Text* was = lobby::TextAt(templ, "LivesRemaining/txt_lives"); text && was) text->text = was->text;
  engine::GameObject* hearts = row->FindChild("LivesRemaining/Lives");
  engine::GameObject* wereHearts = templ->FindChild("LivesRemaining/Lives");
  if (!hearts || !wereHearts) return;
  auto& kids = hearts->transform().children();
  auto& were = wereHearts->transform().children();
  // Hearts are paired by position and the shorter list ends the loop. activeSelf reads the heart's
  // own flag, so the state of the template's parents does not matter.
  for (size_t k = 0; k < kids.size() && k < were.size(); ++k) lobby::SetActive(kids[k].get(), were[k]->activeSelf());
}

}  // namespace

void GetAvailableContest::OnEnable() {
  // Requested at opening so that a reward ad can be ready by the time DisplayData asks CheckAd.
  if (mintAds) mintAds->LoadRewardAd();
  GameManager* gm = GameManager::instance;
  if (gm && gm->IS_STORE_BUILD) {
    // In a store build the balances stay visible, but the buttons that hold them stop reacting.
    for (engine::Text* t : {txt_ownMoney.get(), txt_ownCoins.get()}) {
      engine::GameObject* holder = t ? t->gameObject()->parent() : nullptr;
      if (auto* b = holder ? holder->GetComponent<engine::Button>() : nullptr) b->interactable = false;
    }
    if (auto* img = lobby::ImageAt(gameObject(), "Panel/VideoPanel/Image"))
      img->sprite = PictureForGame(gm->gameBanners, gm->SELECTED_GAME_ID);
  }
  path_zintra = platform::Files::persistentDataPath() + "/Zintra/league_banner.png";
  isAdShown = false;
  FirstStep();
}

void GetAvailableContest::OnDisable() {
  lobby::SetActive(loading_screen.get(), false);
  // Everything the lobby put on the BackStack leaves with it.
  if (tabHandler) {
    tabHandler->currentVisibleObject.Remove(gameObject());
    if (cosmetics_panel) tabHandler->currentVisibleObject.Remove(cosmetics_panel.get());
    if (confirmCosmeticPopup) tabHandler->currentVisibleObject.Remove(confirmCosmeticPopup.get());
  }
  lobby::SetActive(cosmetics_panel.get(), false);
  lobby::SetActive(confirmCosmeticPopup.get(), false);
  // A flag left set would make BuyCosmetics or EquipeCosmetics return at once at the next opening.
  purchaseInFlight_ = equipInFlight_ = false;
}

void GetAvailableContest::Update() {
  if (engine::Input::backPressed()) BackButton();
}

// Runs at each opening and again after a cosmetic was bought or equipped. It adds the panel to
// currentVisibleObject, so a caller that repeats it while the panel is open removes the panel
// first, as AfterCosmeticSuccess does.
void GetAvailableContest::FirstStep() {
  GameManager* gm = GameManager::instance;
  if (gm) {
    if (img_logo) img_logo->sprite = PictureForGame(gm->gameIcons, gm->SELECTED_GAME_ID);
    if (txt_gameName) txt_gameName->text = gm->SELECTED_GAME_NAME;
  }
  lobby::SetActive(GoToClan(), false);
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
  const int tutorial = gm ? gm->IS_TUTORIAL : 0;
  // A tutorial player in a store build matches neither branch, and the first tutorial panel stays
  // as it was.
  if (tutorial != 1) lobby::SetActive(tutorialPanel1.get(), false);
  else if (!(gm && gm->IS_STORE_BUILD)) lobby::SetActive(tutorialPanel1.get(), true);
  // The marks follow the group the first answer opens.
  const bool super = firstGroup == kSuperGroup;
  lobby::SetActive(super_tab.get(), "selected", super);
  lobby::SetActive(bonus_tab.get(), "selected", !super);
  if (contest) contest->GetUserMoney(txt_ownMoney.get(), txt_ownCoins.get());
  // Dropped before the requests start, so that a build made before the new team answer does not
  // work from the previous opening's teams.
  clanData_.reset();
  // This starts the request without waiting for its answer, so the team request below goes out
  // while the contests are still pending.
  GetContest();
  GetClanContest();
  if (gm) SessionAnalytics::LogEvent("LeagueSelection Opened", {{"GameName", gm->SELECTED_GAME_NAME}});
}

void GetAvailableContest::GetContest() {
  lobby::SetActive(loading_screen.get(), true);
  StartTask(RequestActiveContest());
}

platform::Form GetAvailableContest::GameForm() {
  GameManager* gm = GameManager::instance;
  platform::Form f;
  f.AddField("game_id", gm ? gm->SELECTED_GAME_ID : 0);
  f.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  f.AddField("version_no", gm ? gm->VERSION_NO : 0);
  // The member keeps a copy of the last form built; the caller posts its own copy, which a later
  // call cannot change during the request.
  form = f;
  return f;
}

engine::Task GetAvailableContest::RequestActiveContest() {
  GameManager* gm = GameManager::instance;
  platform::Form f = GameForm();
  // The address is a local: no temporary may live across the suspension.
  const std::string url = screen::MainAddress(getContest_url);
  platform::WebResult r = co_await platform::Web().Post(url, f);
  if (!r.ok()) {
    lobby::SetActive(loading_screen.get(), false);
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  std::shared_ptr<AvailableContestData> record = ProcessJson(r.text);
  // The request itself succeeded, but the server can still refuse in the body. The raw text goes
  // to HandleError, and the list on screen is not touched.
  if (!record->status) {
    lobby::SetActive(loading_screen.get(), false);
    if (errorHandler) errorHandler->HandleError(r.text);
    co_return;
  }
  // Read again because the instance may have changed while the request was pending.
  gm = GameManager::instance;
  // ChangeTab and the shop read the record from GameManager, so it must be stored before the
  // player can use them on the new list.
  if (gm) gm->available_contestData = record;
  TabHighlight(firstGroup);
  DisplayData(record, live_contestData, firstGroup);
}

// Returns the record just parsed, good or not. After a failed answer it is not the one in
// available_contestData, so the caller has to test its status before using it.
std::shared_ptr<AvailableContestData> GetAvailableContest::ProcessJson(const std::string& jsonString) {
  auto [c, l] = ParseActiveContests(jsonString);
  // A failed answer leaves the records of the last good one in place, so the
  // sub-tab buttons, the shop and the confirm page keep reading real lists.
  if (c->status) {
    available_contestData = c;
    live_contestData = l;
  }
  return c;
}

engine::GameObject* GetAvailableContest::GoToClan() const {
  engine::GameObject* g = scrollRect.get();
  // Climbs three levels from the rows' container, so moving scrollRect in the scene hierarchy
  // breaks this lookup. A shorter chain of parents gives null.
  for (int i = 0; i < 3 && g; ++i) g = g->parent();
  return g ? g->FindChild("GoToClan") : nullptr;
}

engine::RecycledList* GetAvailableContest::Rows() {
  // The kinds are added once; a second round would append further ids that no RowKind value names.
  if (rows_) return rows_.get();
  auto* list = scrollRect ? scrollRect->GetComponent<engine::RecycledList>() : nullptr;
  if (!list) return nullptr;
  rows_ = list;
  // Added in RowKind's order, so a kind's number is its id in the list.
  auto header = [this](bool live) {
    // The inner function outlives this call, so it captures live by value. It reads the shown
    // records when a header is bound, not when the kind is added.
    return [this, live](engine::GameObject* h, int i) {
      if (live && shownLive_) {
        lobby::SetChildText(h, "Text1", shownLive_->category_name[i]);
        lobby::SetChildText(h, "Text2", shownLive_->category_description[i]);
      } else if (!live && shownContests_) {
        lobby::SetChildText(h, "Text1", shownContests_->category_name[i]);
        lobby::SetChildText(h, "Text2", shownContests_->category_description[i]);
      }
    };
  };
  // Inserting a kind in the middle means changing RowKind at the same place. For example,
  // kJoinedRow is 3 and must stay the fourth kind added here.
  list->AddKind(headerTemplate.get(), header(true));
  list->AddKind(headerTemplate.get(), header(false));
  list->AddKind(liveRowTemplate.get(), [this](engine::GameObject* r, int i) { BindLive(r, i); });
  list->AddKind(contestRowTemplate.get(), [this](engine::GameObject* r, int i) { BindJoined(r, i); });
  list->AddKind(contestRowTemplate.get(), [this](engine::GameObject* r, int i) { BindOpen(r, i, false); });
  list->AddKind(contestRowTemplate.get(), [this](engine::GameObject* r, int i) { BindOpen(r, i, true); });
  list->AddKind(adTemplate1.get(), nullptr);
  list->AddKind(adTemplate2.get(), nullptr);
  list->AddKind(clanRowTemplate.get(), [this](engine::GameObject* r, int i) { BindTeamRow(r, i, true); });
  list->AddKind(clanRowTemplate.get(), [this](engine::GameObject* r, int i) { BindTeamRow(r, i, false); });
  return list;
}

void GetAvailableContest::AddItem(RowKind kind, int data) {
  if (auto* list = Rows()) list->Add(kind, data);
}

void GetAvailableContest::ChangeTab(engine::Text* tab_id) { ChangeTab(lobby::IntOf(tab_id)); }

// Takes a sub-tab number or one of the two group ids. A group id switches the group and lands on
// sub-tab 1; a plain number stays in the current group.
void GetAvailableContest::ChangeTab(int id) {
  lobby::SetActive(GoToClan(), false);
  GameManager* gm = GameManager::instance;
  // Before any good answer there is nothing to list.
  if (!gm || !gm->available_contestData || !gm->available_contestData->status) return;
  DisplayData(gm->available_contestData, live_contestData, id);
  TabHighlight(id);
}

void GetAvailableContest::TabHighlight(int currTabId) {
  int selected = -1;
  // Both group ids open sub-tab 1, so they mark the first button: id 11 gives index 0, as id 1
  // does.
  if (currTabId == 1 || currTabId == kSuperGroup || currTabId == kBonusGroup) selected = 0;
  else if (currTabId == 2) selected = 1;
  else if (currTabId == 3) selected = 2;
  // An id without a button leaves the colours as they are.
  if (selected < 0) return;
  for (int i = 0; i < static_cast<int>(tabs.size()); ++i) {
    engine::GameObject* b = tabs[static_cast<size_t>(i)].get();
    if (!b) continue;
    const bool on = i == selected;
    if (auto* img = b->GetComponent<engine::Image>()) img->color = engine::Color::Hex(on ? "#2222BB" : "#FFFFFF");
    if (auto* t = lobby::TextAt(b, "Text")) t->color = engine::Color::Hex(on ? "#ffffff" : "#525252");
  }
}

// One ready source is enough, and a missing manager counts as not ready. In the bonus group the
// answer decides whether DisplayData lists open contests at all.
bool GetAvailableContest::CheckAd() {
  if (videoAds && videoAds->IsAdAvailable()) return true;
  if (mintAds && mintAds->IsRewardReady()) return true;
  return fbAdManager && fbAdManager->isRewardLoaded;
}

void GetAvailableContest::DisplayData(std::shared_ptr<AvailableContestData> cData,
                                      std::shared_ptr<LiveContestData> lData, int tab_id) {
  if (!cData) return;
  GameManager* gm = GameManager::instance;
  const bool tutorial = gm && gm->IS_TUTORIAL == 1;
  RefreshSelector();
  int tab = tab_id;
  // A group id is translated here into a group plus sub-tab 1, and the group is written into the
  // records. After id 10, a later call with 2 therefore still shows the super group, now on
  // sub-tab 2.
  if (tab_id == kSuperGroup || tab_id == kBonusGroup) {
    const bool super = tab_id == kSuperGroup;
    if (tab_description) {
      if (auto* parent = tab_description->gameObject()->parent())
        if (auto* img = parent->GetComponent<engine::Image>())
          img->color = engine::Color::Hex(super ? "#B7DCB7" : "#B7D5DC");
      tab_description->text = super ? kSuperText : kBonusText;
    }
    cData->isSuperTabSelected = super;
    if (lData) lData->isSuperTabSelected = super;
    tab = 1;
  }
  const bool super = cData->isSuperTabSelected;
  // Both ad marks start afresh with each build, since AddRow uses them to limit the ads in one
  // list.
  isAdShown = false;
  ad_count = 0;
  if (cData->cosmeticCount() > 0) RebuildShop(*cData);

  // Sub-tab buttons, filled in answer order from the selected group's tabs.
  for (auto& b : tabs) lobby::SetActive(b.get(), false);
  size_t next = 0;
  for (int i = 0; i < cData->tabCount(); ++i) {
    // Super takes the tabs whose tab_isBonus is 0 and bonus takes the others. With super on and a
    // value of 1, the test is false != true, and the tab is skipped.
    if ((cData->tab_isBonus[i] == 0) != super) continue;
    if (next >= tabs.size()) break;  // more tabs than buttons: the rest are not offered
    engine::GameObject* b = tabs[next++].get();
    lobby::SetActive(b, true);
    lobby::SetChildText(b, "Text", cData->tab_name[i]);
    if (cData->tab_number[i] == tab && txt_tabDescription) txt_tabDescription->text = cData->tab_description[i];
  }

  engine::RecycledList* list = Rows();
  // The old items go before the records are swapped, because their indexes belong to the old
  // records and could point past the end of the new ones.
  if (list) list->Clear();
  shownContests_ = cData;
  shownLive_ = lData;
  teamStart_ = -1;
  // From here on, a ShowTutorialPanel task started by an earlier build finds a different number
  // and stops.
  ++build_;
  // Rows a previous tutorial build lifted go, so they are not shown twice.
  if (tutorialPanel2) {
    auto& kids = tutorialPanel2->transform().children();
    // Going backwards keeps the remaining positions valid if a child leaves the list. The test
    // comes before the decrement, so three children are visited as 2, 1, 0 and the unsigned
    // counter does not wrap inside the loop.
    for (size_t k = kids.size(); k-- > 0;)
      if (kids[k]->name() == "ContestRow") engine::Destroy(kids[k].get());
  }

  if (!tutorial && lData) {
    int previous = 0;
    for (int i = 0; i < lData->count(); ++i) {
      // A header appears where the category changes, so categories 5, 5, 7 get one before the
      // first and one before the third row. Records of one category must stand together, or its
      // header repeats.
      AddLive(*lData, i, lData->category_id[i] != previous);
      previous = lData->category_id[i];
    }
  }
  for (int i = 0; i < cData->count(); ++i) {
    if (!cData->isPlayerJoined[i]) continue;
    // Joined super contests follow the chosen sub-tab, while the bonus group lists its joined
    // contests on all its sub-tabs.
    if (super ? (cData->is_super[i] == 1 && cData->tab_id[i] == tab) : cData->is_super[i] != 1) AddItem(kJoinedRow, i);
  }
  auto open = [&](int i, int wantSuper) {
    // A full contest that renews itself is left out. A full one that does not renew stays in the
    // list, and BindOpen shows BtnFull on it.
    const bool full = cData->joined_players[i] >= cData->max_players[i];
    return !cData->isPlayerJoined[i] && !(cData->auto_renew[i] == 1 && full) && cData->tab_id[i] == tab &&
           (wantSuper ? cData->is_super[i] == 1 : cData->is_super[i] == 0);
  };
  if (super) {
    int previous = 0;
    for (int i = 0; i < cData->count(); ++i) {
      if (!open(i, 1)) continue;
      AddRow(i, *cData, false, cData->category_id[i] != previous, false);
      // Updated for listed contests alone, so a skipped contest of another category does not cause
      // a second header.
      previous = cData->category_id[i];
    }
  } else if (tutorial) {
    for (int i = 0; i < cData->count(); ++i) {
      if (cData->entry_fee[i] != 0 || cData->is_super[i] != 0) continue;
      lobby::SetActive(tutorialPanel2.get(), true);
      // Tutorial rows come without headers, and since ads are placed before headers, this path
      // adds no ads either.
      AddRow(i, *cData, true, false, true);
    }
  } else if (CheckAd()) {
    int previous = 0;
    for (int i = 0; i < cData->count(); ++i) {
      if (!open(i, 0)) continue;
      AddRow(i, *cData, false, cData->category_id[i] != previous, true);
      previous = cData->category_id[i];
    }
  }
  // Team rows come after the contests, and teamStart_ was reset above, so they are appended anew
  // in each build.
  AppendTeamRows();
  if (list) list->Refresh();  // the rows in view are there before the next frame
  lobby::SetActive(loading_screen.get(), false);
}

void GetAvailableContest::AddLive(const LiveContestData&, int i, bool addHeader) {
  if (addHeader) AddItem(kLiveHeader, i);
  AddItem(kLiveRow, i);
}

void GetAvailableContest::BindLive(engine::GameObject* row, int i) {
  if (!shownLive_) return;
  const LiveContestData& l = *shownLive_;
  lobby::SetChildText(row, "txt_contestType", Fmt::Int(l.contestType_id[i]));
  lobby::SetChildText(row, "txt_name", l.name[i]);
  lobby::FeeCells(row, l.entry_fee[i], l.fee_type[i], "# ");
  lobby::PrizeCells(row, l.total_winnings[i], l.coin_winnings[i]);
  lobby::SetChildText(row, "Winners/txt_winners", {Fmt::Int(l.winners[i]), " Winners"});
}

void GetAvailableContest::FillContestCells(engine::GameObject* row, const AvailableContestData& c, int i,
                                           bool joined) {
  lobby::SetChildText(row, "txt_contestId", Fmt::Int(c.contest_id[i]));
  lobby::SetChildText(row, "txt_contestType", Fmt::Int(c.type_id[i]));
  lobby::SetChildText(row, "txt_name", c.contestType_name[i]);
  lobby::FeeCells(row, c.entry_fee[i], c.fee_type[i], "# ");
  lobby::PrizeCells(row, c.total_winnings[i], c.coin_winnings[i]);
  lobby::SetChildText(row, "Winners/txt_winners", {Fmt::Int(c.winners[i]), " Winners"});
  lobby::SetChildText(row, "PlayersJoined/txt_spotsLeft",
                 {Fmt::Int(c.joined_players[i]), "/", Fmt::Int(c.max_players[i]), " players joined"});
  lobby::ConfirmCell(row, "PlayersJoined/txt_description", {"PlayersJoined/bar_front", "PlayersJoined/img"},
                     c.joined_players[i], c.min_players[i], "players");
  lobby::FillBar(row, "PlayersJoined/bar_front", c.joined_players[i], c.max_players[i]);
  // A maximum of 0 stands for unlimited lives.
  const bool unlimited = c.max_lives[i] == 0;
  // A joined contest shows the player's own count. Otherwise lives of -1 shows the full allowance:
  // with max_lives 3 and lives -1 the cell gets 3, while with lives 2 it goes back to the
  // template's look.
  if (joined) {
    lobby::LivesCell(row, c.lives[i], unlimited);
  } else if (unlimited || c.lives[i] == -1) {
    lobby::LivesCell(row, c.max_lives[i], unlimited);
  } else {
    ResetLivesCell(row, contestRowTemplate.get());  // as a new row shows it: the row may have shown another contest
  }
  // Measured against the time carried by the record rather than a clock read here.
  lobby::TimeLeftCell(row, c.end_time[i], c.current_time);
}

void GetAvailableContest::BindJoined(engine::GameObject* row, int i) {
  if (!shownContests_) return;
  const AvailableContestData& c = *shownContests_;
  if (auto* bg = row->GetComponent<engine::Image>()) bg->color = engine::Color::Hex("#EBFFEC");
  DarkenTexts(row);
  FillContestCells(row, c, i, true);
  lobby::SetActive(row, "BtnJoin", false);
  const bool instant = c.is_instant[i] == 1;
  lobby::SetActive(row, "BtnPlay", !instant);
  // An instant contest that is already joined offers its leaderboard instead of play.
  lobby::SetActive(row, "BtnLeaderboard", instant);
}

void GetAvailableContest::AddRow(int i, const AvailableContestData& c, bool forTuts, bool addHeader, bool showAds) {
  if (addHeader) {
    // An ad stands before a category header and not at the very top. Starting from an empty list,
    // categories 3, 5, 8, 9 give no ad before 3, kAd1 before 5, kAd2 before 8 and none before 9.
    if (!isAdShown && rows_ && rows_->count() > 0 && showAds) {
      if (ad_count == 0) {
        AddItem(kAd1, 0);
        ad_count = 1;
      } else {
        AddItem(kAd2, 0);
        isAdShown = true;
      }
    }
    AddItem(kContestHeader, i);
  }
  AddItem(forTuts ? kTutorialRow : kOpenRow, i);
  // The row just added is the last item, so count() - 1 is its index; build_ is passed along to
  // recognise this list later.
  if (forTuts && rows_) StartTask(ShowTutorialPanel(rows_->count() - 1, build_));
}

void GetAvailableContest::BindOpen(engine::GameObject* row, int i, bool forTuts) {
  if (!shownContests_) return;
  const AvailableContestData& c = *shownContests_;
  GameManager* gm = GameManager::instance;
  if (gm)
    if (auto* img = lobby::ImageAt(row, "Img_logo")) img->sprite = PictureForContestType(gm->league_icons, c.type_id[i]);
  lobby::SetChildText(row, "txt_moneyType", c.feeType_description[i]);
  FillContestCells(row, c, i, false);
  const bool full = c.joined_players[i] >= c.max_players[i] && !c.isPlayerJoined[i];
  // The buttons are set both ways because a recycled row may still show the state of another
  // contest.
  lobby::SetActive(row, "BtnPlay", false);
  lobby::SetActive(row, "BtnJoin", !full);
  lobby::SetActive(row, "BtnFull", full);
  if (forTuts) lobby::SetActive(row, "img_thumb", true);
}

engine::Task GetAvailableContest::ShowTutorialPanel(int item, int build) {
  co_await engine::WaitForSeconds(0.2);
  // During the wait the list may have been rebuilt, and the item index would then name a different
  // row.
  if (build != build_ || !rows_ || !tutorialPanel2) co_return;
  engine::GameObject* row = rows_->Detach(item);
  if (!row) co_return;
  // Lifted over the overlay where it stood in the list, so the player sees
  // the row highlighted in its place.
  auto* rt = row->GetComponent<engine::RectTransform>();
  // The place must be read before SetParent, while the row still stands where the list put it.
  const engine::Rect onScreen = rt ? rt->worldRect() : engine::Rect();
  row->transform().SetParent(&tutorialPanel2->transform(), true);
  if (!rt) co_return;
  const engine::Rect parent = rt->parentRect();
  // With anchors and pivot in the overlay's lower left corner, the position is a plain corner
  // difference: a row at (40, 600) over a parent at (0, 100) gets (40, 500).
  rt->anchorMin = rt->anchorMax = rt->pivot = engine::Vector2(0, 0);
  rt->anchoredPosition = onScreen.min() - parent.min();
  rt->sizeDelta = onScreen.size();
}

void GetAvailableContest::BackButton() {
  if (!tabHandler) return;
  // One press closes one layer: the confirm popup or the cosmetics panel if it is on top,
  // otherwise the lobby itself.
  engine::GameObject* top = tabHandler->currentVisibleObject.TopAtBackPress();
  if (!top) return;
  if (top == gameObject()) {
    MainTabHandler* t = tabHandler.get();
    gameObject()->SetActive(false);
    t->ChangeTab(1);
  } else if (top == confirmCosmeticPopup.get()) {
    CloseConfirmCosmeticPopup();
  } else if (top == cosmetics_panel.get()) {
    CloseCosmetics();
  }
}

void GetAvailableContest::OpenCustomAd() {
  SessionAnalytics::LogEvent("Zintra opened at Contest Selection Screen");
  if (GameManager::instance) PartnerBannerCache::OpenLink(GameManager::instance->CUSTOM_ADD_LINK2);
}

engine::SpritePtr GetAvailableContest::UploadImage() { return PartnerBannerCache::UploadImage(path_zintra); }

}  // namespace arena
