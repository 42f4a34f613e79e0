#pragma once
// The kit's gameplay handler, one per scene: the mode (always time attack on
// the platform), the car picked from the player's cars, the spawn, the 4 s
// wait before control and the session timer start, and the game-over task
// (gameplay canvas off, the best score and the play count stored).
#include <vector>

#include "client/games/arcade/racer/RacerSettings.h"
#include "engine/Engine.h"
#include "engine/Task.h"

namespace arena {

class GameOver;
class RacerPlayerHandler;

class RacerGameplayHandler : public engine::Component {
 public:
  static RacerGameplayHandler* instance;

  RacerMode mode = RacerMode::TimeAttack;
  RacerDayOrNight dayOrNight = RacerDayOrNight::Day;  // editor-set
  bool gameStarted = false;
  bool paused = false;
  int32_t selectedCarIndex = 0, selectedModeIndex = 0, totalPlayedCount = 0;
  float minimumSpeed = 100;  // km/h, editor-set; the car is spawned at this / 1.75

  engine::Ref<GameOver> gameOver;
  engine::Ref<engine::GameObject> gameplayCanvas, gameOverCanvas;
  engine::Ref<engine::GameObject> spawnLocation;
  std::vector<engine::Ref<engine::GameObject>> playerCars;  // the kit's car list (templates)
  engine::Ref<RacerPlayerHandler> player;
  // The kit's lives display; the platform's racer shows none of it.
  std::vector<engine::Ref<engine::GameObject>> lifeToggles;
  engine::Ref<engine::GameObject> restartButton, hiddenObject;

  // The player's car announces itself when it is enabled.
  void PlayerEnabled(RacerPlayerHandler* car);
  // The mode's best-score preference key.
  static const char* BestScoreKey(RacerMode m);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Task StartWait();
  engine::Task GameOverTask();
  void SpawnCar();
};

}  // namespace arena
