/*
 * Fetches, parses and lists the player's contests on two tabs of one panel. OnEnable starts the
 * requests and OpenActive as separate tasks; Request stores a parsed answer and then raises
 * isActiveLoaded or isCompletedLoaded, which the Open tasks wait on before filling their recycled
 * lists. The lists hold item numbers, and the Bind methods look the contest up in
 * activeContestData, or through completedAt_ in completedPages_, so the data has to be in place
 * before rows are added. LoadMore skips the flags: Request hands its page straight to AddMoreData.
 * The member index carries the paging position from one answer to the next request.
 */
#include "client/results/GetMyContest.h"

#include "client/core/ErrorHandler.h"
#include "client/core/Formats.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/PictureTable.h"
#include "client/core/SessionAnalytics.h"
#include "client/lobby/Contest.h"
#include "client/results/ResultScreens.h"
#include "client/wallet/WalletCommon.h"
#include "engine/input/Input.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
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

// An active contest with fewer players than its minimum takes this colour on its text and bar;
// kConfirmedColour covers the other case.
constexpr const char* kUnconfirmedColour = "#E00A0A";
constexpr const char* kConfirmedColour = "#3876C8";
constexpr const char* kNewResultColour = "#E5FFDA";


// Accepts null because FindChild results are passed in unchecked. A Text takes precedence: an
// object with both a Text and an Image has just its text coloured.
void SetColour(GameObject* g, engine::Color c) {
  if (!g) return;
  if (auto* gr = g->GetComponent<engine::Text>()) gr->color = c;
  else if (auto* img = g->GetComponent<engine::Image>()) img->color = c;
}

}  // namespace

// --- showing

void GetMyContest::OnEnable() {
  // Paired with the Remove in OnDisable; BackButton asks this list whether the panel is on top.
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
  // Both flags have to drop before OpenActive starts, or its wait would end at once on the
  // previous visit's flag and list stale contests.
  isActiveLoaded = isCompletedLoaded = false;
  index = 0;
  SetActive(active_panel.get(), true);
  SetActive(tab_active.get(), true);
  SetActive(completed_panel.get(), false);
  SetActive(tab_completed.get(), false);
  // Rows left over from the last visit may still be bound after this. BindActive's range check
  // against rows() then returns early instead of reading past the emptied lists.
  activeContestData = completedContestData = loadMoreData = MyContestData();
  ShowActive();
  StartTask(ReqActiveContest());
  // The index is passed by value, so this request asks for position 0 whatever the member holds by
  // the time it is sent.
  StartTask(ReqCompletedContest(index));
  GameManager* gm = GameManager::instance;
  if (gm && gm->IS_STORE_BUILD) {
    for (engine::Text* t : {txt_ownMoney.get(), txt_ownCoins.get()}) {
      // The button sits on the parent of the money or coin label, so the label's parent is what
      // gets disabled in a store build.
      GameObject* holder = t ? t->gameObject()->parent() : nullptr;
      if (auto* b = holder ? holder->GetComponent<engine::Button>() : nullptr) b->interactable = false;
    }
  }
  if (contest) contest->GetUserMoney(txt_ownMoney.get(), txt_ownCoins.get());
  // The count is shown here but not reset; NotificationRead clears it and hides the badge once the
  // completed list has been opened.
  if (gm && gm->END_CONTEST_NOTIFICATION_COUNT > 0 && contestEnd_notification1) {
    contestEnd_notification1->SetActive(true);
    if (auto* t = contestEnd_notification1->GetComponentInChildren<engine::Text>(true))
      t->text = Fmt::Int(gm->END_CONTEST_NOTIFICATION_COUNT);
  }
}

void GetMyContest::OnDisable() {
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
}

void GetMyContest::Update() {
  // Goes through BackButton, so the key obeys the same top-of-the-stack check as a tap.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackButton();
}

void GetMyContest::BackButton() {
  // Several visible objects can see the same key press; the panel reacts only when it is the top
  // one, so that one press does not also close what lies beneath a popup.
  if (!tabHandler || tabHandler->currentVisibleObject.TopAtBackPress() != gameObject()) return;
  gameObject()->SetActive(false);
  tabHandler->ChangeTab(1);
}

void GetMyContest::ShowActive() {
  SessionAnalytics::LogEvent("ActiveLeague");
  StartTask(OpenActive());
}

// Sends no request of its own: the list is rebuilt from the completedContestData fetched by
// OnEnable, after waiting for it if need be.
void GetMyContest::ShowCompleted() {
  SessionAnalytics::LogEvent("CompleteLeague");
  StartTask(OpenCompleted());
}

// Asks for the page at the position ProcessJson stored from the last successful completed answer,
// or the one OpenCompleted set.
void GetMyContest::LoadMore() {
  engine::Debug::Log("index " + Fmt::Int(index));
  StartTask(ReqLoadMore(index));
}

// --- requests

engine::Task GetMyContest::ReqActiveContest() { return Request(Kind::Active, 0); }

engine::Task GetMyContest::ReqCompletedContest(int pageIndex) {
  // The completed answer comes three seconds after the panel opens at the earliest; a player who
  // switches tabs sooner sees completed_loader until isCompletedLoaded is set.
  co_await engine::WaitForSeconds(3);
  co_await Request(Kind::Completed, pageIndex);
}

engine::Task GetMyContest::ReqLoadMore(int pageIndex) { return Request(Kind::LoadMore, pageIndex); }

// Shared by the three kinds of fetch. Completed and LoadMore use the same endpoint and differ in
// where the answer goes: the first replaces completedContestData, the second is appended to the
// list on screen. An active request ignores pageIndex.
engine::Task GetMyContest::Request(Kind kind, int pageIndex) {
  platform::Form f = wallet::SessionForm();
  if (kind != Kind::Active) f.AddField("index", pageIndex);
  form = f;
  const std::string& endpoint = kind == Kind::Active ? getActiveContest_url : getCompletedContest_url;
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(endpoint), f);
  // A transport failure ends here, with no data stored and no flag raised; only an answer that
  // arrived reaches ProcessJson.
  if (!r.ok()) {
    engine::Debug::Log(r.error);
    SetChildText(error_popUp.get(), "Panel/Text", ":)" + r.error);
    SetActive(error_popUp.get(), true);
    co_return;
  }
  MyContestData d = ProcessJson(r.text, kind == Kind::Active ? 1 : 2);
  // The data is stored before its flag is raised, since OpenActive and OpenCompleted read it as
  // soon as they see the flag.
  if (d.status == 1) {
    if (kind == Kind::Active) {
      engine::Debug::Log("Open active");
      activeContestData = std::move(d);
      isActiveLoaded = true;
    } else if (kind == Kind::Completed) {
      completedContestData = std::move(d);
      isCompletedLoaded = true;
    } else {
      loadMoreData = d;
      AddMoreData(loadMoreData);
    }
  } else if (d.status == 2) {
    if (kind == Kind::Active) {
      activeContestData = std::move(d);
      SetActive(loading_screen.get(), false);
      SetActive(EmptyText(active_panel), true);
      isActiveLoaded = true;
    } else if (kind == Kind::Completed) {
      completedContestData = std::move(d);
      SetActive(EmptyText(completed_panel), true);
      isCompletedLoaded = true;
    } else if (engine::RecycledList* list = CompletedRows(); list && list->count() > 0) {
      // Rebinding lets BindLoadMore change the text of the last row in place. The contests already
      // listed stay, and index stays too, because ProcessJson returns before reading it from an
      // empty answer.
      noMoreData_ = true;
      list->Rebind();
    }
  } else {
    if (errorHandler) errorHandler->HandleError(r.text);
    engine::Debug::Log("the error is " + d.error);
    // A word the error handler shows nothing for must not leave the list loading forever.
    if (!results::ErrorShowsPopup(r.text)) {
      SetActive((kind == Kind::Active ? active_loader : completed_loader).get(), false);
      SetActive(loading_screen.get(), false);
    }
  }
}

engine::Task GetMyContest::NotificationRead() {
  platform::Form f;
  GameManager* gm = GameManager::instance;
  f.AddField("version_no", gm ? gm->VERSION_NO : 0);
  f.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  f.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  co_await platform::Web().Post(screen::MainAddress(notification_read), f);
  // Looked up again because the request may take many frames, and the pointer read before the wait
  // may no longer be valid.
  if ((gm = GameManager::instance)) gm->END_CONTEST_NOTIFICATION_COUNT = 0;
  SetActive(contestEnd_notification1.get(), false);
  SetActive(contestEnd_notification2.get(), false);
}

// Turns an answer into one record, with status 1 for "success", 2 for "empty" and 0 for any other
// word, whose error text is kept. Pass kind 2 for completed pages: it also moves the member index,
// so parsing is not free of side effects.
MyContestData GetMyContest::ProcessJson(const std::string& body, int kind) {
  MyContestData d;
  JSONNode root = platform::JSON::Parse(body);
  const std::string status = root["status"].Value();
  if (status == "empty") {
    d.status = 2;
    return d;
  }
  if (status != "success") {
    d.error = root["error"].Value();
    return d;
  }
  d.status = 1;
  d.error = root["error"].Value();
  d.current_time = results::ReadDate(root["current_time"]);
  // Active answers must leave index alone, because it is the paging position of the completed
  // list.
  if (kind == 2) {
    index = root["index"].AsInt();
    engine::Debug::Log("indexxxx " + Fmt::Int(index));
  }
  JSONNode rows = root["row"];
  // Each pass appends one value to each list, which keeps position i the same contest in all of
  // them. A new field needs its push here, or the Bind methods would index past its end.
  for (int i = 0; i < rows.Count(); ++i) {
    JSONNode row = rows[i];
    d.contest_id.push_back(row["id"].AsInt());
    d.no_player.push_back(row["no_player"].AsInt());
    d.type_id.push_back(row["type_id"].AsInt());
    d.max_players.push_back(row["max_players"].AsInt());
    d.entry_fee.push_back(row["entry_fee"].AsInt());
    d.fee_type.push_back(row["fee_type"].Value());
    d.max_lives.push_back(row["max_lives"].AsInt());
    d.lives.push_back(row["lives"].AsInt());
    d.rank.push_back(row["rank"].AsInt());
    d.my_winnings.push_back(row["my_winnings"].AsFloat());
    d.my_coinWinnings.push_back(row["my_coin_winnings"].AsInt());
    d.min_players.push_back(row["min_players"].AsInt());
    d.is_canceled.push_back(row["is_cancel"].AsInt());
    d.duration.push_back(row["duration"].AsInt());
    d.total_winnings.push_back(row["total_winnings"].AsFloat());
    d.coin_winnings.push_back(row["coin_winnings"].AsInt());
    d.contestType_name.push_back(row["name"].Value());
    d.game_name.push_back(row["game_name"].Value());
    d.game_id.push_back(row["game_id"].AsInt());
    d.start_time.push_back(results::ReadDate(row["start_time"]));
    // Uses the start and duration pushed just above, so it has to follow both. A start of 10:00
    // with a duration of 3 gives an end of 13:00.
    d.end_time.push_back(d.start_time.back().AddHours(d.duration.back()));
    d.isActive.push_back(row["is_active"].AsInt());
    d.isResult.push_back(row["is_result"].AsInt());
  }
  return d;
}

// --- the lists

GameObject* GetMyContest::List(const ObjRef& panel) const {
  engine::Transform* first = panel ? panel->transform().GetChild(0) : nullptr;
  GameObject* view = first ? first->gameObject()->FindChild("scrolRect") : nullptr;
  auto* scroll = view ? view->GetComponent<engine::ScrollRect>() : nullptr;
  // Prefers the scroll view's content object and falls back to the view itself when there is no
  // ScrollRect or it has no content.
  return scroll && scroll->content ? scroll->content->gameObject() : view;
}

GameObject* GetMyContest::EmptyText(const ObjRef& panel) const {
  engine::Transform* first = panel ? panel->transform().GetChild(0) : nullptr;
  return first ? first->gameObject()->FindChild("Text") : nullptr;
}

// Finds the list once and caches it. The early return matters: a second AddKind would register the
// binder again. When the list is not found nothing is cached, so the next call looks again.
engine::RecycledList* GetMyContest::ActiveRows() {
  if (activeRows_) return activeRows_.get();
  GameObject* list = List(active_panel);
  auto* rows = list ? list->GetComponent<engine::RecycledList>() : nullptr;
  if (!rows) return nullptr;
  activeRows_ = rows;
  // The first kind added is number 0, the number OpenActive passes to Add.
  rows->AddKind(activeRowTemplate.get(), [this](GameObject* r, int i) { BindActive(r, i); });
  return rows;
}

engine::RecycledList* GetMyContest::CompletedRows() {
  if (completedRows_) return completedRows_.get();
  GameObject* list = List(completed_panel);
  auto* rows = list ? list->GetComponent<engine::RecycledList>() : nullptr;
  if (!rows) return nullptr;
  completedRows_ = rows;
  // Added in CompletedKind's order.
  rows->AddKind(completedRowTemplate.get(), [this](GameObject* r, int i) { BindCompleted(r, i, false); });
  // Same template as the plain row; the separate kind exists to pass markedNew to the binder.
  rows->AddKind(completedRowTemplate.get(), [this](GameObject* r, int i) { BindCompleted(r, i, true); });
  rows->AddKind(loadMoreTemplate.get(), [this](GameObject* r, int) { BindLoadMore(r); });
  return rows;
}

// Fills the cells that active and completed rows share. The index is not checked here; both
// callers check theirs first.
void GetMyContest::FillCommon(GameObject* row, const MyContestData& d, int i) {
  GameManager* gm = GameManager::instance;
  // Pictures are set even when missing, so a reused row does not keep another contest's.
  if (GameObject* icon = row->FindChild("Img_gameIcon"))
    if (auto* img = icon->GetComponent<engine::Image>(); img && gm) img->sprite = PictureForGame(gm->gameIcons, d.game_id[i]);
  SetChildText(row, "txt_gameName", d.game_name[i]);
  SetChildText(row, "txt_contestId", Fmt::Int(d.contest_id[i]));
  SetChildText(row, "txt_contestName", d.contestType_name[i]);
  if (GameObject* trophy = row->FindChild("Img_trophy"))
    if (auto* img = trophy->GetComponent<engine::Image>(); img && gm)
      img->sprite = PictureForContestType(gm->league_icons, d.type_id[i]);
  // A fee of 0 reads FREE whatever the fee type. Otherwise type "c" takes the coin sign and any
  // other type the cash sign.
  if (d.entry_fee[i] == 0) SetChildText(row, "EntryFee/txt_entryFee", "FREE");
  else
    SetChildText(row, "EntryFee/txt_entryFee",
                 {d.fee_type[i] == "c" ? MoneyGlyph::kCoins : MoneyGlyph::kCash, Fmt::Int(d.entry_fee[i])});
  SetChildText(row, "Rank/txt_rank", {Fmt::Int(d.rank[i]), "/", Fmt::Int(d.max_players[i])});
  // Cash wins when there is some, and also when there is nothing at all. Cash 0 with 50 coins
  // shows 50 coins, 0 with 0 shows cash 0, and 20 with 50 shows just the cash.
  if (d.my_winnings[i] > 0 || d.my_coinWinnings[i] < 1)
    SetChildText(row, "Winning/txt_winning", {MoneyGlyph::kCash, Fmt::Float(d.my_winnings[i])});
  else SetChildText(row, "Winning/txt_winning", {MoneyGlyph::kCoins, Fmt::Int(d.my_coinWinnings[i])});
}

// The item is a position in completedAt_, not in a page. If row 1 of the first page was left out,
// item 1 maps to the pair (0, 2), the third contest of page 0.
void GetMyContest::BindCompleted(GameObject* row, int item, bool markedNew) {
  if (item < 0 || static_cast<size_t>(item) >= completedAt_.size()) return;
  const auto [page, i] = completedAt_[static_cast<size_t>(item)];
  const MyContestData& d = completedPages_[static_cast<size_t>(page)];
  FillCommon(row, d, i);
  if (d.total_winnings[i] > 0 || d.coin_winnings[i] < 1)
    SetChildText(row, "TotalPrice/txt_price", {MoneyGlyph::kCash, Fmt::Float(d.total_winnings[i])});
  else SetChildText(row, "TotalPrice/txt_price", {MoneyGlyph::kCoins, Fmt::Int(d.coin_winnings[i])});
  SetChildText(row, "Time/txt_time", d.start_time[i].ToString());
  // Every page marks its winners and cancelled contests, not only the first.
  SetActive(row->FindChild("img_winner"), d.my_winnings[i] > 0);
  SetActive(row->FindChild("txt_contestCancelled"), d.is_canceled[i] != 0);
  auto* bg = row->GetComponent<engine::Image>();
  const auto* plain = completedRowTemplate ? completedRowTemplate->GetComponent<engine::Image>() : nullptr;
  // The colour is written for plain rows too, taken from the template, so a reused row object
  // cannot keep the tint of a new result.
  if (bg && markedNew) bg->color = engine::Color::Hex(kNewResultColour);
  else if (bg && plain) bg->color = plain->color;
}

void GetMyContest::BindLoadMore(GameObject* row) {
  if (auto* t = row->GetComponentInChildren<engine::Text>(true)) {
    // The template keeps the original wording. Copying it back undoes "No More Data" on a reused
    // row after OpenCompleted has cleared noMoreData_.
    const engine::Text* was = loadMoreTemplate ? loadMoreTemplate->GetComponentInChildren<engine::Text>(true) : nullptr;
    if (noMoreData_) t->text = "No More Data";
    else if (was) t->text = was->text;
  }
}

// The item is the contest's own position in activeContestData, since OpenActive adds it unfiltered
// by number.
void GetMyContest::BindActive(GameObject* row, int i) {
  const MyContestData& d = activeContestData;
  if (i < 0 || i >= d.rows()) return;
  FillCommon(row, d, i);
  // Coins are the fallback here, so a contest with neither prize shows 0 coins, whereas
  // BindCompleted shows 0 in cash.
  if (d.total_winnings[i] > 0) SetChildText(row, "TotalPrice/txt_price", {MoneyGlyph::kCash, Fmt::Float(d.total_winnings[i])});
  else SetChildText(row, "TotalPrice/txt_price", {MoneyGlyph::kCoins, Fmt::Int(d.coin_winnings[i])});
  GameObject* cell = row->FindChild("LivesRemaining");
  GameObject* hearts = cell ? cell->FindChild("Lives") : nullptr;
  // Tested first, so a maximum of 0 reads as unlimited whatever lives holds. Otherwise lives 2
  // shows two hearts and no text, and lives 0 shows "None".
  if (d.max_lives[i] == 0) {
    SetActive(cell ? cell->FindChild("txt_lives") : nullptr, true);
    SetChildText(cell, "txt_lives", "Unlimited");
    results::ShowIcons(hearts, 0);
  } else if (d.lives[i] != -1) {
    SetActive(cell ? cell->FindChild("txt_lives") : nullptr, d.lives[i] == 0);
    if (d.lives[i] == 0) SetChildText(cell, "txt_lives", "None");
    results::ShowIcons(hearts, d.lives[i]);
  } else {
    // A lives value of -1 leaves no remaining count to draw, so the maximum is used: 5 gives the
    // text "5 lives".
    const bool many = d.max_lives[i] > 3;
    SetActive(cell ? cell->FindChild("txt_lives") : nullptr, many);
    if (many) SetChildText(cell, "txt_lives", {Fmt::Int(d.max_lives[i]), " lives"});
    results::ShowIcons(hearts, 0);
  }
  // Both times come from the same answer, so the device clock plays no part. The text is a
  // snapshot and does not count down while the panel is open.
  const platform::TimeSpan left = d.end_time[i] - d.current_time;
  SetChildText(row, "TimeRemaining/txt_timeLeft", {Fmt::Int(left.Hours()), "h", Fmt::Int(left.Minutes()), "m"});
  SetChildText(row, "PlayersJoined/text1", {Fmt::Int(d.no_player[i]), "/", Fmt::Int(d.max_players[i]), " players joined"});
  // A minimum of 0 means no minimum, so the contest counts as confirmed. With a minimum of 5, 3
  // players are still waiting and 5 are confirmed.
  const bool waiting = d.min_players[i] != 0 && d.no_player[i] < d.min_players[i];
  const engine::Color colour = engine::Color::Hex(waiting ? kUnconfirmedColour : kConfirmedColour);
  GameObject* text2 = row->FindChild("PlayersJoined/text2");
  if (auto* t = text2 ? text2->GetComponent<engine::Text>() : nullptr) {
    if (waiting) screen::SetText(t, {"Will be confirmed when ", Fmt::Int(d.min_players[i]), " players join"});
    else screen::SetText(t, "Confirmed");
    t->color = colour;
  }
  SetColour(row->FindChild("PlayersJoined/bar_front"), colour);
  SetColour(row->FindChild("PlayersJoined/Image"), colour);
  // A fraction of the seats, and nothing filled when the contest gives no seat count.
  const float fill = d.max_players[i] > 0 ? static_cast<float>(d.no_player[i]) / d.max_players[i] : 0.f;
  // With 3 of 12 players the bar is filled to 0.25; the cast to float before the division keeps
  // that from becoming 0.
  if (GameObject* bar = row->FindChild("PlayersJoined/bar_front"))
    if (auto* img = bar->GetComponent<engine::Image>()) img->SetFillAmount(fill);
  // An ended contest is still in this list because its result is not out yet, so the play button
  // gives way to the calculating text.
  const bool ended = d.isActive[i] == 0;
  SetActive(row->FindChild("BtnPlay"), !ended);
  SetActive(row->FindChild("txt_calculatingResult"), ended);
  // Has to come after the time left was written above, because it replaces that text.
  if (ended) SetChildText(row, "TimeRemaining/txt_timeLeft", "00h 00m");
}

// Shows the panel with its loader, waits for the data, then rebuilds the list from scratch, so
// calling it again does not duplicate rows.
engine::Task GetMyContest::OpenActive() {
  SetActive(active_panel.get(), true);
  SetActive(completed_panel.get(), false);
  SetActive(active_loader.get(), true);
  co_await engine::WaitUntil([this] { return isActiveLoaded; });
  co_await engine::WaitForSeconds(0.1f);
  SetActive(active_loader.get(), false);
  SetActive(tab_active.get(), true);
  SetActive(tab_completed.get(), false);
  engine::RecycledList* rows = ActiveRows();
  if (rows) rows->Clear();
  const MyContestData& d = activeContestData;
  int added = 0;
  if (d.status == 2) {
    engine::Debug::Log("no data available, dont show");
  } else if (rows) {
    for (int i = 0; i < d.rows(); ++i) {
      // Contests that already have a result belong to the completed list.
      if (d.isResult[i] != 0) continue;
      // Passes the data position, not the count of rows added: with contests 0, 1 and 2, where 1
      // has its result, the items are 0 and 2.
      rows->Add(0, i);
      ++added;
    }
    rows->Refresh();  // the rows in view are there before the next frame
  }
  // Covers an empty answer as well as one whose contests all have their results.
  SetActive(EmptyText(active_panel), added == 0);
}

// Mirrors OpenActive for the completed tab, but rebuilds from the first page alone; pages appended
// by LoadMore are dropped and have to be loaded again.
engine::Task GetMyContest::OpenCompleted() {
  SetActive(active_panel.get(), false);
  SetActive(completed_panel.get(), true);
  SetActive(completed_loader.get(), true);
  co_await engine::WaitUntil([this] { return isCompletedLoaded; });
  co_await engine::WaitForSeconds(0.1f);
  SetActive(completed_loader.get(), false);
  // Replaces the position that ProcessJson stored, which may have advanced past pages this rebuild
  // drops.
  index = 5;
  SetActive(tab_active.get(), false);
  SetActive(tab_completed.get(), true);
  engine::RecycledList* rows = CompletedRows();
  if (rows) rows->Clear();
  // Both go together, since the pairs in completedAt_ point into completedPages_ by number.
  completedPages_.clear();
  completedAt_.clear();
  noMoreData_ = false;
  GameManager* gm = GameManager::instance;
  if (completedContestData.status != 2 && rows) {
    // The count of unseen results has to be read before NotificationRead, started below, sets it
    // to 0; otherwise no row would be marked as new.
    AddCompletedPage(completedContestData, gm ? gm->END_CONTEST_NOTIFICATION_COUNT : 0);
    rows->Add(kLoadMoreRow, 0);
    rows->Refresh();
    SetActive(EmptyText(completed_panel), false);
  }
  if (gm && gm->END_CONTEST_NOTIFICATION_COUNT > 0) StartTask(NotificationRead());
  engine::Transform* first = completed_panel ? completed_panel->transform().GetChild(0) : nullptr;
  GameObject* view = first ? first->gameObject()->FindChild("scrolRect") : nullptr;
  if (auto* scroll = view ? view->GetComponent<engine::ScrollRect>() : nullptr) scroll->SetVerticalNormalizedPosition(1);
}

// The page's finished contests at the list's end; the first `markedNew` are the ones not seen yet.
void GetMyContest::AddCompletedPage(const MyContestData& page, int markedNew) {
  engine::RecycledList* rows = CompletedRows();
  if (!rows) return;
  const int p = static_cast<int>(completedPages_.size());
  // Keeps its own copy, because the binders read the page long after loadMoreData has been
  // overwritten by a later one.
  completedPages_.push_back(page);
  int k = 0;
  for (int i = 0; i < page.rows(); ++i) {
    // Filters page 0 alone, dropping contests that are still running or have no result; later
    // pages are listed whole.
    if (p == 0 && (page.isActive[i] != 0 || page.isResult[i] != 1)) continue;
    // Counts the rows listed, not the rows read. With markedNew 2 and a first contest that is
    // skipped, the second and third contests get the new colour.
    ++k;
    completedAt_.emplace_back(p, i);
    rows->Add(k <= markedNew ? kNewResultRow : kCompletedRow, static_cast<int>(completedAt_.size()) - 1);
  }
}

void GetMyContest::AddMoreData(const MyContestData& page) {
  engine::RecycledList* rows = CompletedRows();
  if (!rows) return;
  // The load-more row is taken off the end and added again below, so it stays last. The count test
  // comes first because an empty list has no last kind to ask for.
  if (rows->count() > 0 && rows->kindOf(rows->count() - 1) == kLoadMoreRow) rows->Truncate(rows->count() - 1);
  AddCompletedPage(page, 0);
  rows->Add(kLoadMoreRow, 0);
  rows->Refresh();
}

}  // namespace arena
