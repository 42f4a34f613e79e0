/*
 * Runs one racer scene from spawn to stored result. Awake publishes the handler through the static
 * instance and reads the saved car index and play count; Start then hooks the player-died event
 * and spawns the car. An enabled car hands itself back through PlayerEnabled, which locks its
 * controls until StartWait resumes four seconds later. The player-died event starts GameOverTask,
 * which pauses the traffic and writes the preferences.
 */
#include "client/games/arcade/racer/RacerGameplayHandler.h"

#include <string>

#include "client/games/arcade/racer/RacerCarController.h"
#include "client/games/arcade/racer/RacerPlayerHandler.h"
#include "client/results/GameOver.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena {

using namespace engine;

RacerGameplayHandler* RacerGameplayHandler::instance = nullptr;

const char* RacerGameplayHandler::BestScoreKey(RacerMode m) {
  switch (m) {
    case RacerMode::OneWay: return "bestScoreOneWay";
    case RacerMode::TwoWay: return "bestScoreTwoWay";
    case RacerMode::TimeAttack: return "bestScoreTimeAttack";
    case RacerMode::Bomb: return "bestScoreBomb";
  }
  // Reached only by a value outside the four modes, so the caller still gets a valid key.
  return "bestScoreTimeAttack";
}

void RacerGameplayHandler::Awake() {
  instance = this;
  Time::SetTimeScale(1);
  selectedModeIndex = 0;
  // Every index the kit's menu offers gives time attack on the platform.
  mode = RacerMode::TimeAttack;
  selectedCarIndex = platform::PlayerPrefs::GetInt("SelectedPlayerCarIndex", 0);
  Debug::Log("selectedCarIndex " + std::to_string(selectedCarIndex));
  totalPlayedCount = platform::PlayerPrefs::GetInt("TotalPlayedCount", 0);
}

void RacerGameplayHandler::Start() {
  if (gameplayCanvas) gameplayCanvas->SetActive(true);
  for (auto& l : lifeToggles)
    if (l) l->SetActive(false);
  RacerEvents::ListenPlayerDied(this, [this](GameObject*) { StartTask(GameOverTask()); });
  SpawnCar();
  StartTask(StartWait());
}

// Another handler may already have taken over instance, so it is cleared only while it still
// points here.
void RacerGameplayHandler::OnDestroy() {
  RacerEvents::Forget(this);
  if (instance == this) instance = nullptr;
}

void RacerGameplayHandler::SpawnCar() {
  if (playerCars.empty()) return;
  // A stored index the car list does not have gets the first car.
  const size_t k = selectedCarIndex >= 0 && static_cast<size_t>(selectedCarIndex) < playerCars.size()
                       ? static_cast<size_t>(selectedCarIndex)
                       : 0;
  const GameObject* model = playerCars[k];
  if (!model) return;
  Vector3 at;
  Quaternion turn;
  if (spawnLocation) {
    at = spawnLocation->transform().position();
    turn = spawnLocation->transform().rotation();
  }
  GameObject* car = Instantiate(model, at, turn);
  car->SetName("PlayerCar");
  // From km/h to m/s: a minimumSpeed of 100 gives 100 / 1.75, about 57 km/h, and dividing by 3.6
  // makes that about 15.9 m/s.
  if (auto* rb = car->GetComponent<Rigidbody>())
    rb->SetVelocity(car->transform().forward() * (minimumSpeed / 1.75f / 3.6f));
  if (auto* cc = car->GetComponent<RacerCarController>())
    cc->lowBeam = dayOrNight == RacerDayOrNight::Night || dayOrNight == RacerDayOrNight::Rainy;
  car->SetActive(true);
}

void RacerGameplayHandler::PlayerEnabled(RacerPlayerHandler* car) {
  player = car;
  if (auto* cc = car->GetComponent<RacerCarController>()) cc->canControl = false;
  StartTask(StartWait());
}

Task RacerGameplayHandler::StartWait() {
  co_await WaitForSeconds(4);
  // A crash can end the race during the wait, so gameOver is looked at again before the controls
  // are given back.
  if (player && player->carController && !player->gameOver) player->carController->canControl = true;
  gameStarted = true;
  if (gameOver) gameOver->StartTimer();
}

Task RacerGameplayHandler::GameOverTask() {
  if (gameplayCanvas) gameplayCanvas->SetActive(false);
  // Taken before the wait. The cast drops the fraction, so 812.9 is stored as 812; with no player
  // the score is 0.
  const int raceScore = player ? static_cast<int>(player->score) : 0;
  // Real time, so the pause lasts a second whatever the time scale is.
  co_await WaitForSecondsRealtime(1);
  paused = true;  // the kit's pause: traffic stops
  platform::PlayerPrefs::SetInt(BestScoreKey(mode), raceScore);
  platform::PlayerPrefs::SetInt("TotalPlayedCount", totalPlayedCount + 1);
}

}  // namespace arena
