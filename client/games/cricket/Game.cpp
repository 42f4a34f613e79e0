/*
 * Carries one innings from scene start to the posted score. The static AddThrownBall and AddScore
 * pass each delivery and result to the current instance, and AddScoreInternal either adds runs or
 * closes the innings. Closing goes through ShowGameOverPanel, then after a second GameOverDelay
 * submits the runs, and Update leaves the scene once the session component reports the post done.
 * p1Out blocks further results, while panelShown_ and submitted_ make the panel and the post
 * happen once.
 */
#include "client/games/cricket/Game.h"

#include <charconv>

#include "client/core/GameManager.h"
#include "client/core/PictureDownload.h"
#include "client/core/SessionAnalytics.h"
#include "client/games/cricket/BallMachine.h"
#include "client/games/cricket/BatControl.h"
#include "client/results/GameOver.h"
#include "client/social/ScoreUpdaterBot.h"
#include "engine/media/Screen.h"
#include "platform/http/Web.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena {

using namespace engine;
using platform::Fmt;

Game* Game::instance = nullptr;

namespace {
// Lives outside the component and so survives a scene load, which is why Start has to clear it.
bool p1Out = false;

// The result panel slides between its two places: a UI panel by its anchored position.
void MovePanel(GameObject* panel, Vector3 to) {
  if (!panel) return;
  if (auto* rt = panel->GetComponent<RectTransform>()) rt->anchoredPosition = Vector2(to.x, to.y);
  else panel->transform().SetPosition(to);
}
}  // namespace

bool Game::P1_Out() { return p1Out; }
void Game::SetP1_Out(bool v) { p1Out = v; }

void AppendOversText(std::string& out, int balls) {
  // Sixteen characters hold any 32-bit int with its sign, so the to_chars result needs no error
  // check.
  char buf[16];
  out.append(buf, std::to_chars(buf, buf + sizeof buf, balls / 6).ptr);
  out += '.';
  out.append(buf, std::to_chars(buf, buf + sizeof buf, balls % 6).ptr);
}

std::string OversText(int balls) {
  std::string s;
  AppendOversText(s, balls);
  return s;
}

bool Game::BotBattle() const {
  // A bot flag left over from an earlier battle must not reach a scene that has no replayer.
  GameManager* gm = GameManager::instance;
  return gm && !gm->IS_MULTIPLAYER && gm->IS_MULTIPLAYER_BOT && scoreUpdaterBot;
}

void Game::Awake() {
  Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
  if (player_pos && balMachine_pos) {
    Transform& m = balMachine_pos->transform();
    const float px = player_pos->transform().localPosition.x;
    Debug::Log("diff " + Fmt::Float(m.localPosition.x - px));
    // Only x follows the batsman; the machine keeps its own height. Both are local positions, so
    // the distance is true only while the two share the same parent space.
    m.localPosition = Vector3(px + 3500, m.localPosition.y, 0);
  }
}

void Game::Start() {
  // The outfit: children 2 to 11 of the batsman take the chosen template's colours.
  const int k = platform::PlayerPrefs::GetInt("selected_cosmeticsIndex", 0);
  // A saved index outside the list, or an empty slot, leaves the batsman in his own colours.
  if (Main_Player && k >= 0 && k < static_cast<int>(players.size()) && players[k]) {
    for (int i = 2; i <= 11; ++i) {
      Transform* mine = Main_Player->transform().GetChild(i);
      Transform* theirs = players[k]->transform().GetChild(i);
      if (!mine || !theirs) continue;
      auto* a = mine->gameObject()->GetComponent<SpriteRenderer>();
      auto* b = theirs->gameObject()->GetComponent<SpriteRenderer>();
      if (a && b) a->color = b->color;
    }
  }
  // Until this line AddScore and AddThrownBall find no instance and do nothing.
  instance = this;
  for (auto& b : playballs)
    if (b) engine::Destroy(b->gameObject());
  playballs.clear();
  p1Out = false;
  if (gamePanel.runs) gamePanel.runs->text = "0";
  if (gamePanel.strikeRate) gamePanel.strikeRate->text = "0.00";
  if (gamePanel.highScore) gamePanel.highScore->text = Fmt::Int(platform::PlayerPrefs::GetInt("High Score", 0));
  gamedata = GameData{};
  MovePanel(gameOverPanel.controller, gameOverPanel.invisiblePosition);
  if (gameOver) gameOver->StartTimer();
  // Invoke and CancelInvoke refer to these methods by the same strings, so a rename has to be made
  // in both places.
  RegisterMethod("DisableTutorial", [this] { DisableTutorial(); });
  RegisterMethod("Delay", [this] { Delay(); });
  RegisterMethod("ActivateStump", [this] { ActivateStump(); });
  RegisterMethod("GameOverDelay", [this] { GameOverDelay(); });
  Invoke("DisableTutorial", 1.5f);

  GameManager* gm = GameManager::instance;
  if (gm && (gm->IS_MULTIPLAYER || gm->IS_MULTIPLAYER_BOT)) {
    if (txt_p1Name) txt_p1Name->text = gm->PLAYER_NAME;
    if (txt_p2Name) txt_p2Name->text = gm->opponent_players_name;
    // A full picture address wins; otherwise the stored picture path is appended to the upload
    // address.
    if (!gm->PLAYER_FB_URL.empty()) StartTask(DownloadPicture(img_p1, gm->PLAYER_FB_URL));
    else if (!gm->PLAYER_PIC_URL.empty()) StartTask(DownloadPicture(img_p1, gm->upload_imageUrl + gm->PLAYER_PIC_URL));
    if (!gm->opponent_players_url.empty()) StartTask(DownloadPicture(img_p2, gm->opponent_players_url));
  }
}

void Game::OnDestroy() {
  // Another Game may have taken the pointer by now, so only the current owner clears it.
  if (instance == this) instance = nullptr;
}

void Game::AddScore(int value) {
  if (instance) instance->AddScoreInternal(value);
}

void Game::AddThrownBall(Rigidbody2D* ball, bool reused) {
  if (!instance) return;
  instance->gamedata.balls += 1;
  // A reused ball was listed at its first delivery; the ball count above still goes up for it.
  if (!reused) instance->playballs.emplace_back(ball);
}

void Game::AddScoreInternal(int value) {
  // After an out, results are dropped until Start or ActivateStump clears the flag.
  if (p1Out) return;
  GameManager* gm = GameManager::instance;
  if (value >= 1) {
    // The runs are the index itself, so a sound for 6 needs a list of at least seven entries; a
    // shorter list just stays silent.
    if (value < static_cast<int>(soundForScore.size())) PlaySound(soundForScore[value]);
    gamedata.runs += value;
    gamedata.hits += 1;
    if (gameOver) gameOver->AdvanceScoreShadow(value);
    // Runs per ball, not per hundred balls. The cast avoids integer division, and the test covers
    // runs that arrive before a ball has been counted.
    const double rate = gamedata.balls > 0 ? static_cast<double>(gamedata.runs) / gamedata.balls : 0.0;
    if (gamePanel.runs) gamePanel.runs->text = Fmt::Int(gamedata.runs);
    if (txt_players_runs) txt_players_runs->text = Fmt::Int(gamedata.runs);
    // Halves round away from zero, as every number text of the app: 9 off 8 reads 1.13.
    if (gamePanel.strikeRate) gamePanel.strikeRate->text = Fmt::Fixed(rate, 2);
  } else {
    // The machine's count, not the value passed in, separates a wicket from the end of the balls:
    // 12 of 30 is a wicket, 30 of 30 is not.
    const bool wicket = balMach && balMach->No_ball < balMach->ball_limit;
    p1Out = true;
    if (wicket) {
      Debug::Log("Wicket gone");
      if (obj_scoreVFX_3) obj_scoreVFX_3->SetActive(true);
      PlaySound(howzat);
      if (gm && gm->IS_EXTRA_CHANCE) {
        // The offer keeps the innings open: the replayer learns of the end only
        // when the result panel really shows.
        gm->IS_EXTRA_CHANCE = false;
        Invoke("Delay", 1);
        if (gameOver) gameOver->ShowWatchAdToContinue();
      } else {
        ShowGameOverPanel(false, false);
      }
    } else {
      Debug::Log("Balls over");
      if (gameOver && gm && balMach && balMach->ball_limit >= gm->COMPULSORY_AD_TIMER) gameOver->compulsoryShowAd = true;
      ShowGameOverPanel(false, false);
    }
  }
  // Tested after runs as well as outs, because a scoring ball can take the lead over a bot that is
  // already out.
  BotBattleTest();
}

void Game::BotBattleTest() {
  if (!BotBattle() || !scoreUpdaterBot->is_p2Out) return;
  // A tie is not enough: with the bot out on 40, the innings goes on at 40 and ends at 41 or more.
  if (gamedata.runs > scoreUpdaterBot->p2_score) {
    p1Out = true;
    ShowGameOverPanel(false, false);
  }
}

void Game::ShowGameOverPanel(bool p1_wasDisconnected, bool) {
  // A wicket, the last ball and a won bot battle can all lead here, even within one result; only
  // the first call counts.
  if (panelShown_) return;
  panelShown_ = true;
  // An offer answered within its first second is not shown again over the result.
  CancelInvoke("Delay");
  ShowResultPanel();
  // The replayer gets the final runs before the out flag that marks them as final.
  if (BotBattle()) {
    scoreUpdaterBot->p1_score = gamedata.runs;
    scoreUpdaterBot->is_p1Out = true;
  }
  if (p1_wasDisconnected) {
    if (gameOverScreen) {
      gameOverScreen->SetActive(true);
      if (GameObject* d = gameOverScreen->FindChild("DisconnectedPanel")) d->SetActive(true);
    }
    // Returns before GameOverDelay is scheduled, so this path does not start the score post.
    return;
  }
  Invoke("GameOverDelay", 1);
}

void Game::ShowResultPanel() {
  // A disabled bat no longer runs its physics step, and BatPointer ignores new presses on it.
  if (man)
    if (auto* bat = man->GetComponent<BatControl>()) bat->SetEnabled(false);
  MovePanel(gameOverPanel.controller, gameOverPanel.visiblePosition);
  if (gameOverPanel.runs && gamePanel.runs) gameOverPanel.runs->text = gamePanel.runs->text;
  if (gameOverPanel.strikeRate && gamePanel.strikeRate) gameOverPanel.strikeRate->text = gamePanel.strikeRate->text;
  if (gameOverPanel.totalScore) gameOverPanel.totalScore->text = Fmt::Int(gamedata.runs);
}

void Game::GameOverDelay() {
  // One score post per innings, whichever way it ended.
  if (submitted_) return;
  submitted_ = true;
  GameManager* gm = GameManager::instance;
  if (gameOverScreen && !(gm && (gm->IS_MULTIPLAYER || gm->IS_MULTIPLAYER_BOT))) gameOverScreen->SetActive(true);
  if (gameOver) gameOver->SubmitScore(gamedata.runs);
}

void Game::Delay() {
  if (gameOver) gameOver->ShowWatchAdToContinue();
}

void Game::ContinueGame() {
  // An offer still waiting for its second would otherwise appear over the resumed innings.
  CancelInvoke("Delay");
  if (AM) AM->SetBool("WICKET", false);
  // p1Out stays set for these 2 s, so results that come in before ActivateStump are ignored.
  Invoke("ActivateStump", 2);
}

void Game::ActivateStump() { p1Out = false; }

void Game::DisableTutorial() {
  if (tutorial) tutorial->SetActive(false);
  Debug::Log("Disabling tutorial");
}

void Game::Update() {
  if (gameOver && gameOver->score_submitted) {
    // Cleared first, so the next frame does not ask for the scene change again.
    gameOver->score_submitted = false;
    GoToLeaderboardBattle();
  }
}

void Game::GoToLeaderboardBattle() {
  GameManager* gm = GameManager::instance;
  SessionAnalytics::LogEvent("GameOver Battle");
  if (gm) {
    // The flags are set before the load so that the next scene can find them; a real multiplayer
    // battle takes precedence over a bot battle.
    if (gm->IS_MULTIPLAYER) gm->OPEN_BATTLE_LEADERBOARD = true;
    else if (gm->IS_MULTIPLAYER_BOT) gm->OPEN_BATTLE_LEADERBOARD_BOT = true;
    gm->isGameOver = false;
  }
  SceneManager::LoadScene("LoginScene");
}

void Game::Restart() { SceneManager::LoadScene(SceneManager::ActiveSceneName()); }

void Game::PlaySound(const AudioClipPtr& clip) {
  if (!clip) return;
  if (auto* src = GetComponent<AudioSource>()) src->PlayOneShot(clip);
}


}  // namespace arena
