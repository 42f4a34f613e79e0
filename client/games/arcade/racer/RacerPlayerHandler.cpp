/*
 * Scores the player's drive and decides when the race is over. Once the gameplay handler reports
 * the start, Update reads the car's speed, adds speed points, runs the clock and checks for a
 * stalled or off-road car, while FixedUpdate casts rays for near misses and for traffic to flash
 * out of the way. Collisions arrive separately and can end the race too. Every ending goes through
 * OnGameOver, which lets one reason win, shuts the car down and schedules Delay to submit the
 * score.
 */
#include "client/games/arcade/racer/RacerPlayerHandler.h"

#include <cmath>

#include "client/core/GameManager.h"
#include "client/games/arcade/racer/RacerCarController.h"
#include "client/games/arcade/racer/RacerGameplayHandler.h"
#include "client/games/arcade/racer/RacerRoadPool.h"
#include "client/results/GameOver.h"
#include "engine/physics3d/RaycastVehicle.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena {

using namespace engine;

namespace {
// Without a GameManager this is 0: the clock then starts at 0 and never drops below it, so it
// cannot end the race, and the shadow step is 0 too.
int Multiplier() { return GameManager::instance ? GameManager::instance->MULTIPLIER : 0; }
}  // namespace

void RacerPlayerHandler::Awake() {
  // Registered first because OnGameOver invokes it by name.
  RegisterMethod("Delay", [this] { Delay(); });
  if (!RacerGameplayHandler::instance) {
    SetEnabled(false);
    return;
  }
  carController = GetComponent<RacerCarController>();
  if (GameObject* road = GameObject::Find("RoadPool")) roadPool = road->GetComponent<RacerRoadPool>();
  rigid = GetComponent<Rigidbody>();
}

void RacerPlayerHandler::OnEnable() {
  if (RacerGameplayHandler::instance) RacerGameplayHandler::instance->PlayerEnabled(this);
}

void RacerPlayerHandler::Start() {
  const int m = Multiplier();
  // A missing or zero limit also gives 90 s. With a multiplier of 10 that is 900, and Update takes
  // off 10 per second, so the race still lasts 90 s.
  const int limit = platform::PlayerPrefs::GetInt("InGameTimer", 0);
  // A limit below zero would end the race the moment it starts: the default instead.
  timeLeft = static_cast<float>(m) * static_cast<float>(limit > 0 ? limit : 90);
  CanvasGameOver = GameObject::Find("CanvasGameOver");
  gameOver_manager = CanvasGameOver ? CanvasGameOver->GetComponent<GameOver>() : nullptr;
  previousPosition = transform().position();
}

bool RacerPlayerHandler::Started() const {
  return RacerGameplayHandler::instance && RacerGameplayHandler::instance->gameStarted;
}

// Must be called once for each addition to score, with the same points, to keep frame1 and
// frame_counter in step with it. Adding 5 points at a multiplier of 10 advances frame1 by (5 + 10)
// * 10 = 150.
void RacerPlayerHandler::ShadowAdvance(float points) {
  if (!gameOver_manager) return;
  const float m = static_cast<float>(Multiplier());
  const float step = (points + m) * m;  // in single precision, as the points are
  gameOver_manager->frame1 += static_cast<double>(step);
  gameOver_manager->frame_counter += gameOver_manager->randomNumber;
}

void RacerPlayerHandler::Update() {
  if (gameOver || !Started() || !carController) return;
  const float dt = Time::deltaTime();
  const int m = Multiplier();
  // Refreshed before anything else because the scoring below, the near-miss rays and the camera's
  // field of view all read this field.
  speed = carController->speed();
  topSpeedReached = std::max(topSpeedReached, speed);
  const Vector3 pos = transform().position();
  distance += Vector3::Distance(previousPosition, pos) / 1000;
  previousPosition = pos;

  if (speed >= 100) {
    // Points per second are a twentieth of the speed: 5 at 100 km/h, 10 at 200.
    const float p = speed * (dt * 0.05f);
    score += p;
    ShadowAdvance(p);
  }
  if (speed >= 200) {
    highSpeedCurrent += dt;
    highSpeedTotal += dt;
  } else {
    highSpeedCurrent = 0;
  }
  auto* handler = RacerGameplayHandler::instance;
  const RacerSettings& settings = RacerSettings::Instance();
  // Counts time at x of 0 or less from half the high-speed mark, 100 km/h by default, and in
  // two-way mode only. Leaving those conditions clears the current stretch but keeps the total.
  if (speed >= settings.minimumSpeedForHighSpeed / 2 && pos.x <= 0 && handler->mode == RacerMode::TwoWay) {
    opposideDirectionCurrent += dt;
    opposideDirectionTotal += dt;
  } else {
    opposideDirectionCurrent = 0;
  }
  // The race clock: driving at 20 km/h or slower ends the race at once.
  if (speed > 20) timeLeft -= dt * static_cast<float>(m);
  else timeLeft = -5.f * static_cast<float>(m);
  // The slow-speed branch above forces a negative value, so it ends the race in this same frame;
  // the speed then tells the two reasons apart.
  if (timeLeft < 0) {
    timeLeft = 0;
    OnGameOver(speed > 20 ? RaceEnd::Clock : RaceEnd::TooSlow);
  }
  comboTime += dt;
  // A near miss within 2 s of the last one extends the combo; later ones start again from 1.
  if (comboTime >= 2) combo = 0;

  // A crash makes the body kinematic, which turns these checks off. If the clock has just ended
  // the race, a second OnGameOver call here returns at once and the first reason stands.
  if (roadPool && rigid && !rigid->isKinematic() && handler->gameStarted) {
    if (speed < 10) OnGameOver(RaceEnd::TooSlow);
    else if (std::fabs(pos.x) > 10 || std::fabs(pos.y) > 10) OnGameOver(RaceEnd::OffRoad);
  }
}

// Watches one side with a 2 m ray. A hit only remembers the car's name; the points come on the
// first step the ray is clear again, once the pass is over. Cars following each other with no
// clear step between them count as one pass.
void RacerPlayerHandler::NearMissRay(bool right) {
  const RacerSettings& settings = RacerSettings::Instance();
  std::optional<std::string>& seen = right ? currentTrafficCarNameRight : currentTrafficCarNameLeft;
  const Vector3 side = right ? transform().right() : transform().right() * -1.f;
  RaycastHit hit;
  if (RaycastVehicle::CastRay(carController->centerOfMass(), side, hit, 2, 1 << settings.trafficCarsLayer)) {
    seen = hit.collider->gameObject()->name();
    return;
  }
  if (seen && speed > settings.minimumSpeedForNearMiss) {
    ++nearMisses;
    comboTime = 0;
    ++combo;
    maxCombo = std::max(maxCombo, combo);
    // Combos 1 gives 10 points, 3 gives 20, and 30 or more gives the cap of 200. A combo of 2 adds
    // 13.33 to the score while listeners are told 13.
    const float q = Mathf::Clamp(static_cast<float>(combo) / 1.5f, 1.f, 20.f) * 10;
    score += q;
    RacerEvents::RaiseNearMiss(gameObject(), static_cast<int>(q), right ? NearMissSide::Right : NearMissSide::Left);
    ShadowAdvance(q);
    Debug::Log("combo " + std::to_string(combo));
  }
  // Forgotten even when the car was too slow to score, so a pass cannot pay out later.
  seen.reset();
}

void RacerPlayerHandler::FixedUpdate() {
  if (gameOver || !Started() || !carController) return;
  NearMissRay(false);
  NearMissRay(true);
  RaycastHit hit;
  const int traffic = 1 << RacerSettings::Instance().trafficCarsLayer;
  // The message goes out on each physics step while the beams are lit; a traffic car already
  // changing lanes ignores it.
  if (RaycastVehicle::CastRay(carController->centerOfMass(), transform().forward(), hit, 40, traffic) &&
      !hit.collider->isTrigger() && carController->highBeam)
    hit.collider->gameObject()->SendMessage("ChangeLines");
}

void RacerPlayerHandler::OnCollisionEnter(const Collision& c) {
  const RacerSettings& settings = RacerSettings::Instance();
  const Vector3 up = transform().up();
  // Removing the part along the car's up axis keeps bumps and landings from counting as impacts.
  const Vector3 flat = c.relativeVelocity - up * Vector3::Dot(c.relativeVelocity, up);
  float impact = 0;
  if (c.contactCount > 0) {
    // Only speed along the contact normal counts: 10 m/s straight into a surface scores 10,
    // sliding along it scores 0. The first and last contacts are tried and the harder one is kept;
    // no contacts leaves 0.
    impact = std::fabs(Vector3::Dot(flat, c.contacts[0].normal));
    impact = std::max(impact, std::fabs(Vector3::Dot(flat, c.contacts[static_cast<size_t>(c.contactCount - 1)].normal)));
  }
  if (impact < settings.minimumCollisionForGameOver) return;
  combo = 0;
  if (c.relativeVelocity.magnitude() >= settings.minimumCollisionForGameOver && c.layer() == settings.trafficCarsLayer) {
    if (RacerGameplayHandler::instance && RacerGameplayHandler::instance->mode == RacerMode::Bomb) {
      bombHealth -= impact;
      return;
    }
    // Freezes the car where it hit, since a kinematic body is no longer moved by forces.
    if (rigid) rigid->SetIsKinematic(true);
    OnGameOver(RaceEnd::Crash);
    return;
  }
  Debug::Log("re1");
}

void RacerPlayerHandler::OnGameOver(RaceEnd why) {
  GameManager* gm = GameManager::instance;
  // Several checks can report an end in one frame; the first gets through and the rest stop here.
  // The shared flag decides when there is a GameManager, the car's own otherwise.
  if (gm ? gm->isGameOver : gameOver) return;
  if (gm) gm->isGameOver = true;
  // Set before the event so that listeners can already read the reason.
  endedBy = why;
  RacerEvents::RaisePlayerDied(gameObject());
  gameOver = true;
  if (carController) {
    carController->canControl = false;
    carController->engineRunning = false;
    carController->braking = false;
  }
  if (why == RaceEnd::Crash)
    if (GameObject* sparks = gameObject()->FindChild("CrashSparks")) sparks->SetActive(true);
  Invoke("Delay", 1);
}

// Looks the GameOver component up again and submits the score without its fraction, then shows the
// result panel.
void RacerPlayerHandler::Delay() {
  if (!CanvasGameOver) return;
  if (auto* go = CanvasGameOver->GetComponent<GameOver>()) go->SubmitScore(static_cast<int>(score));
  if (GameObject* shown = CanvasGameOver->FindChild("GameOverNew")) shown->SetActive(true);
}

}  // namespace arena
