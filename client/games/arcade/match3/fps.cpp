/*
 * Runs the start countdown and the end of a session from the physics step. Timer_count lets
 * Game_Start count down and start the game timer; checkGameOver arms the watch for an active "END"
 * object, after which Delay submits the score.
 */
#include <cmath>

#include "client/games/arcade/match3/Match3Kit.h"
#include "client/results/GameOver.h"
#include "platform/text/Fmt.h"

namespace arena::match3 {

void fps::Awake() {
  wait = true;
  engine::Application::SetTargetFrameRate(60);
  Times = 4;
  // Invoke finds Delay by this name.
  RegisterMethod("Delay", [this] { Delay(); });
}

void fps::FixedUpdate() {
  length = engine::GameObject::CountActiveWithTag("GENERATE_CANDY");
  if (checkGameOver) {
    END = engine::GameObject::CountActiveWithTag("END");
    if (END == 1) {
      checkGameOver = false;
      // Game_Over makes the hand-over happen once, even if the check is armed again.
      if (!Game_Over) {
        if (End_ui) End_ui->SetActive(true);
        Invoke("Delay", 2.5f);
        Game_Over = true;
      }
    }
  }
  if (!wait) Pause();
  if (Timer_count) Game_Start();
}

void fps::Pause() {
  if (length == 1) {
    if (!wait) {
      wait = true;
      engine::Debug::Log("found");
    }
  } else {
    wait = false;
  }
}

void fps::Game_Start() {
  auto show = [](auto& ref, bool on) {
    if (ref) ref->gameObject()->SetActive(on);
  };
  if (Times > 1) {
    show(Panel, true);
    show(Timer_Txt, true);
    // Times runs from 4 to 1, so the truncated text shows 3, 2, 1 over about three seconds.
    Times -= engine::Time::fixedDeltaTime();
  }
  if (Timer_Txt) Timer_Txt->text = platform::Fmt::Int(static_cast<int64_t>(std::trunc(Times)));
  if (Times > 1) return;
  if (gameOver_manager) gameOver_manager->StartTimer();
  wait = false;
  if (bg) bg->SetActive(false);
  show(Panel, false);
  show(Timer_Txt, false);
  // Stops FixedUpdate from calling this again, so StartTimer runs once per countdown.
  Timer_count = false;
}

void fps::Delay() {
  if (End_ui) End_ui->SetActive(false);
  if (gameOver_manager) gameOver_manager->SubmitScore(final_score);
  if (gameOverScreen) gameOverScreen->SetActive(true);
}

void game_end::GAme_Over() { engine::SceneManager::LoadScene(0); }

}  // namespace arena::match3
