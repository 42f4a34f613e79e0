/*
 * Fills and runs the page a player sees before paying for a contest or battle. OnEnable reads the
 * entry flags from GameManager and picks one of three routes, which find the contest's type and
 * start RequestContestPrizeList; its answer goes through ProcessJson to DisplayData, which builds
 * the rows and calls the player or the clan variant for the rest. The flags and the hidden id text
 * must therefore be set before the page is activated. The fee shown is also written into Contest,
 * which uses it later to judge whether a join was charged.
 */
#include "client/lobby/ConfirmEnterContest.h"

#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/ShowAdWhenReady.h"
#include "client/ads/VideoAdsButton.h"
#include "client/core/ErrorHandler.h"
#include "client/core/Formats.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/PictureTable.h"
#include "client/core/ScreenKit.h"
#include "client/core/SessionAnalytics.h"
#include "client/lobby/Contest.h"
#include "client/lobby/ContestRecords.h"
#include "engine/input/Input.h"
#include "engine/ui/Selectable.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"

namespace arena {

namespace {

using platform::Fmt;

void SetClickable(engine::GameObject* g, bool on) {
  if (auto* b = g ? g->GetComponent<engine::Button>() : nullptr) b->interactable = on;
}

bool BattleEntry(const GameManager* gm) { return gm && (gm->IS_MULTIPLAYER || gm->IS_MULTIPLAYER_BOT); }

// Equal bounds give a single place, "Rank : 1"; different ones a range, "Rank : 4 - 10".
std::string RankText(bool team, int lower, int upper) {
  std::string s = team ? "Team : " : "Rank : ";
  s += Fmt::Int(lower);
  if (lower != upper) s += " - " + Fmt::Int(upper);
  return s;
}

}  // namespace

engine::GameObject* ConfirmEnterContest::Child(std::string_view path) const { return gameObject()->FindChild(path); }

engine::Text* ConfirmEnterContest::TextAt(std::string_view path) const {
  engine::GameObject* g = Child(path);
  return g ? g->GetComponent<engine::Text>() : nullptr;
}

void ConfirmEnterContest::SetText(std::string_view path, const std::string& text) {
  if (engine::Text* t = TextAt(path)) t->text = text;
}

void ConfirmEnterContest::SetShown(std::string_view path, bool on) {
  if (engine::GameObject* g = Child(path)) g->SetActive(on);
}

void ConfirmEnterContest::SetConfirmLabel(std::string_view button, const std::string& label) {
  engine::GameObject* b = Child(button);
  engine::GameObject* t = b ? b->FindChild("Text") : nullptr;
  if (auto* text = t ? t->GetComponent<engine::Text>() : nullptr) text->text = label;
}

// With a fee of 50 in cash and a bonus share of 20, the first line says 20 from bonus and the
// second 30 from the wallet. Coins, or a bonus share below 1, put the whole fee on the first line
// and hide the second.
void ConfirmEnterContest::ShowFeeLines(bool coins, int fee, int maxBonus) {
  const char* line1 = "BottomPanel/txt_moneyDeductFromAccnt1";
  const char* line2 = "BottomPanel/txt_moneyDeductFromAccnt2";
  if (coins || maxBonus < 1) {
    SetText(line1, (coins ? MoneyGlyph::kCoins : MoneyGlyph::kCash) + Fmt::Int(fee) + kDeductAccount);
    SetShown(line2, false);
    return;
  }
  SetText(line1, MoneyGlyph::kCash + Fmt::Int(maxBonus) + kDeductBonus);
  SetShown(line2, true);
  // Widened before subtracting, so no pair of ints can overflow. A fee of 20 with a bonus of 20
  // leaves 0, and the second line is then empty text.
  const int64_t rest = int64_t(fee) - maxBonus;
  SetText(line2, rest >= 1 ? MoneyGlyph::kCash + Fmt::Int(rest) + kDeductWallet : std::string());
}

void ConfirmEnterContest::OnEnable() {
  GameManager* gm = GameManager::instance;
  if (gm && gm->IS_STORE_BUILD) {
    for (engine::Text* t : {txt_ownMoney.get(), txt_ownCoins.get()})
      if (auto* b = t ? t->gameObject()->GetComponentInParent<engine::Button>() : nullptr) b->interactable = false;
  }
  // Contest makes this button unclickable while it asks about a live battle, and a failed request
  // leaves it so; opening the page is what brings it back.
  SetClickable(Child("BottomPanel/BtnConfirm"), true);
  // Paired with the Remove in OnDisable. BackButton closes the page only while this list names it
  // as the top object.
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
  SessionAnalytics::LogEvent("RankScreen");
  const bool tutorial = gm && gm->IS_TUTORIAL == 1;
  // The way back stays during the tutorial too: a new player who taps a
  // contest by mistake must not be stuck on its confirm page.
  SetShown("Head/btn_back", true);
  SetShown("BottomPanel/img_thumb", tutorial);

  int contestId = 0;
  // A battle has no contest id yet, and the hidden text may still hold that of an earlier contest,
  // so battles keep 0.
  if (!BattleEntry(gm) && txt_contestId)
    contestId = static_cast<int>(platform::ParseWholeNumber(txt_contestId->text).value_or(0));
  // Player contests and battles, entries from the Team tab, and other team entries each find the
  // contest's type in a different place.
  if (!gm || !gm->isTeamGame) ShowEnterTheContestData(contestId);
  else if (gm->fromTeamPage) ShowEnterTheContestDataTeam2(contestId);
  else ShowEnterTheContestDataTeam(contestId);

  // Besides the two labels, this gives Contest the balance from before the join, against which a
  // join with a lost answer is judged.
  if (contest) contest->GetUserMoney(txt_ownMoney.get(), txt_ownCoins.get());
}

void ConfirmEnterContest::OnDisable() {
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
}

void ConfirmEnterContest::Update() {
  if (engine::Input::backPressed()) BackButton();
}

// Steps back out of the entry: the battle type and the two battle flags are cleared, so what the
// player opens next does not start out as a battle.
void ConfirmEnterContest::BackButton() {
  // While a battle is being launched its flags must reach the game scene.
  if (contest && contest->battleLaunchPending()) return;
  if (GameManager* gm = GameManager::instance) {
    gm->CURRENT_CONTEST_TYPE_ID = 0;
    gm->IS_MULTIPLAYER = false;
    gm->IS_MULTIPLAYER_BOT = false;
  }
  // With another object on top of the list, the press belongs to that one and this page stays
  // open.
  if (tabHandler && tabHandler->currentVisibleObject.TopAtBackPress() == gameObject()) gameObject()->SetActive(false);
}

// Facebook's ad is tried first and Mintegral's only when Facebook has none loaded; with neither
// ready, nothing happens.
void ConfirmEnterContest::ShowRewardedVideoAd() {
  if (fbAdManager && fbAdManager->isRewardLoaded) fbAdManager->ShowRewardedVideoJoinContest();
  else if (mintAds && mintAds->IsRewardReady()) mintAds->ShowRewardedVideoJoinContest();
}

// Finds the contest type for the chart request. A battle already has it in GameManager; a contest
// is looked up by id in the available contests, and one that is not there is asked for with type
// 0.
void ConfirmEnterContest::ShowEnterTheContestData(int contestId) {
  if (loadingScreen) loadingScreen->SetActive(true);
  GameManager* gm = GameManager::instance;
  int type = 0;
  if (BattleEntry(gm)) {
    type = gm->CURRENT_CONTEST_TYPE_ID;
  } else if (gm && gm->available_contestData) {
    const AvailableContestData& d = *gm->available_contestData;
    // The ids and types are separate lists matched by index, so the loop stops at the end of the
    // shorter one.
    for (size_t i = 0; i < d.contest_id.size() && i < d.type_id.size(); ++i)
      if (d.contest_id[i] == contestId) {
        type = d.type_id[i];
        break;
      }
  }
  StartTask(RequestContestPrizeList(type, contestId));
}

// The same lookup as for player contests, but in the clan contest lists; an unknown id again gives
// type 0.
void ConfirmEnterContest::ShowEnterTheContestDataTeam(int contestId) {
  if (loadingScreen) loadingScreen->SetActive(true);
  GameManager* gm = GameManager::instance;
  int type = 0;
  if (gm && gm->clan_contestData) {
    const ClanContestData& d = *gm->clan_contestData;
    for (size_t i = 0; i < d.contest_id.size() && i < d.type_id.size(); ++i)
      if (d.contest_id[i] == contestId) {
        type = d.type_id[i];
        break;
      }
  }
  StartTask(RequestContestPrizeList(type, contestId));
}

// Zero stands for unlimited: the word takes the place of the lives picture, and any other number
// does the reverse.
void ConfirmEnterContest::ShowLivesCell(int maxLives) {
  SetShown("BottomPanel/LivesRemaining/txt_lives", maxLives == 0);
  if (maxLives == 0) SetText("BottomPanel/LivesRemaining/txt_lives", "Unlimited");
  SetShown("BottomPanel/LivesRemaining/Lives", maxLives != 0);
}

// The Team tab's record already holds the fee, the prize and the counts, so they are shown before
// the chart is asked for. The teamTabContest callback may be unset, which counts as not found.
void ConfirmEnterContest::ShowEnterTheContestDataTeam2(int contestId) {
  if (loadingScreen) loadingScreen->SetActive(true);
  std::optional<TeamTabContest> found = teamTabContest ? teamTabContest(contestId) : std::nullopt;
  if (!found) return;  // not among the team's active contests: no chart to ask for
  const TeamTabContest& c = *found;
  SetText("GameInfo/text_timeLeft", TimeLeftText(c.end_time - c.current_time));
  SetText("BottomPanel/txt_moneyDeductFromAccnt", MoneyGlyph::kCash + Fmt::Int(c.entry_fee) + kDeductAccount);
  SetConfirmLabel("BottomPanel/BtnConfirm",
                  c.entry_fee != 0 ? "Confirm ($ " + Fmt::Int(c.entry_fee) + ")" : "Confirm (Free)");
  ShowLivesCell(c.max_lives);
  SetText("Panel2/txt_winningCash", MoneyGlyph::kCash + Fmt::Int(c.total_winnings));
  SetText("Panel2/txt_playerJoined", kPlayersJoined + Fmt::Int(c.joined_clans) + "/" + Fmt::Int(c.max_clans));
  // DisplayData takes the icon and the game's name from GameManager, so the selection must be set
  // before the answer arrives.
  if (GameManager* gm = GameManager::instance) {
    gm->SELECTED_GAME_ID = c.game_id;
    gm->SELECTED_GAME_NAME = c.game_name;
  }
  StartTask(RequestContestPrizeList(c.type_id, contestId));
}

// Asks for the prize chart and lets the answer through in steps: a failed request, a refused
// status and unreadable numbers each end in an error, so DisplayData runs on a chart that passed
// all three.
engine::Task ConfirmEnterContest::RequestContestPrizeList(int contestTypeId, int contestId) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  // The form is a member, so it starts afresh here; fields of an earlier request would otherwise
  // be sent again.
  form = platform::Form();
  form.AddField("type_id", contestTypeId);
  form.AddField("version_no", gm->VERSION_NO);
  const std::string url = screen::ContestAddress(getPrizeList_url);
  platform::WebResult r = co_await platform::Web().Post(url, form);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  // Parsing comes before the status test because a refused answer is also reported from its raw
  // text, which HandleError receives unchanged.
  PrizeListData data = ProcessJson(r.text);
  if (!data.status) {
    if (errorHandler) errorHandler->HandleError(r.text);
    co_return;
  }
  if (data.unreadable) {
    // A fee or prize that is not a number is never shown as one.
    if (errorHandler)
      errorHandler->HandleError(R"({"status":"failed","error":"Something went wrong. Please try again later."})");
    co_return;
  }
  if (loadingScreen) loadingScreen->SetActive(false);
  prizeList_data = data;
  DisplayData(prizeList_data, contestId);
}

// Parses the answer, as a team chart or a player chart according to isTeamGame, and as a side
// effect loads and schedules an interstitial when a successful answer asks for one.
PrizeListData ConfirmEnterContest::ProcessJson(const std::string& body) {
  GameManager* gm = GameManager::instance;
  PrizeListData d = PrizeListData::Parse(body, gm && gm->isTeamGame);
  if (d.status && d.rankpage_ad) {
    placementId = "video";
    if (gm) gm->OPEN_LEADERBOARD = false;
    if (mintAds) mintAds->LoadInterstitialVideoAd();
    if (fbAdManager) fbAdManager->LoadInterstitial();
    // The ad is shown later, by a callback that may run after the page has changed. It therefore
    // holds its own references and tests them when it runs, instead of reaching through the page.
    engine::Ref<FacebookAdsManager> fb = fbAdManager;
    engine::Ref<MintegralAdsManager> mint = mintAds;
    StartTask(ShowAdWhenReady(placementId, 1.0, [fb, mint] {
      if (fb && fb->ShowInterstitial()) return;
      if (mint) mint->ShowInterstitialVideoAd();
    }));
  }
  return d;
}

// Puts the chart on the page: the game's icon and name first, then the fee, prize and rule texts
// through the player or clan variant, and last one row per prize. GameManager's isTeamGame picks
// the variant, and also the "Team" or "Rank" wording of the rows.
void ConfirmEnterContest::DisplayData(const PrizeListData& data, int contestId) {
  GameManager* gm = GameManager::instance;
  const bool team = gm && gm->isTeamGame;
  if (engine::GameObject* icon = Child("GameInfo/game_icon"))
    if (auto* img = icon->GetComponent<engine::Image>())
      img->sprite = gm ? PictureForGame(gm->gameIcons, gm->SELECTED_GAME_ID) : nullptr;
  SetText("GameInfo/txt_gameName", gm ? gm->SELECTED_GAME_NAME : std::string());

  // The page is reused, so the rows of the last chart go before new ones are added.
  if (scrollRect)
    for (auto& child : scrollRect->transform().children()) engine::Destroy(child.get());
  if (team) DisplayClanExtraData(data, contestId);
  else DisplayPlayerExtraData(data, contestId);

  if (!scrollRect || !rowTemplate) return;
  // The prize and both bounds are indexed without a check, so count() must not exceed their
  // lengths.
  for (int i = 0; i < data.count(); ++i) {
    engine::GameObject* row = engine::Instantiate(rowTemplate.get(), &scrollRect->transform());
    if (!row) continue;
    // A copy takes over the template's active state, and the template may be kept hidden.
    row->SetActive(true);
    // The prize type list may be shorter than the chart: a row without a type, like any team row,
    // shows cash.
    const bool coins = !team && i < static_cast<int>(data.prize_type.size()) && data.prize_type[i] == "coins";
    if (auto* g = row->FindChild("txt_cash"))
      if (auto* t = g->GetComponent<engine::Text>())
        t->text = (coins ? MoneyGlyph::kCoins : MoneyGlyph::kCash) + Fmt::Float(data.prize[i]);
    if (auto* g = row->FindChild("txt_rank"))
      if (auto* t = g->GetComponent<engine::Text>()) t->text = RankText(team, data.lower_bound[i], data.upper_bound[i]);
  }
}

// Fills the parts that belong to a player contest or a battle. The rules, fee and prize come from
// the chart answer; the time left and the number of players come from the list of available
// contests, which the lobby holds in GameManager.
void ConfirmEnterContest::DisplayPlayerExtraData(const PrizeListData& data, int contestId) {
  SetText("RulesPanel/Block1/Text", data.winning_text);
  SetText("RulesPanel/Block2/Text", data.league_text);
  SetText("RulesPanel/Block3/Text", data.mode_text);
  SetText("RulesPanel/Block4/Text", data.lives_text);
  SetText("PopUp1/panel/Text", data.winning_description);
  SetText("PopUp2/panel/Text", data.league_description);
  SetText("PopUp3/panel/Text", data.mode_description);
  SetText("PopUp4/panel/Text", data.lives_description);

  ShowFeeLines(data.fee_type == FEE_COINS, data.entry_fee, data.max_bonusUsed);
  SetText("BottomPanel/txt_moneyTypeMessage", data.feeType_description);

  // Contest needs the fee and its currency when the player confirms: a lost join is judged by
  // whether the balance fell by this amount, and the battle lobby shows it.
  if (contest) {
    contest->entry_fee = data.entry_fee;
    contest->fee_in_coins = data.fee_type == FEE_COINS;
    contest->total_winnings = data.total_winnings;
  }

  engine::GameObject* fee = Child("BottomPanel/BtnConfirm");
  engine::GameObject* ad = Child("BottomPanel/BtnConfirmAd");
  engine::GameObject* video = Child("BottomPanel/BtnConfirmVideoAd");
  // An entry paid by watching an ad hides the fee button. The video button is used when its own ad
  // is available, otherwise the general ad button.
  if (data.entry_ad != 0) {
    VideoAdsButton* vb = video ? video->GetComponent<VideoAdsButton>() : nullptr;
    engine::GameObject* shown = vb && vb->IsAdAvailable() ? video : ad;
    if (shown) shown->SetActive(true);
    if (fee) fee->SetActive(false);
    SetConfirmLabel(shown == video ? "BottomPanel/BtnConfirmVideoAd" : "BottomPanel/BtnConfirmAd", "Confirm (WatchAd)");
  } else {
    // An earlier contest may have left an ad button showing, so all three are set again.
    if (fee) fee->SetActive(true);
    if (ad) ad->SetActive(false);
    if (video) video->SetActive(false);
    std::string label;
    // A fee of 0 reads "Confirm (Free)" whatever its type; 50 in cash reads "Confirm ($ 50)", and
    // 50 in coins has the coloured star instead of the dollar sign.
    if (data.entry_fee == 0) label = "Confirm (Free)";
    else if (data.fee_type == FEE_COINS) label = "Confirm (<color=#ffb700>*</color> " + Fmt::Int(data.entry_fee) + ")";
    else label = "Confirm ($ " + Fmt::Int(data.entry_fee) + ")";
    SetConfirmLabel("BottomPanel/BtnConfirm", label);
  }

  // Cash comes first: the coin prize is shown only when the cash total is not above zero.
  SetText("Panel2/txt_winningCash", data.total_winnings > 0 ? MoneyGlyph::kCash + Fmt::Float(data.total_winnings)
                                                             : MoneyGlyph::kCoins + Fmt::Int(data.coin_winnings));

  GameManager* gm = GameManager::instance;
  // A battle has no end time and no list of joined players, so both texts are emptied and their
  // pictures hidden.
  if (BattleEntry(gm)) {
    SetText("GameInfo/text_timeLeft", "");
    SetText("Panel2/txt_playerJoined", "");
    SetShown("GameInfo/img_clock", false);
    SetShown("Panel2/img_playerJoined", false);
    return;
  }
  // Undoes what a battle shown earlier on the same page has hidden.
  SetShown("GameInfo/img_clock", true);
  SetShown("Panel2/img_playerJoined", true);
  if (!gm || !gm->available_contestData) return;
  const AvailableContestData& d = *gm->available_contestData;
  for (size_t i = 0; i < d.contest_id.size(); ++i) {
    if (d.contest_id[i] != contestId) continue;
    // Each list is checked against the index on its own, so one that is too short leaves its text
    // alone without stopping the other.
    if (i < d.end_time.size()) SetText("GameInfo/text_timeLeft", TimeLeftText(d.end_time[i] - d.current_time));
    if (i < d.joined_players.size() && i < d.max_players.size())
      SetText("Panel2/txt_playerJoined",
              kPlayersJoined + Fmt::Int(d.joined_players[i]) + "/" + Fmt::Int(d.max_players[i]));
  }
}

// Fills the page for a team contest, mostly from the clan contest list; the chart answer adds the
// part that bonus money may pay. An id that is not in the list leaves all of these fields as they
// are.
void ConfirmEnterContest::DisplayClanExtraData(const PrizeListData& data, int contestId) {
  GameManager* gm = GameManager::instance;
  if (!gm || !gm->clan_contestData) return;
  const ClanContestData& d = *gm->clan_contestData;
  size_t i = 0;
  while (i < d.contest_id.size() && d.contest_id[i] != contestId) ++i;
  if (i >= d.contest_id.size()) return;
  // A list shorter than the ids gives the default of its element type, such as 0 for a fee,
  // instead of reading past its end.
  auto at = [i](const auto& list) { return i < list.size() ? list[i] : typename std::decay_t<decltype(list)>::value_type{}; };
  SetText("GameInfo/text_timeLeft", TimeLeftText(at(d.end_time) - d.current_time));
  const int fee = at(d.entry_fee);
  if (contest) {
    contest->entry_fee = fee;
    // Cleared because an earlier player contest may have set it; the fee lines below treat a team
    // fee as cash too.
    contest->fee_in_coins = false;
  }
  ShowFeeLines(false, fee, data.max_bonusUsed);
  // The message belongs to player contests and may be left over from one.
  SetText("BottomPanel/txt_moneyTypeMessage", "");
  SetConfirmLabel("BottomPanel/BtnConfirm", fee != 0 ? "Confirm ($ " + Fmt::Int(fee) + ")" : "Confirm (Free)");
  ShowLivesCell(at(d.max_lives));
  SetText("Panel2/txt_winningCash", MoneyGlyph::kCash + Fmt::Float(at(d.total_winnings)));
  SetText("Panel2/txt_playerJoined", kPlayersJoined + Fmt::Int(at(d.joined_clans)) + "/" + Fmt::Int(at(d.max_clans)));
}

}  // namespace arena
