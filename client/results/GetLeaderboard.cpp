/*
 * Fetches the ranking of one contest when its panel is shown and fills a recycled list with it, as
 * players or, in a team game, as teams. Enabling the panel reads the contest id, posts the
 * request, parses the reply into ldData or clan_ldData, writes the head and then adds the rows. A
 * list item carries just a kind and an index, and the bind functions look that index up in the
 * stored board, so the board must be in place before rows are added. The members of one team come
 * from a second request and are drawn as plain copied rows. Opened panels are registered with
 * tabHandler, which lets a back press close the topmost one first.
 */
#include "client/results/GetLeaderboard.h"

#include <algorithm>

#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/ShowAdWhenReady.h"
#include "client/core/ErrorHandler.h"
#include "client/core/Formats.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/PictureDownload.h"
#include "client/core/PictureTable.h"
#include "client/core/SessionAnalytics.h"
#include "client/lobby/Contest.h"
#include "client/results/ResultScreens.h"
#include "client/wallet/WalletCommon.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/RecycledList.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

using engine::GameObject;
using platform::Fmt;
using platform::JSONNode;
using wallet::SetActive;
using wallet::SetChildText;

namespace {

constexpr const char* kOwnRowColour = "#DAF7DB";
// The name boxes of the board rows (client/scenes/ResultPanels.cpp) at body size.
constexpr float kNameWidth = 200, kTeamNameWidth = 240;
constexpr int kNameSize = 32;

// A name as sent; a null one is no name.
std::string TextOf(const JSONNode& n) { return n.IsNull() ? std::string() : n.Value(); }
constexpr const char* kSomethingWrong = "Something went wrong";

// Text that does not parse as a whole number counts as 0. The row loops therefore test an id for
// emptiness before comparing it, or a blank id would match a player or team id of 0.
int64_t WholeText(const std::string& t) { return platform::ParseWholeNumber(t).value_or(0); }

// The contest facts a player board and a team board both carry.
template <class Board>
void ReadBoardHead(const JSONNode& root, Board& d) {
  // Shared through a template because the two board types have these fields under the same names.
  // The callers check the reply's status first.
  d.error = root["error"].Value();
  d.current_time = results::ReadDate(root["current_time"]);
  d.duration = root["duration"].AsInt();
  d.start_time = results::ReadDate(root["start_time"]);
  // The reply gives a start and a length in hours, so the end is worked out here: a start at 10:00
  // with a duration of 5 ends at 15:00. The time left is later taken against the reply's own
  // current_time, which keeps the device's clock out of it.
  d.end_time = d.start_time.AddHours(d.duration);
  d.lives = root["lives"].AsInt();
  d.total_winnings = root["total_winnings"].AsFloat();
  d.league_name = root["league_name"].Value();
  d.max_lives = root["max_lives"].AsInt();
  d.winners = root["winners"].AsInt();
  d.entry_fee = root["entry_fee"].AsInt();
  d.game_id = root["game_id"].AsInt();
  d.contestType_id = root["type_id"].AsInt();
  d.is_cancelled = root["is_cancel"].AsInt();
}

// The player's own row: a light tint, so its texts turn dark to stay readable.
void Tint(GameObject* row) {
  // The tint is not taken back anywhere in this file. Rows() registers the player's own rows as
  // separate kinds, so that a tinted row is not asked for when another player's row is added.
  auto* img = row ? row->GetComponent<engine::Image>() : nullptr;
  if (!img) return;
  img->color = engine::Color::Hex(kOwnRowColour);
  // Texts with their own colour markup are left as they are; the others get the dark colour.
  for (engine::Text* t : row->GetComponentsInChildren<engine::Text>(true))
    if (t->text.find("<color") == std::string::npos) t->color = engine::Color::Hex("#0E1A2B");
}

}  // namespace

// --- showing and hiding

void GetLeaderboard::OnEnable() {
  GameManager* gm = GameManager::instance;
  if (gm && gm->IS_STORE_BUILD) {
    // In a store build the buttons holding the two balances are switched off, while the balances
    // themselves are still filled in below.
    for (engine::Text* t : {txt_ownMoney.get(), txt_ownCoins.get()}) {
      GameObject* holder = t ? t->gameObject()->parent() : nullptr;
      if (auto* b = holder ? holder->GetComponent<engine::Button>() : nullptr) b->interactable = false;
    }
  }
  if (contest) contest->GetUserMoney(txt_ownMoney.get(), txt_ownCoins.get());
  // Registered on every showing and removed in OnDisable, so BackButton can tell whether this
  // panel or one opened over it is on top.
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
  ShowLeaderboard();
}

void GetLeaderboard::OnDisable() {
  // Hidden here because StopAllTasks ends the request that would otherwise have hidden it when the
  // reply came.
  SetActive(loading_screen, false);
  StopAllTasks();
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
}

void GetLeaderboard::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackButton();
}

void GetLeaderboard::ShowLeaderboard() {
  // Play again stays hidden until the reply is displayed, since the choice depends on the
  // contest's own data.
  SetActive(bottom_panel ? bottom_panel->FindChild("Panel/BtnPlayAgain") : nullptr, false);
  SetActive(loading_screen, true);
  if (engine::RecycledList* list = Rows()) list->Clear();
  GameObject* idText = gameObject()->FindChild("txt_contestId");
  auto* t = idText ? idText->GetComponent<engine::Text>() : nullptr;
  // A missing text object or text that is not a number gives contest id 0, and the request is
  // still sent.
  contestId = static_cast<int>(WholeText(t ? t->text : std::string()));
  StartTask(RequestLeaderboard());
}

void GetLeaderboard::ClearRows(GameObject* parent) {
  if (!parent) return;
  // Goes from the last child to the first, so the indexes still to be visited stay right whether
  // or not Destroy detaches a child at once.
  for (int i = parent->transform().childCount() - 1; i >= 0; --i)
    engine::Destroy(parent->transform().GetChild(i)->gameObject());
}

// Closes one panel for each press. This panel is just deactivated, as OnDisable takes it off the
// list, while the others go through Close, which does both steps. If the top object is none of
// these, the press is ignored here.
void GetLeaderboard::BackButton() {
  if (!tabHandler) return;
  GameObject* top = tabHandler->currentVisibleObject.TopAtBackPress();
  if (!top) return;
  if (top == gameObject()) gameObject()->SetActive(false);
  else if (top == profile_panel.get()) CloseUserProfile();
  else if (top == clanPlayer_panel.get()) CloseClanPlayerLeaderboard();
  else if (top == accumulated_panel.get()) CloseUserAccumulatedScoreList();
}

// The panels opened from here were added to the visible list by hand, so they have to be removed
// by hand too; one left behind would still be taken for the top at the next back press.
void GetLeaderboard::Close(const ObjRef& panel) {
  SetActive(panel.get(), false);
  if (tabHandler && panel) tabHandler->currentVisibleObject.Remove(panel.get());
}

void GetLeaderboard::CloseUserProfile() { Close(profile_panel); }
void GetLeaderboard::CloseClanPlayerLeaderboard() { Close(clanPlayer_panel); }
void GetLeaderboard::CloseUserAccumulatedScoreList() { Close(accumulated_panel); }

void GetLeaderboard::OpenUserProfile(const std::string& playerId) {
  if (!profile_panel) return;
  // The id is written before the panel is activated, so that anything reading it on activation
  // finds the new player and not the previous one.
  SetChildText(profile_panel.get(), "txt_playerId", playerId);
  profile_panel->SetActive(true);
  if (tabHandler) tabHandler->currentVisibleObject.Add(profile_panel.get());
}

void GetLeaderboard::OpenUserAccumulatedScoreList(const std::string& playerId) {
  if (!accumulated_panel) return;
  SetChildText(accumulated_panel.get(), "txt_playerId", playerId);
  // The score list needs the contest as well as the player, so both hidden texts are set before
  // the panel is shown.
  SetChildText(accumulated_panel.get(), "txt_contestId", Fmt::Int(contestId));
  accumulated_panel->SetActive(true);
  if (tabHandler) tabHandler->currentVisibleObject.Add(accumulated_panel.get());
}

void GetLeaderboard::ShowWinners() { SetActive(winners_panel.get(), true); }

// --- the contest board

engine::Task GetLeaderboard::RequestLeaderboard() {
  GameManager* gm = GameManager::instance;
  // Read once before the wait, so the address and the parser used for the reply agree even if the
  // game mode changes while the request is running.
  const bool team = gm && gm->isTeamGame;
  form = results::ContestForm(contestId);
  const std::string address =
      team ? screen::ClanAddress(clanLeaderbrd_url) : screen::MainAddress(leaderbrd_url);
  platform::WebResult r = co_await platform::Web().Post(address, form);
  if (!r.ok()) {
    // A request that fails outright shows the general message and leaves the loading screen up.
    if (errorHandler) errorHandler->ShowError(kSomethingWrong);
    co_return;
  }
  bool success;
  if (team) {
    ClanLeaderBoardData d = ProcessClanJson(r.text);
    success = d.success;
    if (success) DisplayDataClan(d);
  } else {
    LeaderBoardData d = ProcessJson(r.text);
    success = d.success;
    if (success) DisplayData(d);
  }
  if (success) {
    SetActive(loading_screen, false);
    co_return;
  }
  // The reply arrived but was not a success, so its body goes to the error handler. The loading
  // screen is taken away only when ErrorShowsPopup says no popup comes with this error.
  if (errorHandler) errorHandler->HandleError(r.text);
  if (!results::ErrorShowsPopup(r.text)) SetActive(loading_screen, false);
}

LeaderBoardData GetLeaderboard::ProcessJson(const std::string& body) {
  // Cleared before parsing, so a refused reply leaves no rows of the previous contest behind. The
  // status check returns before success is set, which is how the caller learns of the refusal.
  ldData = LeaderBoardData();
  LeaderBoardData& d = ldData;
  JSONNode root = platform::JSON::Parse(body);
  if (root["status"].Value() != "success") return d;
  GameManager* gm = GameManager::instance;
  // Needs both the server's request for an ad and the OPEN_LEADERBOARD flag. The flag is cleared
  // at once, so reloading the board does not start another ad until something sets it again.
  if (root["leaderboard_ad"].Value() == "1" && gm && gm->OPEN_LEADERBOARD) {
    gm->OPEN_LEADERBOARD = false;
    placementId = "video";
    // Both interstitials are loaded ahead because they are the fallbacks when the video placement
    // does not become ready.
    if (mintAds) mintAds->LoadInterstitialVideoAd();
    if (fbAdManager) fbAdManager->LoadInterstitial();
    StartTask(ShowAdWhenReady());
  }
  ReadBoardHead(root, d);
  d.coin_winnings = root["coin_winnings"].AsInt();
  d.is_instant = root["is_instant"].AsInt();
  d.is_add = root["is_add"].AsInt();
  d.max_players = root["max_players"].AsInt();
  d.fee_type = root["fee_type"].Value();
  d.success = true;
  JSONNode rows = root["row"];
  // The columns are parallel lists: index i must mean the same player in all of them. Every pass
  // pushes exactly one value to each, and BindPlayer checks its index against player_id alone.
  for (int i = 0; i < rows.Count(); ++i) {
    JSONNode row = rows[i];
    d.player_id.push_back(row["player_id"].Value());
    d.name.push_back(TextOf(row["name"]));
    d.high_score.push_back(row["highscore"].Value());
    d.rank.push_back(row["rank"].Value());
    d.winning.push_back(row["money"].Value());
    d.coins.push_back(row["coins"].Value());
    // A null index and an absent one are both treated as no badge. The -1 and 0 stored in that
    // case keep the columns level, and BindPlayer tests for those same values.
    if (!row["index"].IsNull() && !row["index"].IsMissing()) {
      d.cosmetic_index.push_back(row["index"].AsInt());
      d.cosmetics_prize.push_back(row["cosmetics_prize"].AsInt());
    } else {
      d.cosmetic_index.push_back(-1);
      d.cosmetics_prize.push_back(0);
    }
    d.fb_picUrl.push_back(results::PictureText(row["fb_pic_url"]));
    d.profile_picUrl.push_back(results::PictureText(row["profile_pic"]));
  }
  return d;
}

engine::Task GetLeaderboard::ShowAdWhenReady() {
  // The callback gets its own references to the ad managers instead of this panel. It tries
  // Facebook first and turns to Mintegral if that shows nothing.
  engine::Ref<FacebookAdsManager> fb = fbAdManager;
  engine::Ref<MintegralAdsManager> mint = mintAds;
  return arena::ShowAdWhenReady(placementId, 1.0, [fb, mint] {
    if (fb && fb->ShowInterstitial()) return;
    if (mint) mint->ShowInterstitialVideoAd();
  });
}

// Also makes this the selected game in GameManager. It has to run before the rest of a display
// function, because the analytics event at the end reads the name set here. An unknown game gives
// an empty name, and a missing icon leaves the old picture.
void GetLeaderboard::ShowGame(int gameId) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (GameObject* icon = gameObject()->FindChild("GameInfo/game_icon"))
    if (auto* img = icon->GetComponent<engine::Image>())
      if (engine::SpritePtr s = PictureForGame(gm->gameIcons, gameId)) img->sprite = s;
  gm->SELECTED_GAME_ID = gameId;
  gm->SELECTED_GAME_NAME = gm->ReturnGameName(gameId).value_or(std::string());
  SetChildText(gameObject(), "GameInfo/txt_gameName", gm->SELECTED_GAME_NAME);
}

void GetLeaderboard::ShowLivesAndTime(int lives, int maxLives, platform::TimeSpan left, int cancelled) {
  GameObject* bottom = bottom_panel.get();
  GameObject* cell = bottom ? bottom->FindChild("Panel/LivesRemaining") : nullptr;
  GameObject* livesText = cell ? cell->FindChild("txt_lives") : nullptr;
  GameObject* hearts = cell ? cell->FindChild("Lives") : nullptr;
  // A contest with a maximum below 1 is flagged to LivesBadge::For. The result picks one of three
  // looks: hearts alone, text with the hearts holder at zero icons, or text alone.
  const LivesBadge badge = LivesBadge::For(lives, maxLives < 1);
  if (badge.kind == LivesBadge::Kind::Hearts) {
    SetActive(livesText, false);
    SetActive(hearts, true);
    results::ShowIcons(hearts, badge.hearts);
  } else {
    SetActive(livesText, true);
    SetChildText(cell, "txt_lives", badge.text);
    SetActive(hearts, badge.kind == LivesBadge::Kind::Text);
    if (badge.kind == LivesBadge::Kind::Text) results::ShowIcons(hearts, 0);
  }
  // Finished means strictly past the end. A contest ending at 12:00 still counts as live at 12:00,
  // with nothing left, and as finished one second later.
  const bool finished = left < platform::TimeSpan();
  SetActive(bottom ? bottom->FindChild("Panel") : nullptr, !finished);
  // The cancelled notice needs both conditions, so a cancelled contest whose time has not run out
  // still shows the normal bottom panel.
  SetActive(bottom ? bottom->FindChild("PanelCancelled") : nullptr, finished && cancelled == 1);
  SetActive(gameObject()->FindChild("LeagueInformation/Live"), !finished);
  SetActive(gameObject()->FindChild("LeagueInformation/Finished"), finished);
  SetChildText(bottom, "Panel/text_timeLeft", TimeLeftText(left));
}

// Makes a new row from alternating templates; with zebraCount false the first is used, then the
// second. The flag flips even when no row can be made, and AddBoardRow shares it. Callers must
// expect null if the template or parent is missing.
GameObject* GetLeaderboard::NextRow(const ObjRef& first, const ObjRef& second, GameObject* parent) {
  const ObjRef& t = zebraCount ? second : first;
  zebraCount = !zebraCount;
  if (!t || !parent) return nullptr;
  GameObject* row = engine::Instantiate(t.get(), &parent->transform());
  if (row) row->SetActive(true);
  return row;
}

void GetLeaderboard::ShowPicture(GameObject* row, const std::string& profilePic, const std::string& fbPic) {
  const std::string address = results::PictureAddress(profilePic, fbPic);
  GameObject* pic = row->FindChild("profile_pic/Image");
  if (!pic) return;
  auto* img = pic->GetComponent<engine::RawImage>();
  if (!img) return;
  // A recycled row: the last player's picture and its fetch go first.
  GameObject* templ = (rowTemplate1 && row->name() == rowTemplate1->name()) ? rowTemplate1.get() : rowTemplate2.get();
  // The template's own texture is passed along as the picture to fall back on, or null if the
  // template has none.
  GameObject* wasPic = templ ? templ->FindChild("profile_pic/Image") : nullptr;
  auto* was = wasPic ? wasPic->GetComponent<engine::RawImage>() : nullptr;
  rowPictures_.Show(*this, img, address, was ? was->texture : nullptr, &pictures_);
}

// Finds the list on first use and registers its row kinds once; later calls return the stored
// reference. If content has no list this returns null and the next call looks again, so callers
// test the result.
engine::RecycledList* GetLeaderboard::Rows() {
  if (rows_) return rows_.get();
  auto* list = content ? content->GetComponent<engine::RecycledList>() : nullptr;
  if (!list) return nullptr;
  rows_ = list;
  // Added in BoardRow's order.
  for (bool own : {false, true})
    for (const ObjRef* t : {&rowTemplate1, &rowTemplate2})
      list->AddKind(t->get(), [this, own](GameObject* r, int i) { BindPlayer(r, i, own); });
  // These follow the four player kinds and so become kinds 4 to 7. Changing the order of either
  // pair of loops, or of BoardRow, would give rows the wrong template or binding.
  for (bool own : {false, true})
    for (const ObjRef* t : {&clanRowTemplate1, &clanRowTemplate2})
      list->AddKind(t->get(), [this, own](GameObject* r, int i) { BindTeam(r, i, own); });
  return list;
}

// Expects kPlayerRow or kTeamRow and adds 2 for the player's own row and 1 for the second stripe.
// An own team row on the second stripe is 4 + 2 + 1 = 7, which is kOwnTeamRowB. Returns the list's
// item number, or -1 without a list.
int GetLeaderboard::AddBoardRow(BoardRow kind, bool own, int i) {
  engine::RecycledList* list = Rows();
  if (!list) return -1;
  const int zebra = zebraCount ? 1 : 0;
  zebraCount = !zebraCount;
  return list->Add(kind + (own ? 2 : 0) + zebra, i);
}

// Works from the list's own measure of the item, so the row object need not exist yet. An item
// whose top lies 1500 units down scrolls the view by 1400. A negative item, as AddBoardRow gives
// without a list, is ignored.
void GetLeaderboard::ScrollToItem(int item) {
  engine::ScrollRect* view = scrollView.get();
  engine::RecycledList* list = Rows();
  if (!view || !list || item < 0) return;
  list->Refresh();  // at its top, with its height
  // The row's top 100 units below the view's top.
  view->ScrollBy({0, list->TopOf(item) - 100});
  list->Refresh();
}

void GetLeaderboard::DisplayData(const LeaderBoardData& d) {
  ShowGame(d.game_id);
  SetChildText(gameObject(), "TableHeaders/points", d.is_add == 1 ? "TOTAL SCORE" : "HIGH SCORE");
  GameObject* bottom = bottom_panel.get();
  SetActive(bottom ? bottom->FindChild("Panel/BtnPlayAgain") : nullptr, d.is_instant != 1);
  // Cash winnings take precedence; the coin pool is shown only when there is no cash to win.
  SetChildText(gameObject(), "WinnersData/TotalWinning/text",
               d.total_winnings > 0 ? MoneyGlyph::kCash + Fmt::Float(d.total_winnings)
                                    : MoneyGlyph::kCoins + Fmt::Int(d.coin_winnings));
  // A fee of 0 reads FREE whatever its type. Otherwise type "c" means coins and any other type
  // means cash.
  SetChildText(gameObject(), "WinnersData/EntryFee/text",
               d.entry_fee == 0 ? std::string("FREE")
                                : (d.fee_type == "c" ? MoneyGlyph::kCoins : MoneyGlyph::kCash) + Fmt::Int(d.entry_fee));
  SetChildText(gameObject(), "WinnersData/Winners/text", Fmt::Int(d.winners));
  // Entries are counted from the rows received, not from a field of the reply: 37 rows with a
  // maximum of 50 read 37/50.
  SetChildText(gameObject(), "WinnersData/TotalEntries/text",
               Fmt::Int(static_cast<int64_t>(d.player_id.size())) + "/" + Fmt::Int(d.max_players));
  SetChildText(gameObject(), "LeagueInformation/txt_leagueName", d.league_name);
  ShowLivesAndTime(d.lives, d.max_lives, d.end_time - d.current_time, d.is_cancelled);

  // BindPlayer reads ldData and not d, so a board handed in from elsewhere is copied there before
  // any row is added. The address test skips copying the member onto itself.
  if (&d != &ldData) ldData = d;
  GameManager* gm = GameManager::instance;
  if (engine::RecycledList* list = Rows()) list->Clear();
  int own = -1;
  for (size_t i = 0; i < d.player_id.size(); ++i) {
    const bool mine = gm && !d.player_id[i].empty() && WholeText(d.player_id[i]) == gm->PLAYER_ID;
    const int item = AddBoardRow(kPlayerRow, mine, static_cast<int>(i));
    if (mine) own = item;
  }
  // The rows are brought up to date before scrolling, and the scroll happens only if the player is
  // on the board; otherwise the view is not moved from here.
  if (engine::RecycledList* list = Rows()) list->Refresh();
  if (own >= 0) ScrollToItem(own);
  SessionAnalytics::LogEvent("Leaderboard Opened",
                             {{"GameName", gm ? gm->SELECTED_GAME_NAME : ""}, {"ContestName", d.league_name}});
}

// Runs on row objects that may have shown someone else, so each optional part is switched both on
// and off. An index beyond the board is ignored, and a negative one too, as it turns into a huge
// unsigned value.
void GetLeaderboard::BindPlayer(GameObject* row, int idx, bool own) {
  const LeaderBoardData& d = ldData;
  const size_t i = static_cast<size_t>(idx);
  if (i >= d.player_id.size()) return;
  GameManager* gm = GameManager::instance;
  if (own) Tint(row);
  ShowPicture(row, d.profile_picUrl[i], d.fb_picUrl[i]);
  const std::string rank = results::RankCell(d.rank[i]);
  // A badge needs a valid index, a non-zero cosmetics_prize and a picture for that index. If one
  // of these is lacking, the plain rank is shown instead; with a badge, the rank is written on top
  // of it.
  engine::SpritePtr badge = gm && d.cosmetic_index[i] != -1 && d.cosmetics_prize[i] != 0
                                ? PictureAt(gm->cosmetics, d.cosmetic_index[i])
                                : nullptr;
  SetActive(row->FindChild("rank"), !badge);
  SetActive(row->FindChild("Cosmetic"), badge != nullptr);
  if (badge) {
    if (auto* img = row->FindChild("Cosmetic")->GetComponent<engine::Image>()) img->sprite = badge;
    SetChildText(row, "Cosmetic/rank", rank);
  } else {
    SetChildText(row, "rank", rank);
  }
  const std::string name = results::NameCell(d.name[i], kNameWidth, kNameSize);
  const std::string score = results::ScoreCell(d.high_score[i]);
  SetChildText(row, "name_underline", results::Underline(name));
  SetActive(row->FindChild("high_scoreUnderline"), d.is_add == 1);  // a recycled row may have shown another board
  if (d.is_add == 1) SetChildText(row, "high_scoreUnderline", results::Underline(score));
  SetChildText(row, "name", name);
  SetChildText(row, "high_score", score);
  SetChildText(row, "player_id", d.player_id[i]);
  results::ShowWinnings(row, results::MoneyValue(d.winning[i]), results::CoinValue(d.coins[i]), false);
}

void GetLeaderboard::ScrollingList(GameObject* row) {
  engine::ScrollRect* view = scrollView.get();
  auto* rowRect = row ? row->GetComponent<engine::RectTransform>() : nullptr;
  if (!view || !rowRect) return;
  // Layout is settled first because the positions below are read from the live rectangles. With
  // the view's top at 800 and the row's at 500, the scroll is 800 - 500 - 100 = 200, which leaves
  // the row's top at 700.
  engine::UI::UpdateLayouts();
  engine::RectTransform* viewport = view->viewport ? view->viewport.get() : view->gameObject()->GetComponent<engine::RectTransform>();
  if (!viewport) return;
  // Bring the row's top to the view's top, then 100 units lower.
  view->ScrollBy({0, viewport->worldRect().yMax() - rowRect->worldRect().yMax() - 100});
}

// --- the team boards

ClanLeaderBoardData GetLeaderboard::ProcessClanJson(const std::string& body) {
  // Follows the same pattern as ProcessJson: the stored board is emptied first, success is set
  // only past the status check, and the row columns are filled in step.
  clan_ldData = ClanLeaderBoardData();
  ClanLeaderBoardData& d = clan_ldData;
  JSONNode root = platform::JSON::Parse(body);
  if (root["status"].Value() != "success") return d;
  ReadBoardHead(root, d);
  d.max_clans = root["max_clan"].AsInt();
  d.is_playerJoined = root["is_player_joined"].AsInt();
  d.success = true;
  JSONNode rows = root["row"];
  for (int i = 0; i < rows.Count(); ++i) {
    JSONNode row = rows[i];
    d.clan_id.push_back(row["clan_id"].Value());
    d.clan_name.push_back(TextOf(row["name"]));
    d.clan_high_score.push_back(row["highscore"].Value());
    d.clan_rank.push_back(row["rank"].Value());
    d.clan_winning.push_back(row["money"].Value());
    d.clan_coins.push_back(row["coins"].Value());
    d.logo_id.push_back(row["clan_logo"].AsInt());
  }
  return d;
}

void GetLeaderboard::DisplayDataClan(const ClanLeaderBoardData& d) {
  ShowGame(d.game_id);
  GameObject* bottom = bottom_panel.get();
  SetActive(bottom ? bottom->FindChild("Panel/BtnPlayAgain") : nullptr, true);
  SetChildText(gameObject(), "WinnersData/TotalWinning/text", MoneyGlyph::kCash + Fmt::Float(d.total_winnings));
  SetChildText(gameObject(), "WinnersData/Winners/text", Fmt::Int(d.winners));
  SetChildText(gameObject(), "WinnersData/TotalEntries/text",
               Fmt::Int(static_cast<int64_t>(d.clan_id.size())) + "/" + Fmt::Int(d.max_clans));
  SetChildText(gameObject(), "WinnersData/EntryFee/text", MoneyGlyph::kCash + Fmt::Int(d.entry_fee));
  SetChildText(gameObject(), "LeagueInformation/txt_leagueName", d.league_name);
  ShowLivesAndTime(d.lives, d.max_lives, d.end_time - d.current_time, d.is_cancelled);
  // Must come after ShowLivesAndTime, which sets the same panel by time alone and would bring it
  // back for a player who has not joined.
  if (d.is_playerJoined == 0) SetActive(bottom ? bottom->FindChild("Panel") : nullptr, false);

  // BindTeam and OpenClanPlayerLeaderboard both read clan_ldData, so the board shown has to be the
  // one stored there.
  if (&d != &clan_ldData) clan_ldData = d;
  GameManager* gm = GameManager::instance;
  if (engine::RecycledList* list = Rows()) list->Clear();
  int own = -1;
  for (size_t i = 0; i < d.clan_id.size(); ++i) {
    const bool mine = gm && !d.clan_id[i].empty() && WholeText(d.clan_id[i]) == gm->CLAN_ID;
    const int item = AddBoardRow(kTeamRow, mine, static_cast<int>(i));
    if (mine) own = item;
  }
  if (engine::RecycledList* list = Rows()) list->Refresh();
  if (own >= 0) ScrollToItem(own);
  SessionAnalytics::LogEvent("Leaderboard Opened",
                             {{"GameName", gm ? gm->SELECTED_GAME_NAME : ""}, {"ContestName", d.league_name}});
}

void GetLeaderboard::BindTeam(GameObject* row, int idx, bool own) {
  const ClanLeaderBoardData& d = clan_ldData;
  const size_t i = static_cast<size_t>(idx);
  if (i >= d.clan_id.size()) return;
  GameManager* gm = GameManager::instance;
  if (own) Tint(row);
  engine::SpritePtr logo = gm ? PictureForLogo(gm->avatars, d.logo_id[i]) : nullptr;
  engine::Debug::Log("logo id " + (logo ? logo->name : std::string("none")));
  if (!logo) {  // the template's picture, not the last team's this row showed
    GameObject* t = clanRowTemplate1 ? clanRowTemplate1->FindChild("profile_pic/Image") : nullptr;
    if (auto* img = t ? t->GetComponent<engine::Image>() : nullptr) logo = img->sprite;
  }
  if (GameObject* pic = row->FindChild("profile_pic/Image"))
    if (auto* img = pic->GetComponent<engine::Image>()) img->sprite = logo;
  // The leading # is part of the row's text; OpenClanPlayerLeaderboard drops the first character
  // before reading the number.
  SetChildText(row, "clan_id", "#" + d.clan_id[i]);
  SetChildText(row, "rank", results::RankCell(d.clan_rank[i]));
  SetChildText(row, "name", results::NameCell(d.clan_name[i], kTeamNameWidth, kNameSize));
  SetChildText(row, "high_score", results::ScoreCell(d.clan_high_score[i]));
  results::ShowWinnings(row, results::MoneyValue(d.clan_winning[i]), results::CoinValue(d.clan_coins[i]), true);
}

// Expects the id as a team row shows it: "#42" gives 42, but a bare "42" would lose its first
// digit and give 2. Winnings, name and logo are looked up in the board already loaded; for a team
// not found there they stay 0 and empty, and the request is still made.
void GetLeaderboard::OpenClanPlayerLeaderboard(const std::string& clanIdText) {
  SetActive(clanPlayer_panel ? clanPlayer_panel->FindChild("Panel/LoadingScreen") : nullptr, true);
  const int clanId = static_cast<int>(WholeText(clanIdText.empty() ? std::string() : clanIdText.substr(1)));
  int money = 0, logo = 0;
  std::string name;
  for (size_t i = 0; i < clan_ldData.clan_id.size(); ++i) {
    if (WholeText(clan_ldData.clan_id[i]) != clanId) continue;
    money = static_cast<int>(WholeText(clan_ldData.clan_winning[i]));
    name = clan_ldData.clan_name[i];
    logo = clan_ldData.logo_id[i];
    break;
  }
  StartTask(RequestClanPlayerLeaderboard(contestId, clanId, money, name, logo));
  if (clanPlayer_panel) {
    clanPlayer_panel->SetActive(true);
    if (tabHandler) tabHandler->currentVisibleObject.Add(clanPlayer_panel.get());
  }
}

// The name is taken by value because the function pauses at the request, and a reference to the
// caller's local string would be dead by the time the reply is displayed.
engine::Task GetLeaderboard::RequestClanPlayerLeaderboard(int contest, int clanId, int clanMoney, std::string clanName,
                                                          int logoId) {
  GameManager* gm = GameManager::instance;
  platform::Form f;
  f.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  f.AddField("contest_id", contest);
  f.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  f.AddField("clan_id", clanId);
  f.AddField("clan_money", clanMoney);
  f.AddField("version_no", gm ? gm->VERSION_NO : 0);
  form = f;
  platform::WebResult r = co_await platform::Web().Post(screen::ClanAddress(clanPlayerLeaderbrd_url), f);
  // Taken away before the result is examined, so a failure of either kind also leaves the members'
  // panel without its loading screen.
  SetActive(clanPlayer_panel ? clanPlayer_panel->FindChild("Panel/LoadingScreen") : nullptr, false);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(kSomethingWrong);
    co_return;
  }
  clan_playerData = ProcessJson2(r.text);
  if (clan_playerData.success) DisplayClanPlayerData(clan_playerData, clanName, logoId);
  else if (errorHandler) errorHandler->HandleError(r.text);
}

// Unlike the other two parsers this one fills a local board and touches no member; the caller
// stores the result, refused or not.
ClanPlayerLeaderboardData GetLeaderboard::ProcessJson2(const std::string& body) {
  ClanPlayerLeaderboardData d;
  JSONNode root = platform::JSON::Parse(body);
  if (root["status"].Value() != "success") return d;
  d.error = root["error"].Value();
  d.isContestActive = root["is_active"].AsInt();
  d.success = true;
  JSONNode rows = root["row"];
  for (int i = 0; i < rows.Count(); ++i) {
    JSONNode row = rows[i];
    d.player_id.push_back(row["player_id"].Value());
    d.name.push_back(TextOf(row["name"]));
    d.high_score.push_back(row["highscore"].Value());
    d.rank.push_back(row["rank"].Value());
    d.winning.push_back(row["money"].Value());
    d.fb_picUrl.push_back(results::PictureText(row["fb_pic_url"]));
    d.profile_picUrl.push_back(results::PictureText(row["profile_pic"]));
  }
  return d;
}

void GetLeaderboard::DisplayClanPlayerData(const ClanPlayerLeaderboardData& d, const std::string& clanName, int logoId) {
  GameManager* gm = GameManager::instance;
  if (txt_clanName) txt_clanName->text = clanName;
  if (img_clanLogo && gm)
    if (engine::SpritePtr logo = PictureForLogo(gm->avatars, logoId)) img_clanLogo->sprite = logo;
  // Member rows are separate objects and not recycled, so those of the previously opened team have
  // to be destroyed first.
  ClearRows(clanPlayer_content.get());
  bool member = false;
  // Needs its own pass: whether the player belongs to this team must be known before the first row
  // decides about its nudge button.
  for (const std::string& id : d.player_id) member |= gm && !id.empty() && WholeText(id) == gm->PLAYER_ID;
  // Nudging needs a running contest and membership of the team. Then the player's own row is
  // tinted and the other rows get the button; otherwise no row has either.
  const bool nudges = d.isContestActive != 0 && member;
  for (size_t i = 0; i < d.player_id.size(); ++i) {
    GameObject* row = NextRow(memberRowTemplate1, memberRowTemplate2, clanPlayer_content.get());
    if (!row) continue;
    const bool own = gm && !d.player_id[i].empty() && WholeText(d.player_id[i]) == gm->PLAYER_ID;
    if (nudges && own) Tint(row);
    SetActive(row->FindChild("btn_nudge"), nudges && !own);
    ShowPicture(row, d.profile_picUrl[i], d.fb_picUrl[i]);
    SetChildText(row, "txt_playerId", d.player_id[i]);
    SetChildText(row, "rank", results::RankCell(d.rank[i]));
    SetChildText(row, "name", results::NameCell(d.name[i], kTeamNameWidth, kNameSize));
    SetChildText(row, "high_score", results::ScoreCell(d.high_score[i]));
    // Negative winnings are shown as dots instead of an amount: -1 gives "...", while 20 gives the
    // cash sign and the formatted value.
    SetChildText(row, "winning_amount",
                 WholeText(d.winning[i]) < 0 ? std::string("...") : MoneyGlyph::kCash + results::MoneyValue(d.winning[i]));
  }
}

}  // namespace arena
