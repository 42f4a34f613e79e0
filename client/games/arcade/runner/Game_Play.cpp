/*
 * Arms the run's clock on each frame of the start state, counts it down while play is not paused,
 * and at zero calls the hero's Timer_GameOver, which leaves the play state and so is not called
 * again on the next frame.
 */
#include "client/games/arcade/runner/Game_Play.h"

#include "client/games/arcade/runner/HeroController.h"
#include "client/games/arcade/runner/Modules.h"
#include "platform/prefs/PlayerPrefs.h"
#include <cstdio>

namespace arena::runner {

using namespace engine;

void Game_Play::Start() {
  Play_Timer = 5;
  Curr_Timer = 5;
}

void Game_Play::LateUpdate() {
  if (Modules::statusGame == StatusGame::start) {
    int limit = platform::PlayerPrefs::GetInt("InGameTimer", 0);
    if (limit <= 0) limit = kDefaultSeconds;
    Play_Timer = static_cast<float>(limit);
    Curr_Timer = limit;
    if (PLAY_TIMER_TXT) PLAY_TIMER_TXT->gameObject()->SetActive(true);
    if (timerBox) timerBox->SetActive(true);
  } else if (Modules::statusGame == StatusGame::play && Time::timeScale() != 0) {
    if (Curr_Timer != 0) {
      Play_Timer -= Time::deltaTime();
      // Cuts off the fraction: a limit of 60 shows 59 after the first counted frame and 0 once
      // less than a second is left.
      Curr_Timer = static_cast<int>(Play_Timer);
    } else if (hero) {
      hero->Timer_GameOver();
    }
  } else {
    return;
  }
  if (PLAY_TIMER_TXT && Curr_Timer != shown_) {
    shown_ = Curr_Timer;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", Curr_Timer);
    PLAY_TIMER_TXT->text.assign(buf);
  }
}

}  // namespace arena::runner
