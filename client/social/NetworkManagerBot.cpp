#include "client/social/NetworkManagerBot.h"

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MoneyRequestGuard.h"
#include "client/lobby/Contest.h"
#include "client/core/PictureDownload.h"
#include "client/core/ScreenKit.h"
#include "client/core/SessionAnalytics.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena {

using namespace engine;

// Ids count from 1 and the table from 0, so id 3 reads names[2], "CandyCrusher". Ids 0 and 9 give
// an empty string, for which the caller starts no scene load.
std::string BotSceneForGame(int gameId) {
  static const char* names[] = {"FlappyScene", "Snake",   "CandyCrusher", "TrafficRacer",
                                "CricketMultiplayerBot", "Helix", "JumpJump", "SubwaySurfer"};
  return gameId >= 1 && gameId <= 8 ? names[gameId - 1] : std::string();
}

namespace {

// The tick and the loader are opposites: tick = true shows "tic" and hides "Loader". This changes
// only the box's contents and never activates the box itself, so callers that may find it hidden
// do that first.
void SetBox(GameObject* panel, Color colour, const std::string& text, bool tick) {
  if (!panel) return;
  GameObject* box = panel->FindChild("Panel/MatchedSuccessful");
  if (!box) return;
  if (auto* img = box->GetComponent<Image>()) img->color = colour;
  screen::SetChildText(box, "Text", text);
  if (GameObject* g = box->FindChild("tic")) g->SetActive(tick);
  if (GameObject* g = box->FindChild("Loader")) g->SetActive(!tick);
}

void Bubble(GameObject* panel, const char* name, Color colour, const std::string& text) {
  GameObject* b = panel ? panel->FindChild(std::string("Panel/") + name) : nullptr;
  if (!b) return;
  b->SetActive(true);
  if (auto* img = b->GetComponent<Image>()) img->color = colour;
  screen::SetChildText(b, "text", text);
}

// Unlike Bubble, which adds "Panel/" to the name, this looks the name up from the panel itself.
void SetInteractable(GameObject* panel, const char* name, bool v) {
  GameObject* b = panel ? panel->FindChild(name) : nullptr;
  if (!b) return;
  if (auto* s = b->GetComponent<Selectable>()) s->interactable = v;
}

RawImage* RawOf(GameObject* g) { return g ? g->GetComponentInChildren<RawImage>(true) : nullptr; }

}  // namespace

// Invoke, InvokeRepeating and CancelInvoke below refer to these methods by string, so a renamed
// method needs its string changed in both places.
void NetworkManagerBot::Awake() {
  RegisterMethod("FindOpponent", [this] { FindOpponent(); });
  RegisterMethod("ScrollDummyImages", [this] { ScrollDummyImages(); });
  RegisterMethod("BotAcceptInvite", [this] { BotAcceptInvite(); });
}

void NetworkManagerBot::FindBot() {
  GameManager* gm = GameManager::instance;
  if (gm) {
    std::string url;
    // PLAYER_FB_URL is a complete address and wins when set; PLAYER_PIC_URL is only the part that
    // follows upload_imageUrl. With neither, no download starts.
    if (!gm->PLAYER_FB_URL.empty()) url = gm->PLAYER_FB_URL;
    else if (!gm->PLAYER_PIC_URL.empty()) url = gm->upload_imageUrl + gm->PLAYER_PIC_URL;
    if (!url.empty()) StartTask(DownloadPicture(RawOf(p1_img), url));
    screen::SetChildText(p1_name, "", gm->PLAYER_NAME);
  }
  // A new picture every 0.1 s until FindOpponent runs after 2 or 3 s, so roughly 20 to 30 changes.
  InvokeRepeating("ScrollDummyImages", 0.1f, 0.1f);
  Invoke("FindOpponent", static_cast<float>(Random::RangeInclusive(2, 3)));
}

void NetworkManagerBot::ScrollDummyImages() {
  if (dummy_images.empty() || !user2_img) return;
  // The upper bound is exclusive, so five pictures give indexes 0 to 4. The empty check above must
  // stay, since an empty list has no valid index.
  user2_img->texture = dummy_images[static_cast<size_t>(
      Random::RangeMaxExclusive(0, static_cast<int>(dummy_images.size())))];
}

void NetworkManagerBot::Matched(GameObject* panel) { SetBox(panel, on_color, "Starting Game...", true); }

void NetworkManagerBot::FindOpponent() {
  CancelInvoke("ScrollDummyImages");
  Matched(panel_lobby);
  if (panel_battleResultBot)
    if (GameObject* box = panel_battleResultBot->FindChild("Panel/MatchedSuccessful")) box->SetActive(true);
  Matched(panel_battleResultBot);
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  if (!gm->opponent_players_url.empty()) StartTask(DownloadPicture(RawOf(p2_img), gm->opponent_players_url));
  screen::SetChildText(p2_name, "", gm->opponent_players_name);
}

void NetworkManagerBot::RematchBot() {
  GameObject* panel = panel_battleResultBot;
  if (panel)
    if (GameObject* box = panel->FindChild("Panel/MatchedSuccessful")) box->SetActive(true);
  SetBox(panel, off_color, "Waiting for opponent", false);
  Bubble(panel, "rematch_bubble_p1", blue, "Chalo, rematch?");
  // Non-interactive in the same call that schedules the acceptance: one press, one join.
  SetInteractable(panel, "BtnReMatch", false);
  // The bot "answers" after one second, through the name registered in Awake.
  Invoke("BotAcceptInvite", 1);
}

void NetworkManagerBot::BotAcceptInvite() {
  GameObject* panel = panel_battleResultBot;
  SetBox(panel, on_color, "Starting Game...", true);
  Bubble(panel, "rematch_bubble_p2", green, "Yes, let's play!");
  SetInteractable(panel, "BtnAcceptMatch", false);
  GameManager* gm = GameManager::instance;
  StartTask(RequestEnterContestBot(gm ? gm->bot_id : 0, gm ? gm->CURRENT_CONTEST_TYPE_ID : 0));
}

Task NetworkManagerBot::RequestEnterContestBot(int, int contestTypeId) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  // Cleared in memory and in the stored preference alike, before the join is checked, so it stays
  // cleared even if the join is then refused.
  gm->IS_TUTORIAL = 0;
  platform::PlayerPrefs::SetInt("is_tutorial", 0);
  form = platform::Form();
  form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("type_id", contestTypeId);
  form.AddField("game_id", gm->SELECTED_GAME_ID);
  form.AddField("bot_id", gm->bot_id);
  form.AddField("login_token", gm->LOGIN_TOKEN);
  form.AddField("version_no", gm->VERSION_NO);
  auto hideLoader = [this] {
    if (panel_gameLoader) panel_gameLoader->SetActive(false);
  };
  // A rematch pays a fee: after a lost answer none goes out until the balance
  // was read, and none at all once that read showed the lost one was paid.
  Contest* joins = contest.get();
  if (joins && joins->BattlePaid(contestTypeId)) {
    // HandleError is given a whole answer body further down, so this local refusal is wrapped in
    // the same JSON form.
    if (errorHandler)
      errorHandler->HandleError(std::string(R"({"status":"failed","error":")") + Contest::kBattlePaidText + "\"}");
    hideLoader();
    co_return;
  }
  MoneyRequestGuard::Ticket ticket;
  // MayJoin is asked first, and BeginJoin runs only if it agrees. An empty ticket also refuses the
  // join.
  if (joins && (!joins->MayJoin() || !(ticket = joins->BeginJoin()))) {
    hideLoader();
    co_return;
  }
  // The balance before the send, which a lost answer is judged against.
  if (joins && !joins->HasBalance()) {
    co_await joins->RequestUserMoney({}, {});
    // The GameManager may have gone while the task was suspended, so the pointer is fetched again
    // after a wait.
    gm = GameManager::instance;
    if (!gm) co_return;
  }
  // Taken after the balance read and before the send, so JoinAnswerLost can compare against the
  // state from before any fee.
  const Contest::LostJoin paid = joins ? joins->PaidRematch(contestTypeId) : Contest::LostJoin{};
  platform::WebResult r = co_await platform::Web().Post(gm->main_host + enterTheContestBot_url, form);
  // A lost answer leaves open whether the server took the join, so the ticket is passed on to
  // Contest instead of being marked answered.
  if (MoneyRequestGuard::IsLost(r)) {
    if (errorHandler) errorHandler->ShowError(r.error);
    hideLoader();
    if (joins) joins->JoinAnswerLost(std::move(ticket), paid);
    co_return;
  }
  // Any answer that arrived settles the ticket, even a refusal, so this comes before the status
  // checks. Without a Contest the ticket is empty and is left alone.
  if (ticket) ticket.Answered();
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    hideLoader();
    co_return;
  }
  platform::JSONNode a = platform::JSON::Parse(r.text);
  if (a["status"].Value() != "success") {
    if (errorHandler) errorHandler->HandleError(r.text);
    hideLoader();
    co_return;
  }
  // Read everything before storing anything, so an unreadable answer changes nothing.
  std::vector<int> scores;
  bool ok = true;
  const std::string list = a["bot_scores_string"].Value();
  size_t start = 0;
  // For "12,7" the first pass reads "12" and sets start to 3; the second finds no comma, reads "7"
  // and sets start to 5, past the size of 4, which ends the loop. An empty string gives no scores
  // and still counts as readable. The first piece that is not a number stops the loop.
  while (ok && !list.empty() && start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    platform::JSONNode piece = platform::JSON::Parse(list.substr(start, comma - start));
    scores.push_back(piece.AsInt(&ok));
    start = comma + 1;
  }
  // One flag for each field, because AsInt also writes true on success: with a shared flag, a
  // later good field would hide an earlier bad one.
  bool okId = true, okIndex = true, okTimer = true, okWorld = true, okMulti = true, okContest = true;
  const int botId = a["bot_id"].AsInt(&okId);
  const int index = a["game_index"].AsInt(&okIndex);
  const int timer = a["timer"].AsInt(&okTimer);
  const int world = a["game_world"].AsInt(&okWorld);
  const int multi = a["multi"].AsInt(&okMulti);
  const int contestId = a["contest_id"].AsInt(&okContest);
  if (!ok || !okId || !okIndex || !okTimer || !okWorld || !okMulti || !okContest) {
    Debug::Log("join_bot answer not readable");
    co_return;
  }
  // Nothing suspends between here and the wait below, so the new battle's values are stored
  // together.
  gm = GameManager::instance;
  if (!gm) co_return;
  gm->BOT_SCORE_LIST = scores;
  gm->opponent_players_name = a["bot_name"].Value();
  const std::string fb = a["bot_fb_pic_url"].Value();
  const std::string pic = a["bot_profile_pic"].Value();
  // The text "null" counts as no picture. The first address is used whole, the second is appended
  // to upload_imageUrl, and with neither the earlier address stays.
  if (!fb.empty() && fb != "null") gm->opponent_players_url = fb;
  else if (!pic.empty() && pic != "null") gm->opponent_players_url = gm->upload_imageUrl + pic;
  gm->bot_id = botId;
  platform::PlayerPrefs::SetInt("selected_cosmeticsIndex", index);
  platform::PlayerPrefs::SetInt("InGameTimer", timer);
  platform::PlayerPrefs::SetInt("game_world", world);
  gm->GAME_WORLD = world;
  SessionAnalytics::LogEvent("Play Bot Contest",
                             {{"ContestType", a["contest_name"].Value()}, {"GameName", gm->SELECTED_GAME_NAME}});
  gm->SALT = a["salt"].Value();
  gm->MULTIPLIER = multi;
  gm->CURRENT_CONTEST_ID = contestId;
  gm->CURRENT_CONTEST_NAME = a["contest_name"].Value();
  co_await WaitForSeconds(0.3f);
  // If the GameManager went away during the wait, id 0 gives an empty scene name and nothing is
  // loaded.
  gm = GameManager::instance;
  const std::string scene = BotSceneForGame(gm ? gm->SELECTED_GAME_ID : 0);
  if (!scene.empty()) StartTask(LoadLevel(scene));
}

// Adds four seconds to the 0.3 s already waited, so the battle scene loads about 4.3 s after the
// answer was stored.
Task NetworkManagerBot::LoadLevel(std::string scene) {
  co_await WaitForSeconds(4);
  SceneManager::LoadScene(scene);
}

// Clearing the contest type id drops the value BotAcceptInvite would pass on for a rematch.
void NetworkManagerBot::CloseBattle() {
  if (GameObject* o = GameObject::Find("ScoreUpdaterBot")) engine::Destroy(o);
  if (GameManager* gm = GameManager::instance) gm->CURRENT_CONTEST_TYPE_ID = 0;
  if (panel_battleResultBot) panel_battleResultBot->SetActive(false);
}

}  // namespace arena
