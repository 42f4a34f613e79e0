#pragma once
// The player's car handler: the race clock in masked seconds, the points from
// speed and near misses with their score-shadow advance, the ways the race
// ends, and the score hand-over one second after the end.
#include <optional>
#include <string>

#include "client/games/arcade/racer/RacerSettings.h"
#include "engine/Engine.h"
#include "engine/physics3d/Physics3D.h"

namespace arena {

class GameOver;
class RacerCarController;
class RacerRoadPool;

class RacerPlayerHandler : public engine::Component, public engine::ICollisionHandler {
 public:
  bool gameOver = false;
  float score = 0;
  float timeLeft = 0;  // seconds x MULTIPLIER
  int32_t combo = 0, maxCombo = 0;
  int32_t nearMisses = 0;
  float comboTime = 0;
  float speed = 0;     // km/h
  float distance = 0;  // km
  float highSpeedCurrent = 0, highSpeedTotal = 0;
  float opposideDirectionCurrent = 0, opposideDirectionTotal = 0;
  engine::Vector3 previousPosition;
  std::optional<std::string> currentTrafficCarNameLeft, currentTrafficCarNameRight;
  bool bombTriggered = false;
  float bombHealth = 100;
  engine::Ref<engine::GameObject> CanvasGameOver;
  engine::Ref<GameOver> gameOver_manager;

  engine::Ref<RacerCarController> carController;
  engine::Ref<RacerRoadPool> roadPool;
  engine::Ref<engine::Rigidbody> rigid;

  // What ended the race and the best speed, for the result panel.
  RaceEnd endedBy = RaceEnd::None;
  float topSpeedReached = 0;

  // The race end, from the clock, the status check or a crash.
  void OnGameOver(RaceEnd why);
  // The hand-over, by name "Delay".
  void Delay();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  bool Started() const;
  void NearMissRay(bool right);
  void ShadowAdvance(float points);
};

}  // namespace arena
