/*
 * Carries an entry from the tap in the lobby to the loaded game scene. An entry operation sets the
 * flags in GameManager and the confirm page's hidden texts, the page's button leads to
 * EnterTheContest, and the mode text picks the contest join, the bot battle join or the live
 * battle question. Joins cost money, so joinInFlight_ and joinGuard let one out at a time; when an
 * answer is lost, the balance is read again and compared with the one from before. The lobby, the
 * balance labels and the lives panel are filled here as well.
 */
#include "client/lobby/Contest.h"

#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/VideoAdsButton.h"
#include "client/core/ErrorHandler.h"
#include "client/core/Formats.h"
#include "client/core/GameManager.h"
#include "client/core/PictureDownload.h"
#include "client/core/PictureTable.h"
#include "client/core/SessionAnalytics.h"
#include "client/lobby/AnswerNumbers.h"
#include "client/lobby/ConfirmEnterContest.h"
#include "client/lobby/ContestRecords.h"
#include "client/social/NetworkManagerBot.h"
#include "client/wallet/WalletCommon.h"
#include "engine/ui/Selectable.h"
#include "platform/http/Web.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"
#include "platform/vendors/Facebook.h"
#include "platform/vendors/SecretGuard.h"

namespace arena {

namespace {

using platform::Fmt;
using platform::JSONNode;

// Shaped like a server answer, because HandleError takes the body of one.
constexpr const char* kUnreadableAnswer =
    R"({"status":"failed","error":"Something went wrong. Please try again later."})";
constexpr const char* kNoLivesText = "You have no lives left in this contest.";

void AppEvent(const char* name) {
  if (auto* fb = platform::FacebookSdk::Get()) fb->LogAppEvent(name);
}

// Text that is not a whole number gives 0.
int ParseId(const std::string& text) { return static_cast<int>(platform::ParseWholeNumber(text).value_or(0)); }

engine::Text* TextAt(engine::GameObject* root, std::string_view path) {
  engine::GameObject* g = root ? root->FindChild(path) : nullptr;
  return g ? g->GetComponent<engine::Text>() : nullptr;
}
void SetTextAt(engine::GameObject* root, std::string_view path, const std::string& text) {
  if (engine::Text* t = TextAt(root, path)) t->text = text;
}
void ShowAt(engine::GameObject* root, std::string_view path, bool on) {
  if (engine::GameObject* g = root ? root->FindChild(path) : nullptr) g->SetActive(on);
}
void ClickableAt(engine::GameObject* root, std::string_view path, bool on) {
  if (engine::GameObject* g = root ? root->FindChild(path) : nullptr)
    if (auto* b = g->GetComponent<engine::Button>()) b->interactable = on;
}

// Reads the numbers of a join answer: a key that is there must hold a whole
// number; `required` ones must be there too.
struct JoinReader {
  // One failed read clears ok and no later read sets it again, so a caller can read a whole answer
  // and test once at the end.
  const JSONNode& root;
  bool ok = true;
  int Whole(const char* key, bool required = false) { return AnswerWhole(root[key], required, ok); }
  // A required text must be a string or a number and must not be empty. A null that is not
  // required reads as empty text.
  std::string Text(const char* key, bool required = false) {
    JSONNode n = root[key];
    if (required && !(n.IsString() || n.IsNumber())) ok = false;
    if (required && n.Value().empty()) ok = false;
    return n.IsNull() ? std::string() : n.Value();
  }
};

// "3, 0,1,-1" -> 3 0 1 -1; nothing when a piece is not a whole number.
std::optional<std::vector<int>> ParseBotScores(const std::string& text) {
  // Pieces are cut at the commas and trimmed of spaces and tabs. An empty piece fails the whole
  // list, so "3,,1", "3," and empty text all give nothing.
  std::vector<int> out;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t b = piece.find_first_not_of(" \t");
    const size_t e = piece.find_last_not_of(" \t");
    if (b == std::string::npos) return std::nullopt;
    std::optional<int64_t> v = platform::ParseWholeNumber(std::string_view(piece).substr(b, e - b + 1));
    // Checked while still 64 bits wide, since the cast below would change a larger number without
    // notice.
    if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
    out.push_back(static_cast<int>(*v));
    // No comma after this piece means it was the last.
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// The settings every successful join carries into the game scene.
struct SessionSettings {
  int game_index = 0, timer = 0, game_world = 0;
  int ad_count = 0, unity_priority = 0, fb_priority = 0, admob_priority = 0, ad_timer = 0;
  std::string contest_name, salt;
  int multi = 0, contest_id = 0;

  // Only the salt and the multiplier must be there. Another number that is missing becomes 0, but
  // one that is there and does not read still clears the reader's ok, so the caller has to test
  // that before storing anything.
  static SessionSettings Read(JoinReader& r) {
    SessionSettings s;
    s.game_index = r.Whole("game_index");
    s.timer = r.Whole("timer");
    s.game_world = r.Whole("game_world");
    s.ad_count = r.Whole("ad_count");
    s.unity_priority = r.Whole("unity_priority");
    s.fb_priority = r.Whole("fb_priority");
    s.admob_priority = r.Whole("admob_priority");
    s.ad_timer = r.Whole("ad_timer");
    s.contest_name = r.Text("contest_name");
    s.salt = r.Text("salt", true);
    s.multi = r.Whole("multi", true);
    s.contest_id = r.Whole("contest_id");
    return s;
  }

  // Puts the world, timer and ad settings where the game scene can find them, in the preferences
  // and in GameManager. Both joins call it after the answer has passed its checks, so a bad answer
  // leaves the earlier settings in place.
  void StoreWorldAndAds(GameManager& gm) const {
    platform::PlayerPrefs::SetInt("selected_cosmeticsIndex", game_index);
    platform::PlayerPrefs::SetInt("InGameTimer", timer);
    platform::PlayerPrefs::SetInt("game_world", game_world);
    gm.GAME_WORLD = game_world;
    gm.AD_LIMIT = ad_count;
    gm.VIDEO_AD_PRIORITY = unity_priority;
    gm.FB_AD_PRIORITY = fb_priority;
    gm.ADMOB_AD_PRIORITY = admob_priority;
    gm.COMPULSORY_AD_TIMER = ad_timer;
  }

  void StoreSession(GameManager& gm) const {
    gm.SALT = salt;
    // The salt signs the score post: it must never reach a log or an event.
    platform::SecretGuard::Remember("session salt", salt);
    gm.MULTIPLIER = multi;
    gm.CURRENT_CONTEST_ID = contest_id;
    gm.CURRENT_CONTEST_NAME = contest_name;
  }
};

// "player_id", "contest_id", "login_token", "version_no".
platform::Form ContestForm(const GameManager& gm, int contestId) {
  platform::Form f;
  f.AddField("player_id", gm.PLAYER_ID);
  f.AddField("contest_id", contestId);
  f.AddField("login_token", gm.LOGIN_TOKEN);
  f.AddField("version_no", gm.VERSION_NO);
  return f;
}

// "player_id", "type_id", "game_id", "login_token", "version_no".
platform::Form BattleForm(const GameManager& gm, int contestType) {
  platform::Form f;
  f.AddField("player_id", gm.PLAYER_ID);
  f.AddField("type_id", contestType);
  f.AddField("game_id", gm.SELECTED_GAME_ID);
  f.AddField("login_token", gm.LOGIN_TOKEN);
  f.AddField("version_no", gm.VERSION_NO);
  return f;
}

// Clears the running flag and the stored one together. Both joins call this before sending, so the
// tutorial ends even when the join then fails.
void EndTutorial(GameManager& gm) {
  gm.IS_TUTORIAL = 0;
  platform::PlayerPrefs::SetInt("is_tutorial", 0);
}

platform::RequestOptions Secret() {
  platform::RequestOptions o;
  o.secret = true;
  return o;
}

}  // namespace

// Cricket is the one game with separate battle scenes, and there a bot battle wins over the
// multiplayer flag. An unknown game id gives an empty name, which Launch reports to the player
// instead of loading.
std::string SceneOfGame(int gameId, bool multiplayer, bool botBattle) {
  switch (gameId) {
    case 1: return "FlappyScene";
    case 2: return "Snake";
    case 3: return "CandyCrusher";
    case 4: return "TrafficRacer";
    case 5: return botBattle ? "CricketMultiplayerBot" : multiplayer ? "CricketMultiplayer" : "Cricket";
    case 6: return "Helix";
    case 7: return "JumpJump";
    case 8: return "SubwaySurfer";
    default: return {};
  }
}

// ---- the confirm panel's hidden texts ----------------------------------------

engine::GameObject* Contest::ConfirmChild(const char* name) const {
  return panel_confirmEnterContest ? panel_confirmEnterContest->FindChild(name) : nullptr;
}

// A missing panel, child or text component reads as empty text.
std::string Contest::ConfirmText(const char* name) const {
  engine::GameObject* g = ConfirmChild(name);
  auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string();
}

void Contest::SetConfirmText(const char* name, const std::string& text) {
  engine::GameObject* g = ConfirmChild(name);
  if (auto* t = g ? g->GetComponent<engine::Text>() : nullptr) t->text = text;
}

void Contest::SetConfirmButtonClickable(bool on) {
  if (confirm_button)
    if (auto* b = confirm_button->GetComponent<engine::Button>()) b->interactable = on;
}

// ---- entry operations ------------------------------------------------------

void Contest::SetEntryKind(bool multiplayer, bool bot) {
  // Used here without a null check, so callers must have made sure that GameManager exists.
  GameManager* gm = GameManager::instance;
  gm->IS_MULTIPLAYER = multiplayer;
  gm->IS_MULTIPLAYER_BOT = bot;
  gm->IS_CHALLENGE = false;
}

// The common start of the four entry operations. The mode is "0" for a contest, "1" for a live
// battle and "2" for a bot battle; it goes into a hidden text, from which EnterTheContest reads it
// back when the player confirms. The value goes into the hidden text named by idText: a contest id
// for contests, a contest type for battles.
void Contest::OpenConfirmPage(bool team, const char* mode, const char* idText, const std::string& value) {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  gm->isTeamGame = team;
  const bool bot = std::string(mode) == "2", live = std::string(mode) == "1";
  SetEntryKind(live, bot);
  // The join mode is set for every entry, so a team contest after a battle joins as a contest.
  SetConfirmText("txt_isLive", mode);
  SetConfirmText(idText, value);
  if (team) SetConfirmText("txt_contestTypeId", value);
  // For battles the confirm page takes the type from here rather than looking it up.
  if (bot || live) gm->CURRENT_CONTEST_TYPE_ID = ParseId(value);
  paidBattleType_.reset();  // a new confirm page: a new entry the player chose
  lastBalance_.reset();     // a paid join is judged against the balance the page reads
  // Activating the page runs its OnEnable, which reads the flags and ids set above and asks for
  // the balance that was just reset, so this has to come last.
  if (panel_confirmEnterContest) panel_confirmEnterContest->SetActive(true);
}

void Contest::JoinTheContest(const std::string& contestId) {
  if (GameManager* gm = GameManager::instance; gm && gm->IS_TUTORIAL == 1) AppEvent("FTUE Select Contest");
  OpenConfirmPage(false, "0", "txt_contestId", contestId);
}

void Contest::JoinTeamContest(const std::string& contestId) { OpenConfirmPage(true, "0", "txt_contestId", contestId); }

void Contest::JoinTheBotFightMode(const std::string& contestType) {
  OpenConfirmPage(false, "2", "txt_contestTypeId", contestType);
}

void Contest::JoinTheFightMode(const std::string& contestType) {
  OpenConfirmPage(false, "1", "txt_contestTypeId", contestType);
}

// Says whether a join may go out now. A false answer can have an effect of its own: when the guard
// wants a check, the player is told so and a balance request starts, and the join has to be
// pressed again afterwards.
bool Contest::MayJoin() {
  if (joinInFlight_) return false;
  if (!joinGuard.NeedsCheck()) return true;
  // The last join's answer was lost: read the balance before another goes out.
  if (errorHandler)
    errorHandler->HandleError(std::string(R"({"status":"failed","error":")") + MoneyRequestGuard::kCheckingText + "\"}");
  StartTask(CheckBalance());
  return false;
}

// Reads the balance under a ticket of the guard, and gives up when the guard grants none. The
// ticket travels with the request and is marked answered only once a readable balance is in.
engine::Task Contest::CheckBalance() {
  MoneyRequestGuard::Ticket check = joinGuard.BeginCheck();
  if (!check) co_return;
  engine::Text* money = nullptr;
  engine::Text* coins = nullptr;
  // The labels are optional: without the page both stay null, and the balance is still read and
  // judged.
  if (panel_confirmEnterContest)
    if (auto* page = panel_confirmEnterContest->GetComponent<arena::ConfirmEnterContest>()) {
      money = page->txt_ownMoney.get();
      coins = page->txt_ownCoins.get();
    }
  co_await RequestUserMoney(TextRef(money), TextRef(coins), std::move(check));
}

// Joins straight from a contest id, past the confirm page. Flow 2 is a new entry that may cost a
// fee; flow 1 plays a contest already joined, so it counts as free, leaves the confirm page alone
// and logs no "JoinContest" event.
void Contest::StartDirectJoin(const std::string& contestId, int flow) {
  if (!GameManager::instance || !MayJoin()) return;
  SetEntryKind(false, false);  // the team flag stays as the last entry left it
  ShowGameLoader();
  StartTask(RequestEnterContest(ParseId(contestId), flow));
}

void Contest::PlayTheContest(const std::string& contestId) { StartDirectJoin(contestId, 1); }

void Contest::ConfirmEnterContest(const std::string& contestId) { StartDirectJoin(contestId, 2); }

// The confirm button's action. What to join comes from the hidden texts that OpenConfirmPage
// wrote, and a mode that does not read as a number starts nothing.
void Contest::EnterTheContest(const std::string&) {
  GameManager* gm = GameManager::instance;
  AppEvent(gm && gm->IS_TUTORIAL == 1 ? "FTUE Confirm Contest" : "JoinContest");
  std::optional<int64_t> mode = platform::ParseWholeNumber(ConfirmText("txt_isLive"));
  if (!mode) return;
  if (*mode == 2) {
    if (MayJoin()) StartTask(RequestEnterContestBot(ParseId(ConfirmText("txt_contestTypeId"))));
  } else if (*mode == 1) {
    // A live battle only asks whether it may be joined, without the join guard, so the disabled
    // button is what stops a second question. RequestCanJoin enables it again after an answer.
    SetConfirmButtonClickable(false);
    StartTask(RequestCanJoin(ParseId(ConfirmText("txt_contestTypeId"))));
  } else if (*mode == 0) {
    EnterNormalContest();
  }
}

void Contest::EnterNormalContest() {
  // Tested before the loader appears, so a refused press does not leave the loader covering the
  // page.
  if (!MayJoin()) return;
  ShowGameLoader();
  StartTask(RequestEnterContest(ParseId(ConfirmText("txt_contestId")), 2));
}

void Contest::RewardAdResponse() {
  // The flag holds for the length of this call only. RequestEnterContest reads it before its first
  // wait, so it must not be moved behind a co_await there, or an entry paid by an ad would count
  // as a charged one.
  entryByAd_ = true;  // the ad paid the entry
  EnterNormalContest();
  entryByAd_ = false;
}

void Contest::ShowLeaderboard(const std::string& contestId) {
  if (GameManager* gm = GameManager::instance) gm->isTeamGame = false;
  // Written before the panel is activated, so the id is in place when the panel starts up.
  SetTextAt(panel_leaderboard.get(), "txt_contestId", contestId);
  if (panel_leaderboard) panel_leaderboard->SetActive(true);
}

void Contest::ShowTeamLeaderboard(const std::string& contestId) {
  if (GameManager* gm = GameManager::instance) gm->isTeamGame = true;
  SetTextAt(panel_leaderboard.get(), "txt_contestId", contestId);
  if (panel_leaderboard) panel_leaderboard->SetActive(true);
}

void Contest::SelectGame(int gameId) {
  if (GameManager* gm = GameManager::instance) gm->SELECTED_GAME_ID = gameId;
}

// ---- the join ----------------------------------------------------------------

void Contest::ShowGameLoader() {
  if (!panel_gameLoader) return;
  GameManager* gm = GameManager::instance;
  // The panel is shared by all games, so the icon and name are set each time before it shows.
  if (engine::GameObject* icon = panel_gameLoader->FindChild("game_icon"))
    if (auto* img = icon->GetComponent<engine::Image>())
      img->sprite = gm ? PictureForGame(gm->gameIcons, gm->SELECTED_GAME_ID) : nullptr;
  SetTextAt(panel_gameLoader.get(), "txt_gameName", gm ? gm->SELECTED_GAME_NAME : std::string());
  panel_gameLoader->SetActive(true);
}

void Contest::HideGameLoader() {
  if (panel_gameLoader) panel_gameLoader->SetActive(false);
}

engine::Task Contest::RequestEnterContest(int contestId, int flow) {
  GameManager* gm = GameManager::instance;
  // From here to the scene load a second join ends at this line.
  if (!gm || joinInFlight_) co_return;
  MoneyRequestGuard::Ticket ticket = joinGuard.TryBegin();
  // The callers have already put the loader up, so a join the guard refuses must take it down
  // again.
  if (!ticket) {
    HideGameLoader();
    co_return;
  }
  joinInFlight_ = true;
  EndTutorial(*gm);
  form = ContestForm(*gm, contestId);
  const std::string url = screen::ContestAddress(joinContest_url);
  // Join answers carry the session salt: neither they nor the form are logged.
  const LostJoin paid = PaidJoin(false, 0, flow == 2 && !entryByAd_);
  platform::WebResult r = co_await platform::Web().Post(url, form, Secret());
  // Lost is different from failed: the server may have taken the fee. The ticket and the record of
  // what was to be paid go to JoinAnswerLost, which finds out from the balance.
  if (MoneyRequestGuard::IsLost(r)) {
    // The join may have been charged without the answer arriving.
    JoinAnswerLost(std::move(ticket), paid);
    if (errorHandler) errorHandler->ShowError(r.error);
    HideGameLoader();
    joinInFlight_ = false;
    co_return;
  }
  // An answer of any kind settles the money question, so the ticket is closed before the error and
  // status tests.
  ticket.Answered();
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    HideGameLoader();
    joinInFlight_ = false;
    co_return;
  }
  JSONNode root = platform::JSON::Parse(r.text);
  const std::string status = root["status"].Value();
  // Having no lives left is not treated as an error: the lives panel opens for this contest with
  // the offers from the same answer.
  if (status == "no_lives") {
    HideGameLoader();
    OpenLivesPanel(contestId, root);
    joinInFlight_ = false;
    co_return;
  }
  if (status != "success") {
    if (errorHandler) errorHandler->HandleError(r.text);
    HideGameLoader();
    joinInFlight_ = false;
    co_return;
  }
  JoinReader reader{root};
  SessionSettings s = SessionSettings::Read(reader);
  const int newLives = reader.Whole("lives");
  // Everything is read by now and nothing stored yet, so an unreadable answer leaves GameManager
  // and the preferences untouched.
  if (!reader.ok) {
    if (errorHandler) errorHandler->HandleError(kUnreadableAnswer);
    HideGameLoader();
    joinInFlight_ = false;
    co_return;
  }
  // An answer may leave the id out; the one that was asked for then stands in, as a missing key
  // would have been read as 0.
  if (!root.HasKey("contest_id")) s.contest_id = contestId;

  s.StoreWorldAndAds(*gm);
  // Compared as text, so anything but "1", a missing key included, means no extra chance.
  gm->IS_EXTRA_CHANCE = root["is_continue"].Value() == "1";
  gm->IS_CHALLENGE = false;
  const std::map<std::string, std::string> params = {{"ContestType", s.contest_name},
                                                     {"GameName", gm->SELECTED_GAME_NAME}};
  // A contest played again did not come through the confirm page and is not a new join, so both
  // steps are for flow 2 only.
  if (flow == 2) {
    if (panel_confirmEnterContest) panel_confirmEnterContest->SetActive(false);
    SessionAnalytics::LogEvent("JoinContest", params);
  }
  SessionAnalytics::LogEvent("PlayContest", params);
  s.StoreSession(*gm);
  lives = newLives;
  if (panel_availableContest) panel_availableContest->SetActive(false);
  // The loader stays up during this pause. joinInFlight_ stays set too, and keeps a second join
  // from starting before the scene changes.
  co_await engine::WaitForSeconds(3);
  Launch(SceneOfGame(gm->SELECTED_GAME_ID, gm->IS_MULTIPLAYER, false));
}

// The last step of both joins. A named scene is loaded with the join flags still set; an empty
// name releases them, so the player can choose something else.
void Contest::Launch(const std::string& scene) {
  if (!scene.empty()) {
    engine::SceneManager::LoadScene(scene);
    return;
  }
  // No scene for this game id: nothing loads and the loader stays up, as for
  // a game still being fetched; the popup says why nothing starts.
  if (panel_lobbyBot) panel_lobbyBot->SetActive(false);
  joinInFlight_ = false;
  battleLaunchPending_ = false;
  if (errorHandler)
    errorHandler->HandleError(std::string(R"({"status":"failed","error":")") + kGameUnavailableText + "\"}");
}

// ---- battles ---------------------------------------------------------------

engine::Task Contest::RequestEnterContestBot(int contestType) {
  GameManager* gm = GameManager::instance;
  if (!gm || joinInFlight_) co_return;
  // An empty paidBattleType_ equals no type, so this stops just the one battle whose fee is known
  // to be taken. Opening a confirm page clears it.
  if (paidBattleType_ == contestType) {
    // Its fee was taken by the join whose answer was lost: a second would pay again.
    if (errorHandler)
      errorHandler->HandleError(std::string(R"({"status":"failed","error":")") + kBattlePaidText + "\"}");
    co_return;
  }
  MoneyRequestGuard::Ticket ticket = joinGuard.TryBegin();
  if (!ticket) co_return;
  joinInFlight_ = true;
  // While this is set the confirm page ignores the back button, which would otherwise clear the
  // battle flags.
  battleLaunchPending_ = true;
  EndTutorial(*gm);
  // The three things every failed end must undo once the join has begun: the loader, the lock and
  // the hold on the back button.
  auto fail = [this] {
    HideGameLoader();
    joinInFlight_ = false;
    battleLaunchPending_ = false;
  };
  form = BattleForm(*gm, contestType);
  const LostJoin paid = PaidJoin(true, contestType, true);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(joinBot_url), form, Secret());
  // As in the contest join, a lost answer may hide a charge. The record names this battle type, so
  // the same battle can be refused later if the fee turns out to be taken.
  if (MoneyRequestGuard::IsLost(r)) {
    JoinAnswerLost(std::move(ticket), paid);
    if (errorHandler) errorHandler->ShowError(r.error);
    fail();
    co_return;
  }
  // The server has replied, so the outcome is known whatever the reply says.
  ticket.Answered();
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    fail();
    co_return;
  }
  JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() != "success") {
    if (errorHandler) errorHandler->HandleError(r.text);
    fail();
    co_return;
  }
  // The whole answer is read before the lobby opens, so a bad one shows an
  // error instead of a lobby that never starts its game.
  JoinReader reader{root};
  SessionSettings s = SessionSettings::Read(reader);
  const int botId = reader.Whole("bot_id", true);
  const std::string botName = reader.Text("bot_name", true);
  // Only a type was sent, so there is no requested id to fall back on as in the contest join, and
  // an answer without one cannot be used.
  if (!root.HasKey("contest_id")) reader.ok = false;
  std::optional<std::vector<int>> scores = ParseBotScores(root["bot_scores_string"].Value());
  // The bot's scores count as part of the answer: one bad piece in the list rejects the join just
  // as a missing salt does.
  if (!reader.ok || !scores) {
    if (errorHandler) errorHandler->HandleError(kUnreadableAnswer);
    fail();
    co_return;
  }

  OpenLooby(contestType);
  gm->BOT_SCORE_LIST = std::move(*scores);
  gm->opponent_players_name = botName;
  JSONNode fbPic = root["bot_fb_pic_url"], pic = root["bot_profile_pic"];
  // The Facebook picture is a full address and comes first; the profile picture is a name that
  // needs the upload address in front.
  if (!fbPic.IsNull() && !fbPic.IsMissing()) gm->opponent_players_url = fbPic.Value();
  else if (!pic.IsNull() && !pic.IsMissing()) gm->opponent_players_url = gm->upload_imageUrl + pic.Value();
  gm->bot_id = botId;
  gm->BOT_BATTLE_FEE = entry_fee;  // its rematch pays the same
  gm->BOT_BATTLE_FEE_IN_COINS = fee_in_coins;
  s.StoreWorldAndAds(*gm);
  SessionAnalytics::LogEvent("Play Bot Contest", {{"ContestType", s.contest_name}, {"GameName", gm->SELECTED_GAME_NAME}});
  s.StoreSession(*gm);
  if (panel_availableContest) panel_availableContest->SetActive(false);
  co_await engine::WaitForSeconds(0.3);
  // Game 5 gives "CricketMultiplayerBot" here; the other games have one scene for all modes.
  const std::string scene = SceneOfGame(gm->SELECTED_GAME_ID, false, true);
  // Without a scene the player is told now, rather than after the four seconds that LoadLevel
  // would wait in the lobby.
  if (scene.empty()) {
    Launch(scene);
    co_return;
  }
  co_await LoadLevel(scene);
}

// The name is taken by value, so the task owns its copy for as long as it waits. The pause leaves
// the lobby on screen before the game starts.
engine::Task Contest::LoadLevel(std::string scene) {
  co_await engine::WaitForSeconds(4);
  Launch(scene);
}

// Sets a battle lobby back to its searching state and fills in the player's side. The panels are
// reused, so the tick, the loader and the banner are reset each time. The fee and prize are those
// the confirm page left in this object.
void Contest::FillLobby(engine::GameObject* lobby, int contestType) {
  GameManager* gm = GameManager::instance;
  if (!lobby || !gm) return;
  lobby->SetActive(true);
  ShowAt(lobby, "Panel/MatchedSuccessful/Loader", true);
  ShowAt(lobby, "Panel/MatchedSuccessful/tic", false);
  // The dim colour comes from networkManBot, or from a freshly made NetworkManagerBot when that is
  // not set.
  if (engine::GameObject* banner = lobby->FindChild("Panel/MatchedSuccessful"))
    if (auto* img = banner->GetComponent<engine::Image>())
      img->color = networkManBot ? networkManBot->off_color : NetworkManagerBot().off_color;
  SetTextAt(lobby, "Panel/MatchedSuccessful/Text", "Searching for opponent");
  SetTextAt(lobby, "txt_contestType_id", Fmt::Int(contestType));
  SetTextAt(lobby, "Panel/txt_nameP1", gm->PLAYER_NAME);
  SetTextAt(lobby, "Panel/txt_player1_id", Fmt::Int(gm->PLAYER_ID));
  SetTextAt(lobby, "EntryFee/Text", Fmt::Int(entry_fee));
  SetTextAt(lobby, "TotalPrize/Text", Fmt::Float(total_winnings));
  engine::GameObject* pic = lobby->FindChild("Panel/img_p1/ring/img");
  auto* raw = pic ? pic->GetComponent<engine::RawImage>() : nullptr;
  // An uploaded picture comes before the Facebook one. It is stored as a name and needs the upload
  // address in front, while the Facebook address is complete.
  if (!gm->PLAYER_PIC_URL.empty()) GetImage(raw, gm->upload_imageUrl + gm->PLAYER_PIC_URL);
  else if (!gm->PLAYER_FB_URL.empty()) GetImage(raw, gm->PLAYER_FB_URL);
}

// Opens the bot lobby once the join has succeeded. The cancel button is hidden because the battle
// is already entered and its scene will follow.
void Contest::OpenLooby(int contestType) {
  if (networkManBot) networkManBot->FindBot();
  FillLobby(panel_lobbyBot.get(), contestType);
  ShowAt(panel_lobbyBot.get(), "BtnCancel", false);
}

namespace {
engine::Task DownloadInto(engine::Ref<engine::RawImage> image, std::string address) {
  // The slot may be gone when the download ends, so it is held by reference and tested again
  // afterwards.
  co_await DownloadPicture(image, std::move(address));
  // The empty slot is drawn dim; a picture shows in its own colours.
  if (image && image->texture) image->color = engine::Color::white();
}
}  // namespace

void Contest::GetImage(engine::RawImage* image, const std::string& address) {
  if (!image || address.empty()) return;
  StartTask(DownloadInto(engine::Ref<engine::RawImage>(image), address));
}

// Asks whether a live battle can be joined and, if so, opens its lobby. No fee is recorded and no
// ticket taken here, unlike in the two joins.
engine::Task Contest::RequestCanJoin(int contestType) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  form = BattleForm(*gm, contestType);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(canJoin_url), form);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    HideGameLoader();
    co_return;  // the confirm button stays unclickable until the page opens again
  }
  JSONNode root = platform::JSON::Parse(r.text);
  const std::string status = root["status"].Value();
  if (status == "success") {
    // The multiplayer flag set by the entry operation decides which lobby opens.
    engine::GameObject* lobby = gm->IS_MULTIPLAYER ? panel_lobby.get() : panel_lobbyBot.get();
    FillLobby(lobby, contestType);
    // The id goes into the lobby's hidden text and into GameManager, so that both name the same
    // contest.
    const int id = root["contest_id"].AsInt();
    SetTextAt(lobby, "txt_contestId", Fmt::Int(id));
    gm->CURRENT_CONTEST_ID = id;
    ShowAt(lobby, "BtnCancel", true);
  } else if (status == "no_money") {
    engine::Debug::Log("can_join: not enough money for this battle");
  }
  // Reached after any status, so a refused player can press again.
  SetConfirmButtonClickable(true);
}

// ---- the balance refresh ---------------------------------------------------

void Contest::GetUserMoney(engine::Text* money, engine::Text* coins) {
  // Goes without a check ticket, so this refresh updates the labels and the remembered balance but
  // does not judge a lost join.
  StartTask(RequestUserMoney(TextRef(money), TextRef(coins)));
}

// Writes the given pair of labels and then the shared ones. The two lists are matched by index
// along the money list; a coin list that is shorter, or has empty places, is passed over there.
void Contest::WriteBalances(const std::string& cash, const std::string& coins, engine::Text* money,
                            engine::Text* coinText) {
  if (money) money->text = cash;
  if (coinText) coinText->text = coins;
  for (size_t i = 0; i < all_txtOwnMoney.size(); ++i) {
    if (all_txtOwnMoney[i]) all_txtOwnMoney[i]->text = cash;
    if (i < all_txtOwnCoin.size() && all_txtOwnCoin[i]) all_txtOwnCoin[i]->text = coins;
  }
}

// Reads the balance from the server, shows it and remembers it. With a check ticket it also
// settles a join whose answer was lost; each early return leaves the ticket unanswered, and the
// lost join is then still open.
engine::Task Contest::RequestUserMoney(TextRef money, TextRef coins, MoneyRequestGuard::Ticket check) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(getUserMoney_url), wallet::SessionForm());
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() != "success") co_return;
  bool ok = true;
  // The shown figure and the coins report separately whether they could be read, and one bad value
  // stops the whole update, so the labels do not mix old and new.
  const std::string figure = wallet::CashFigure(root, gm->IS_STORE_BUILD, &ok);
  bool coinsOk = true;
  const int coinCount = root["coins"].AsInt(&coinsOk);
  if (!ok || !coinsOk) {
    // A balance that does not read is left as it was rather than shown wrong.
    engine::Debug::Log("send_player_money: balance not shown, the answer does not read");
    co_return;
  }
  gm->PLAYER_COIN = coinCount;
  // The cash total is kept in hundredths as a whole number, so comparing two balances involves no
  // rounding.
  Wallet now{0, coinCount};
  // The four parts are added up, so it does not matter which of them a fee was taken from. One
  // that does not read counts as 0.
  for (const char* k : {"own_money", "rewarded_money", "deposited_money", "wm"})
    now.money += MoneyRequestGuard::Paise(root[k]).value_or(0);
  lastBalance_ = now;
  WriteBalances(MoneyGlyph::kCash + figure, MoneyGlyph::kCoins + Fmt::Int(coinCount), money.get(), coins.get());
  // The balance is read: whatever a lost join did is in it now.
  if (check) {
    check.Answered();
    // Runs after the balance has been stored and shown, so the message agrees with the labels
    // behind it.
    JudgeLostJoin(now);
  }
}

// Records, before a join is sent, what it should cost and what the player had. A cash fee of 25
// becomes 2500, in hundredths like the wallet; a coin fee of 25 stays 25. A join that is not
// charged has a fee of 0.
Contest::LostJoin Contest::PaidJoin(bool battle, int contestType, bool charged) const {
  LostJoin j;
  j.battle = battle;
  j.contestType = contestType;
  j.coins = fee_in_coins;
  // A joined contest played again, or a free entry, pays nothing.
  j.fee = charged && entry_fee > 0 ? (fee_in_coins ? entry_fee : int64_t(entry_fee) * 100) : 0;
  // Empty when no balance has been read since the confirm page opened; the join then cannot be
  // judged.
  j.before = lastBalance_;
  return j;
}

// A rematch costs what the battle did, so the fee comes from GameManager, where
// RequestEnterContestBot stored it, and not from the fields the confirm page fills. The units are
// the same as in PaidJoin.
Contest::LostJoin Contest::PaidRematch(int contestType) const {
  LostJoin j = PaidJoin(true, contestType, true);
  if (const GameManager* gm = GameManager::instance) {
    j.coins = gm->BOT_BATTLE_FEE_IN_COINS;
    j.fee = gm->BOT_BATTLE_FEE > 0 ? (j.coins ? gm->BOT_BATTLE_FEE : int64_t(gm->BOT_BATTLE_FEE) * 100) : 0;
  }
  return j;
}

// The order matters: the ticket is reported lost before CheckBalance asks the same guard for a
// check, and the record is in place before the answer that JudgeLostJoin compares it with.
void Contest::JoinAnswerLost(MoneyRequestGuard::Ticket ticket, const LostJoin& paid) {
  ticket.Lost();
  lostJoin_ = paid;
  StartTask(CheckBalance());
}

// Decides from two balances whether a join with a lost answer went through. With 10000 before, a
// fee of 2500 and 7500 now, the money fell by the whole fee and the join counts as taken; with
// 10000 still there it does not.
void Contest::JudgeLostJoin(const Wallet& now) {
  std::optional<LostJoin> lost = std::move(lostJoin_);
  // Moving out of an optional leaves it engaged, so it is emptied here; otherwise the next balance
  // check would judge the same join again.
  lostJoin_.reset();
  if (!lost || !errorHandler) return;
  std::string text;
  // A free join leaves no trace in the balance, and without an earlier balance there is nothing to
  // compare, so the player is told that the outcome is unknown.
  if (lost->fee <= 0 || !lost->before) {
    text = kJoinUnknownText;
  } else {
    // Only the currency of the fee is compared; a change in the other one says nothing about this
    // join.
    const int64_t fell = lost->coins ? lost->before->coins - now.coins : lost->before->money - now.money;
    const bool through = fell >= lost->fee;
    // Remembered so that RequestEnterContestBot refuses to charge for the same type again.
    if (through && lost->battle) paidBattleType_ = lost->contestType;
    text = !through ? kJoinNotTakenText : lost->battle ? kBattlePaidText : kContestJoinedText;
  }
  errorHandler->HandleError(std::string(R"({"status":"failed","error":")") + text + "\"}");
}

// ---- the lives panel -------------------------------------------------------

void Contest::OpenLivesPanel(int contestId, const JSONNode& answer) {
  // Opens the panel for a contest whose lives are used up, with the prices and the number of lives
  // taken from the refused join's answer. Without the panel or its inner "Panel" nothing happens.
  engine::GameObject* p = panel_livesNotAvailable ? panel_livesNotAvailable->FindChild("Panel") : nullptr;
  if (!p) return;
  // A purchase of an earlier opening is undone here, so lives can be bought
  // again; the reward buttons keep what earlier openings gave them, and only
  // the offer below shows or hides one.
  ShowAt(p, "BtnAddLives", true);
  ClickableAt(p, "BtnWatchRewardVideo", true);
  SetTextAt(p, "txt_description", kNoLivesText);

  if (engine::GameObject* img = p->FindChild("Img"))
    if (auto* image = img->GetComponent<engine::Image>()) image->sprite = broken_heart;
  panel_livesNotAvailable->SetActive(true);
  SetTextAt(p, "txt_contestId", Fmt::Int(contestId));
  ShowAt(p, "BtnPlay", false);

  engine::GameObject* video = p->FindChild("BtnVideoRewardVideo");
  VideoAdsButton* vb = video ? video->GetComponent<VideoAdsButton>() : nullptr;
  // One rewarded ad is offered, in a fixed order: the video button's own, then Facebook's, then
  // Mintegral's. With none ready, the line about getting lives is hidden as well.
  if (vb && vb->IsAdAvailable()) {
    video->SetActive(true);
    ClickableAt(p, "BtnVideoRewardVideo", true);
    ShowAt(p, "txt_getLives", true);
  } else if (fbAdManager && fbAdManager->isRewardLoaded) {
    ShowAt(p, "BtnFBRewardVideo", true);
    ShowAt(p, "txt_getLives", true);
  } else if (mintAds && mintAds->IsRewardReady()) {
    ShowAt(p, "BtnMintegralRewardVideo", true);
    ShowAt(p, "txt_getLives", true);
  } else {
    ShowAt(p, "txt_getLives", false);
  }
  if (!(vb && vb->IsAdAvailable())) ShowAt(p, "BtnVideoRewardVideo", false);
  // A fee of 10 reads "Pay * 10" in coins and "Pay $ 10" in cash.
  SetTextAt(p, "BtnAddLives/text2", (answer["fee_type"].Value() == FEE_COINS ? "Pay * " : "Pay $ ") +
                                        answer["lives_fee"].Value());
  const std::string maxLives = answer["max_lives"].Value();
  // The count is compared as text: "1" gives "Get 1 live", "3" gives "Get 3 lives".
  SetTextAt(p, "txt_getLives", "Get " + maxLives + (maxLives == "1" ? " live" : " lives"));
}

void Contest::GetMoreLives(const std::string& contestId) {
  // RequestLives takes this down again when its answer is in.
  if (loadingScreen) loadingScreen->SetActive(true);
  StartTask(RequestLives(ParseId(contestId)));
  SessionAnalytics::LogEvent("GetLives");
}

// Turns the panel from an offer into a result: the play button replaces the purchase button and
// the heart is whole again. The helpers accept a missing panel, so the new count is kept even when
// there is nothing to show it on.
void Contest::ShowLivesAdded(int newLives) {
  engine::GameObject* p = panel_livesNotAvailable ? panel_livesNotAvailable->FindChild("Panel") : nullptr;
  lives = newLives;
  SetTextAt(p, "txt_description", Fmt::Int(newLives) + kLivesAddedText);
  ShowAt(p, "BtnAddLives", false);
  ShowAt(p, "BtnPlay", true);
  ShowAt(p, "txt_getLives", false);
  if (engine::GameObject* img = p ? p->FindChild("Img") : nullptr)
    if (auto* image = img->GetComponent<engine::Image>()) image->sprite = complete_heart;
}

// Buys lives with the player's money, as opposed to RequestMoreLives, which claims those earned by
// an ad.
engine::Task Contest::RequestLives(int contestId) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  form = ContestForm(*gm, contestId);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(getMoreLives_url), form);
  // Placed before the error tests, so the loading screen goes on every outcome.
  if (loadingScreen) loadingScreen->SetActive(false);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() != "success") {
    if (errorHandler) errorHandler->HandleError(r.text);
    co_return;
  }
  // The purchase has changed the balance, so the labels on the leaderboard are refreshed as well.
  GetUserMoney(txt_moneyOnLeaderboard.get(), txt_coinOnLeaderboard.get());
  bool ok = true;
  const int n = root["lives"].AsInt(&ok);
  // The purchase has already succeeded here, so a count that does not read falls back to the one
  // already held instead of showing an error.
  ShowLivesAdded(ok ? n : lives);
  engine::GameObject* p = panel_livesNotAvailable ? panel_livesNotAvailable->FindChild("Panel") : nullptr;
  // Stays off until OpenLivesPanel enables it again.
  ClickableAt(p, "BtnWatchRewardVideo", false);
}

void Contest::GetRewardedLives(int contestId) { StartTask(RequestMoreLives(contestId)); }

engine::Task Contest::RequestMoreLives(int contestId) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  form = platform::Form();
  form.AddField("version_no", gm->VERSION_NO);
  form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("contest_id", contestId);
  form.AddField("login_token", gm->LOGIN_TOKEN);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(getMoreLivesAd_url), form);
  if (!r.ok()) co_return;  // the player keeps the panel and can try again
  JSONNode root = platform::JSON::Parse(r.text);
  bool ok = true;
  const int n = root["lives"].AsInt(&ok);
  // Unlike after a purchase, a count that does not read ends the task here, and the panel keeps
  // its offer.
  if (root["status"].Value() != "success" || !ok) co_return;
  ShowLivesAdded(n);
  engine::GameObject* p = panel_livesNotAvailable ? panel_livesNotAvailable->FindChild("Panel") : nullptr;
  // The ad has been used, whichever network it came from, so all three buttons go; a later opening
  // shows the one it offers.
  for (const char* b : {"BtnVideoRewardVideo", "BtnFBRewardVideo", "BtnMintegralRewardVideo"}) ShowAt(p, b, false);
}

}  // namespace arena
