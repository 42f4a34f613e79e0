/*
 * Runs the round from the frozen start screen to the score post. Start() stops time, StartGame()
 * releases it, and Update() takes off one second at a time until the countdown is spent and
 * Delay() posts the score; EndRoundWithEmptyChain() posts it without that wait. Both ends share
 * GameManager's isGameOver flag, so the first to raise it shuts out the other.
 */
#include "client/games/arcade/snake/SnakeRound.h"

#include "client/core/GameManager.h"
#include "client/results/GameOver.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena::snake {

using namespace engine;
using platform::Fmt;
using platform::PlayerPrefs;

namespace {
int32_t Multiplier() { return GameManager::instance ? GameManager::instance->MULTIPLIER : 0; }
}  // namespace

// ---------------------------------------------------------------- GameController

int32_t GameController::ShownSeconds() const {
  const int32_t m = Multiplier();
  if (m == 0) return 0;
  if (m == -1) return Wrap32::Neg(gameTimer);  // the one quotient that overflows
  return gameTimer / m;
}

void GameController::Start() {
  // Frozen until the start button: no physics, no delayed calls, no countdown.
  Time::SetTimeScale(0);
  const int seconds = PlayerPrefs::GetInt("InGameTimer", 0);
  // Held as seconds times the multiplier: 90 seconds with a multiplier of 7 are stored as 630,
  // each tick takes off 7, and ShownSeconds() divides 623 back to 89. Code that changes gameTimer
  // must keep to this scale.
  gameTimer = Wrap32::Mul(seconds != 0 ? seconds : kDefaultSeconds, Multiplier());
  counter = 0;
  if (timer) timer->text = Fmt::Int(ShownSeconds());
  if (StartGameUI) StartGameUI->SetActive(true);
  if (BestScoreUI) {
    BestScoreUI->SetActive(true);
    if (auto* t = BestScoreUI->GetComponent<Text>()) t->text = "BestScore:" + Fmt::Int(PlayerPrefs::GetInt("BestScore", 0));
  }
  if (ContinueGameUI) ContinueGameUI->SetActive(false);
  // Update() invokes Delay by this name, so the two strings must match.
  RegisterMethod("Delay", [this] { Delay(); });
}

void GameController::StartGame() {
  if (gameOver) gameOver->StartTimer();
  if (StartGameUI) StartGameUI->SetActive(false);
  if (BestScoreUI) BestScoreUI->SetActive(false);
  Time::SetTimeScale(1);
}

void GameController::ContinueGame() { SceneManager::LoadScene("main"); }

void GameController::Update() {
  GameManager* gm = GameManager::instance;
  if (gm && gm->isGameOver) return;
  counter += Time::deltaTime();
  if (counter < 1.0f) return;
  counter = 0;
  gameTimer = Wrap32::Sub(gameTimer, Multiplier());
  if (timer) timer->text = Fmt::Int(ShownSeconds());
  if (gameTimer > 0) return;
  // Raised before the delayed post, so Update() returns early from the next frame on and a chain
  // emptied during the "time's up" second doesn't post a second score.
  if (gm) gm->isGameOver = true;
  if (timesUp) timesUp->SetActive(true);
  Invoke("Delay", 1);
}

void GameController::Delay() {
  if (timesUp) timesUp->SetActive(false);
  if (gameOver) gameOver->SubmitScore(ScoreManager::Instance() ? ScoreManager::Instance()->Score() : 0);
}

void GameController::OnDestroy() {
  // Leaving before the start button must not leave the next scene frozen.
  if (Instance() == this) Time::SetTimeScale(1);
  Unregister(this);
}

void EndRoundWithEmptyChain(GameOver* gameOver) {
  GameManager* gm = GameManager::instance;
  if (gm && gm->isGameOver) {
    Debug::Log("Avoided");
    return;
  }
  if (gm) gm->isGameOver = true;
  const int32_t score = ScoreManager::Instance() ? ScoreManager::Instance()->Score() : 0;
  if (PlayerPrefs::GetInt("BestScore", 0) < score) PlayerPrefs::SetInt("BestScore", score);
  if (gameOver) gameOver->SubmitScore(score);
}

// ---------------------------------------------------------------- ScoreManager

void ScoreManager::AddScore(int num) {
  score = Wrap32::Add(score, num);
  if (ScoreText) {
    ScoreText->text = Fmt::Int(score);
    if (auto* pop = ScoreText->GetComponent<TextPop>()) pop->Pop();
  }
  // frame_counter += randomNumber; frame += MULTIPLIER x (num + MULTIPLIER) in 32-bit arithmetic.
  if (gameOver) gameOver->AdvanceScoreShadow(num);
}

// ---------------------------------------------------------------- TextPop

void TextPop::Update() {
  if (left_ <= 0) return;
  left_ -= Time::deltaTime();
  // Falls from 1 to 0 over the duration: with 0.25 s and a scale of 1.35, 0.125 s left gives t =
  // 0.5 and k = 1.175. Clamping at 0 makes the last step land on exactly 1, where the early return
  // then leaves it.
  const float t = left_ > 0 ? left_ / duration : 0;
  const float k = 1 + (scale - 1) * t;
  transform().localScale = Vector3(k, k, 1);
}

}  // namespace arena::snake
