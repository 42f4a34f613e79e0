/*
 * Fetches the active challenges, lists them with progress, lives and prize, and enters the one the
 * player joins. Enabling the tab starts GetActiveChallenges, which parses the answer through
 * ProcessJson and gives it to DisplayData; the list then asks BindRow to fill a row by its index.
 * A tap on join runs SelectGameId before PlayChallenge, because the loader and the scene depend on
 * the game chosen there. RequestEnterContest posts the join and, once accepted, writes the game's
 * settings into GameManager before loading the scene. Rows and taps both read shown_, so it must
 * match the indices held by the list.
 */
#include "client/social/Challenges.h"

#include "client/core/ErrorHandler.h"
#include "client/core/Formats.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/core/PictureTable.h"
#include "client/core/ScreenKit.h"
#include "client/social/AnswerCheck.h"
#include "client/lobby/Contest.h"
#include "engine/input/Input.h"
#include "engine/ui/RecycledList.h"
#include "engine/ui/RichText.h"
#include "platform/http/Web.h"
#include "platform/json/JSON.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena {

using engine::GameObject;
using platform::Fmt;

// Each showing of the tab asks for the balances and the list anew, so tries and lives spent in a
// game are seen on return.
void Challenges::OnEnable() {
  if (contest) contest->GetUserMoney(txt_ownMoney.get(), txt_ownCoins.get());
  StartTask(GetActiveChallenges());
}

// Leaves the back stack so that Back does not address a hidden tab, and hides the loader so that
// it is not still up at the next opening.
void Challenges::OnDisable() {
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
  if (panel_gameLoader) panel_gameLoader->SetActive(false);
}

void Challenges::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackButton();
}

void Challenges::BackButton() {
  // Other screens can lie above this one; only the top of the stack may react to Back, so one
  // press closes one screen.
  if (!tabHandler || tabHandler->currentVisibleObject.TopAtBackPress() != gameObject()) return;
  // Fetched before the tab is switched off, so the call after that no longer reads a member of
  // this component.
  MainTabHandler* tabs = tabHandler.get();
  gameObject()->SetActive(false);
  tabs->ChangeTab(1);
}

// The stack entry is made here, not in OnEnable. Without it BackButton finds another screen on top
// and ignores the key.
void Challenges::OpenChallenges() {
  gameObject()->SetActive(true);
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
}

engine::Task Challenges::GetActiveChallenges() {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  form = screen::SessionForm();
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(getChallenges_url), form);
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    co_return;
  }
  // A body that is not a JSON object is dropped without a message, and the rows already listed
  // stay.
  if (!platform::JSON::Parse(r.text).IsObject()) co_return;
  ChallengesData d = ProcessJson(r.text);
  if (d.success) {
    shown_ = std::move(d);  // a long list's records are not copied again
    DisplayData(shown_);
  } else if (errorHandler) {
    errorHandler->HandleError(r.text);
  }
}

// Each pass of the loop pushes one value to every row list, so index i means the same challenge in
// all of them. A new key needs its own push here, or BindRow would read past a shorter list.
Challenges::ChallengesData Challenges::ProcessJson(const std::string& body) {
  const platform::JSONNode root = platform::JSON::Parse(body);
  ChallengesData d;
  d.error = root["error"].Value();
  if (root["status"].Value() == "success") {
    d.success = true;
    // An unreadable time keeps the default and does not fail the answer.
    if (auto t = platform::DateTime::Parse(root["current_time"].Value())) d.current_time = *t;
    const platform::JSONNode rows = root["row"];
    for (int i = 0; i < rows.Count(); ++i) {
      const platform::JSONNode c = rows[i];
      d.id.push_back(c["id"].AsInt());
      d.group_id.push_back(c["group_id"].AsInt());
      d.game_id.push_back(c["game_id"].AsInt());
      d.max_lives.push_back(c["max_lives"].AsInt());
      d.max_times.push_back(c["max_times"].AsInt());
      d.score.push_back(c["score"].AsInt());
      d.level.push_back(c["level"].AsInt());
      d.timer.push_back(c["timer"].AsInt());
      d.is_player_joined.push_back(c["is_player_joined"].AsInt());
      d.times.push_back(c["times"].AsInt());
      d.lives.push_back(c["lives"].AsInt());
      d.is_unlock.push_back(c["is_unlock"].AsInt());
      d.name.push_back(c["name"].Value());
      d.game_name.push_back(c["game_name"].Value());
      d.winnings_type.push_back(c["winnings_type"].Value());
      d.description.push_back(c["description"].Value());
      d.winnings.push_back(c["winnings"].AsFloat());
    }
  }
  // Holds the latest answer, even a refused one with empty lists. The rows bind from shown_
  // instead, so a refusal does not empty them.
  data = d;
  return d;
}

void Challenges::DisplayData(const ChallengesData& d) {
  auto* rows = scrolRect ? scrolRect->GetComponent<engine::RecycledList>() : nullptr;
  if (!rows) return;
  // The row kind is registered on the first display only; later calls reuse it as kind 0.
  if (rows->kinds() == 0) rows->AddKind(rowTemplate.get(), [this](GameObject* r, int i) { BindRow(r, i); });
  // GetActiveChallenges passes shown_ itself, which needs no copy. Any other record must be stored
  // before the refresh, since rows hold just an index into shown_.
  if (&d != &shown_) shown_ = d;
  rows->Clear();
  if (rowTemplate)
    for (size_t i = 0; i < d.id.size(); ++i) rows->Add(0, static_cast<int>(i));
  rows->Refresh();
}

void Challenges::BindRow(GameObject* row, int idx) {
  const ChallengesData& d = shown_;
  const size_t i = static_cast<size_t>(idx);
  // A negative index turns into a huge size_t, so this one test rejects both ends of the range.
  if (i >= d.id.size()) return;
  GameManager* gm = GameManager::instance;
  screen::SetChildText(row, "txt_challengeId", Fmt::Int(d.id[i]));
  screen::SetChildText(row, "txt_gameId", Fmt::Int(d.game_id[i]));
  screen::SetChildText(row, "txt_gameName", engine::RichText::Escape(d.game_name[i]));
  screen::SetChildText(row, "txt_description", engine::RichText::Escape(d.description[i]));
  // 3 tries of 4 fill 0.75 of the bar; a maximum of 0 fills nothing rather than divide by zero.
  const float done = d.max_times[i] > 0 ? static_cast<float>(d.times[i]) / static_cast<float>(d.max_times[i]) : 0.f;
  if (GameObject* bar = row->FindChild("Progression/bar_front"))
    if (auto* img = bar->GetComponent<engine::Image>()) img->SetFillAmount(done);
  screen::SetChildText(row, "Progression/txt_progress",
                       {Fmt::Int(d.times[i]), "/", Fmt::Int(d.max_times[i]), " completed"});
  screen::SetChildText(row, "LivesRemaining/txt_lives", {Fmt::Int(d.lives[i]), "/", Fmt::Int(d.max_lives[i])});
  screen::SetChildText(row, "TotalPrize/txt_price", Fmt::Float(d.winnings[i]));
  screen::SetChildText(row, "TotalPrize/currency_icon",
                       d.winnings_type[i] == "wm" ? MoneyGlyph::kCashIcon : MoneyGlyph::kCoinsIcon);
  if (gm)
    if (GameObject* logo = row->FindChild("Img_logo"))
      if (auto* img = logo->GetComponent<engine::Image>()) img->sprite = PictureForGame(gm->gameIcons, d.game_id[i]);
  // An unlocked challenge with 5 of 5 tries is completed and loses its join button. A locked one
  // never counts as completed, whatever its tries.
  const bool completed = d.is_unlock[i] != 0 && d.times[i] == d.max_times[i];
  screen::SetActive(row->FindChild("Completed"), completed);
  screen::SetActive(row->FindChild("BtnJoin"), !completed);
  screen::SetActive(row->FindChild("locked_overlay"), d.is_unlock[i] == 0);
  // Wired once: the row is reused for other challenges, so the tap reads the one it shows.
  GameObject* b = row->FindChild("BtnJoin");
  auto* btn = b ? b->GetComponent<engine::Button>() : nullptr;
  // Without the listener test every rebind would add another handler, and one tap would send
  // several joins.
  if (!btn || btn->onClick.listenerCount() > 0) return;
  engine::Ref<Challenges> self(this);
  engine::Ref<engine::Text> gameId(screen::TextAt(row, "txt_gameId"));
  engine::Ref<engine::Text> id(screen::TextAt(row, "txt_challengeId"));
  btn->onClick.AddListener([self, gameId, id] {
    if (!self || !id) return;
    // Left empty when no record matches, which makes SelectGameId look the name up by game id.
    self->selectedGameName_.clear();
    const std::optional<int> shownId = screen::StrictWholeNumber(id->text);
    const ChallengesData& c = self->shown_;
    for (size_t k = 0; shownId && k < c.id.size(); ++k)
      if (c.id[k] == *shownId) self->selectedGameName_ = c.game_name[k];
    self->SelectGameId(gameId.get());
    self->PlayChallenge(id.get());
  });
}

void Challenges::SelectGameId(engine::Text* gameId) {
  GameManager* gm = GameManager::instance;
  if (!gm || !gameId) return;
  // Text that is not a whole number selects game 0.
  gm->SELECTED_GAME_ID = screen::StrictWholeNumber(gameId->text).value_or(0);
  // The loader and the analytics name the row's game, not the one picked before.
  if (!selectedGameName_.empty()) gm->SELECTED_GAME_NAME = selectedGameName_;
  else if (auto name = gm->ReturnGameName(gm->SELECTED_GAME_ID)) gm->SELECTED_GAME_NAME = *name;
}

void Challenges::PlayChallenge(engine::Text* challengeId) {
  GameManager* gm = GameManager::instance;
  if (!gm || !challengeId) return;
  std::optional<int> id = screen::StrictWholeNumber(challengeId->text);
  // Leaves before the loader opens, so an unreadable id cannot leave it covering the tab.
  if (!id) return;
  if (GameObject* loader = panel_gameLoader.get()) {
    loader->SetActive(true);
    if (GameObject* icon = loader->FindChild("game_icon"))
      if (auto* img = icon->GetComponent<engine::Image>()) img->sprite = PictureForGame(gm->gameIcons, gm->SELECTED_GAME_ID);
    screen::SetChildText(loader, "txt_gameName", engine::RichText::Escape(gm->SELECTED_GAME_NAME));
  }
  StartTask(RequestEnterContest(*id));
}

// Enters the challenge on the server. GameManager is written only after an accepted answer, so a
// refused join keeps the earlier game's values.
engine::Task Challenges::RequestEnterContest(int challengeId) {
  GameManager* gm = GameManager::instance;
  if (!gm) co_return;
  form = platform::Form();
  form.AddField("player_id", gm->PLAYER_ID);
  form.AddField("challenges_id", challengeId);
  form.AddField("login_token", gm->LOGIN_TOKEN);
  form.AddField("version_no", gm->VERSION_NO);
  platform::WebResult r = co_await platform::Web().Post(screen::MainAddress(joinChallenges_url), form);
  std::optional<platform::JSONNode> answer = SuccessAnswer(r, errorHandler.get());
  if (!answer) {
    // PlayChallenge opened the loader before the post; a failed join has to take it down here.
    screen::Hide(panel_gameLoader);
    co_return;
  }
  const platform::JSONNode& root = *answer;
  gm->SALT = root["salt"].Value();
  gm->MULTIPLIER = root["multi"].AsInt();
  platform::PlayerPrefs::SetInt("InGameTimer", root["timer"].AsInt());
  gm->AD_LIMIT = root["ad_count"].AsInt();
  gm->VIDEO_AD_PRIORITY = root["unity_priority"].AsInt();
  gm->FB_AD_PRIORITY = root["fb_priority"].AsInt();
  gm->ADMOB_AD_PRIORITY = root["admob_priority"].AsInt();
  gm->COMPULSORY_AD_TIMER = root["ad_timer"].AsInt();
  gm->SELECTED_CHALLANGE_ID = challengeId;
  // A challenge is neither a battle nor a contest: the four entry flags go together,
  // so a bot battle earlier in the run does not turn this game into one.
  gm->IS_CHALLENGE = true;
  gm->IS_MULTIPLAYER = false;
  gm->IS_MULTIPLAYER_BOT = false;
  // isTeamGame stays as the last contest set it: the team leaderboards read it.
  const std::string scene = SceneOfGame(gm->SELECTED_GAME_ID, false, false);
  // An empty scene name loads nothing.
  if (!scene.empty()) engine::SceneManager::LoadScene(scene);
}

}  // namespace arena
