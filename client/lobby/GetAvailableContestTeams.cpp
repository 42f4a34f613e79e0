// The team contests of the contest lobby, from the clan address.
#include "client/core/ErrorHandler.h"
#include "client/core/Formats.h"
#include "client/core/GameManager.h"
#include "client/core/PictureTable.h"
#include "client/lobby/GetAvailableContest.h"
#include "client/lobby/LobbyCells.h"
#include "client/lobby/LobbyCommon.h"
#include "engine/ui/RecycledList.h"
#include "platform/http/Web.h"
#include "platform/text/Fmt.h"

namespace arena {

using platform::Fmt;

// Starts the request as a task and returns at once; the rows appear later, when the answer has
// been drawn.
void GetAvailableContest::GetClanContest() { StartTask(RequestClanContest()); }

// Posts the game form and branches on the record's status: 1 draws the rows, -1 brings up the
// GoToClan object, and another value hands the raw answer to the error handler. A transfer error
// returns before parsing, so the record already in GameManager stays as it was.
engine::Task GetAvailableContest::RequestClanContest() {
  platform::Form f = GameForm();
  const std::string url = screen::ClanAddress(get_active_contests_url);
  platform::WebResult r = co_await platform::Web().Post(url, f);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  std::shared_ptr<ClanContestData> record = ProcessJson2(r.text);
  if (record->status == 1) {
    DisplayData2(record);
  } else if (record->status == -1) {
    lobby::SetActive(GoToClan(), true);
  } else if (errorHandler) {
    errorHandler->HandleError(r.text);
  }
}

// Publishes the parsed record in GameManager before its status has been looked at, so an answer
// with status -1 replaces the earlier record too.
std::shared_ptr<ClanContestData> GetAvailableContest::ProcessJson2(const std::string& jsonString) {
  std::shared_ptr<ClanContestData> record = ParseClanContests(jsonString);
  if (GameManager::instance) GameManager::instance->clan_contestData = record;
  return record;
}

void GetAvailableContest::DisplayData2(std::shared_ptr<ClanContestData> cData) {
  // Team rows stand at the end of the list whichever answer came first: the
  // main list's build appends them again from this record.
  clanData_ = std::move(cData);
  AppendTeamRows();
}

// Cuts the list back to teamStart_, the row count it had before team rows were added. The value -1
// means no team rows stand in the list, so a second call changes nothing.
void GetAvailableContest::ClearTeamRows() {
  if (teamStart_ >= 0 && rows_) rows_->Truncate(teamStart_);
  teamStart_ = -1;
}

// Can be run again at will because it first removes its own rows. With 4 main rows and 3 team rows
// teamStart_ is 4; the next run cuts the list to 4 and appends afresh.
void GetAvailableContest::AppendTeamRows() {
  ClearTeamRows();
  if (!clanData_ || clanData_->status != 1) return;
  isAdShown = false;
  ad_count = 0;
  engine::RecycledList* list = Rows();
  if (!list) return;
  // Taken before the first Add, since ClearTeamRows needs the count without the team rows.
  teamStart_ = list->count();
  const ClanContestData& c = *clanData_;
  // Two passes put the joined contests first and keep the answer's order within each group: joined
  // flags no, yes, no, yes give the entries 1, 3, 0, 2. The number added is the index in the
  // record, which BindTeamRow uses, not the place in the list.
  for (int i = 0; i < c.count(); ++i)
    if (c.isPlayerJoined[i]) list->Add(kTeamJoinedRow, i);
  for (int i = 0; i < c.count(); ++i)
    if (!c.isPlayerJoined[i]) list->Add(kTeamOpenRow, i);
  list->Refresh();
  lobby::SetActive(loading_screen.get(), false);
  GameManager* gm = GameManager::instance;
  if (gm && gm->IS_TUTORIAL == 1 && list->count() > 0 && tutorialPanel2) {
    // The list's first row is lifted over the tutorial's dim, unless the list was built again since.
    engine::Ref<GetAvailableContest> self(this);
    // The callback runs 0.2 seconds later, so it tests the component, the list and the panel again
    // and compares this copied number with the current one.
    const int build = build_;
    engine::Engine::Current()->Schedule(0.2f, [self, build] {
      if (!self || self->build_ != build || !self->rows_ || !self->tutorialPanel2) return;
      if (engine::GameObject* first = self->rows_->Detach(0))
        first->transform().SetParent(&self->tutorialPanel2->transform(), true);
    });
  }
}

// Fills a row from entry i of the record's parallel lists; joined selects the tint, the lives
// figure and the buttons.
void GetAvailableContest::BindTeamRow(engine::GameObject* row, int i, bool joined) {
  if (!clanData_) return;
  const ClanContestData& c = *clanData_;
  if (joined)
    if (auto* bg = row->GetComponent<engine::Image>()) bg->color = engine::Color::Hex("#EBFFEC");
  lobby::SetChildText(row, "txt_contestId", Fmt::Int(c.contest_id[i]));
  lobby::SetChildText(row, "txt_contestType", Fmt::Int(c.type_id[i]));
  lobby::SetChildText(row, "txt_contestName", c.contest_name[i]);
  if (GameManager* gm = GameManager::instance)
    if (auto* img = lobby::ImageAt(row, "img_contest")) img->sprite = PictureForContestType(gm->league_icons, c.type_id[i]);
  // The button shows "$ " before a cash fee.
  lobby::FeeCells(row, c.entry_fee[i], c.fee_type[i], "$ ");
  // Both kinds are shown when both are above zero, otherwise the one that is; with neither, the
  // coin form shows 0.
  std::string prize;
  if (c.total_winnings[i] > 0 && c.coin_winnings[i] > 0)
    prize = std::string(MoneyGlyph::kCash) + Fmt::Float(c.total_winnings[i]) + "   " + MoneyGlyph::kCoins +
            Fmt::Int(c.coin_winnings[i]);
  else if (c.total_winnings[i] > 0)
    prize = std::string(MoneyGlyph::kCash) + Fmt::Float(c.total_winnings[i]);
  else
    prize = std::string(MoneyGlyph::kCoins) + Fmt::Int(c.coin_winnings[i]);
  lobby::SetChildText(row, "TotalPrize/txt_prize", prize);
  const int per = c.players_per_clan[i];
  // Widened to 64 bits before multiplying so that the product cannot overflow an int; 20 clans of
  // 5 players show 100.
  lobby::SetChildText(row, "TotalPlayers/txt_totalPlayers", Fmt::Int(static_cast<int64_t>(c.max_clans[i]) * per));
  lobby::SetChildText(row, "Teams/Team1/txt_playersJoined", Fmt::Int(c.joined_MyClanPlayers[i]) + "/" + Fmt::Int(per) + " JOINED");
  lobby::SetChildText(row, "Teams/Team2/txt_playersJoined",
                 Fmt::Int(c.joined_OtherClanPlayers[i]) + "/" + Fmt::Int(per) + " JOINED");
  lobby::FillBar(row, "Teams/Team1/bar_front", c.joined_MyClanPlayers[i], per);
  lobby::FillBar(row, "Teams/Team2/bar_front", c.joined_OtherClanPlayers[i], per);
  lobby::ConfirmCell(row, "txt_info1", {"img_info1"}, c.joined_clans[i], c.min_clans[i], "teams");
  // A maximum of 0 stands for unlimited lives. A joined row shows the lives left, an open one the
  // maximum.
  const bool unlimited = c.max_lives[i] == 0;
  lobby::LivesCell(row, joined ? c.lives[i] : c.max_lives[i], unlimited);
  lobby::TimeLeftCell(row, c.end_time[i], c.current_time);
  if (joined) {
    lobby::SetActive(row, "BtnPlay", true);
    lobby::SetActive(row, "BtnJoin", false);
    lobby::SetActive(row, "BtnFull", false);
    return;
  }
  // With 10 of 10 clans in, a player whose clan is not among them sees BtnFull. If the clan is in,
  // its own places decide: 3 of 5 taken still shows BtnJoin, 5 of 5 shows BtnFull.
  const bool clansFull = c.joined_clans[i] >= c.max_clans[i] && !c.isClanJoined[i];
  const bool placesFull =
      c.isClanJoined[i] && !c.isPlayerJoined[i] && c.joined_MyClanPlayers[i] >= c.players_per_clan[i];
  const bool full = clansFull || placesFull;
  lobby::SetActive(row, "BtnPlay", false);
  lobby::SetActive(row, "BtnJoin", !full);
  lobby::SetActive(row, "BtnFull", full);
}

}  // namespace arena
