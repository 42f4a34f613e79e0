/*
 * Holds the scene parts around the player's car: scene loading, watermark, chase camera, touch
 * pads and start countdown. The camera, pads and high-beam button reach the car through
 * RacerGameplayHandler::instance, and do nothing until a player has registered there. The pads
 * only write steerTarget and braking on the car controller, which acts on them itself. The
 * countdown runs on its own clock, so its startsIn must match the handler's wait.
 */
#include "client/games/arcade/racer/RacerKitParts.h"

#include <cmath>

#include "client/games/arcade/racer/RacerCarController.h"
#include "client/games/arcade/racer/RacerGameplayHandler.h"
#include "client/games/arcade/racer/RacerPlayerHandler.h"
#include "engine/media/Camera.h"
#include "engine/media/DrawPose.h"
#include "engine/media/Screen.h"

namespace arena {

using namespace engine;

namespace {
// Null before the car has registered with the handler and when it has no controller, so callers
// must test the result.
RacerCarController* PlayerCar() {
  auto* h = RacerGameplayHandler::instance;
  if (!h || !h->player) return nullptr;
  return h->player->carController.get();
}
}  // namespace

void RacerPreloadScene::Awake() { Screen::SetOrientation(ScreenOrientation::LandscapeLeft); }
void RacerPreloadScene::Start() { SceneManager::LoadScene("TrafficRacer"); }

RacerWatermark* RacerWatermark::instance = nullptr;

void RacerWatermark::Awake() {
  if (instance && instance != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
}

void RacerWatermark::Update() {
  const bool racing = SceneManager::ActiveSceneName() == "TrafficRacer";
  if (mark && mark->activeSelf() != racing) mark->SetActive(racing);
}

// A duplicate destroyed in Awake also ends up here, and must not clear the pointer to the
// surviving one.
void RacerWatermark::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// Places the camera at once, so the first frame is not drawn from its scene position.
void RacerCamera::Start() { LateUpdate(); }

void RacerCamera::LateUpdate() {
  auto* h = RacerGameplayHandler::instance;
  if (!h || !h->player) return;
  const GameObject* car = h->player->gameObject();
  Vector3 pos = car->transform().position();
  Quaternion rot = car->transform().rotation();
  DrawPoses::Adjust(car, pos, rot);  // where the car is drawn this frame
  const float dt = Time::deltaTime();
  // The first call snaps to the car; later ones close part of the gap. At 60 frames a second, 6 /
  // 60 covers a tenth of it per frame, and the clamp stops a long frame from overshooting.
  x_ = placed_ ? Mathf::Lerp(x_, pos.x, Mathf::Clamp01(followSideways * dt)) : pos.x;
  placed_ = true;
  Transform& t = transform();
  t.SetPosition(Vector3(x_ + offset.x, pos.y + offset.y, pos.z + offset.z));
  const Vector3 look = Vector3(x_ * 0.5f + pos.x * 0.5f, pos.y + 0.9f, pos.z + lookAhead) - t.position();
  const float yaw = std::atan2(look.x, look.z) * Mathf::Rad2Deg;
  // The minus turns a point below the camera into a downward pitch: 2.2 m down over 21.2 m ahead
  // gives about 6 degrees.
  const float pitch = -std::atan2(look.y, std::sqrt(look.x * look.x + look.z * look.z)) * Mathf::Rad2Deg;
  t.SetRotation(Quaternion::Euler(pitch, yaw, 0));
  if (auto* cam = GetComponent<Camera>()) {
    const float kmh = h->player->speed;
    // The view is 58 degrees at 80 km/h, 64 at 160 and 70 at 240.
    cam->fieldOfView = Mathf::Lerp(baseFov, fastFov, (kmh - 80) / 160);
  }
}

void RacerPointerControls::OnPointerDown(PointerEventData& e) {
  RacerCarController* car = PlayerCar();
  if (!car) return;
  pressX_ = e.position.x;
  baseTarget_ = car->steerTarget;
  if (brakes) car->braking = true;
}

void RacerPointerControls::OnDrag(PointerEventData& e) {
  RacerCarController* car = PlayerCar();
  if (!car) return;
  // Measured from the press, not the last event, so nothing accumulates: 150 units to the right
  // from a target of 0 gives 3.4 m.
  car->steerTarget = Mathf::Clamp(baseTarget_ + (e.position.x - pressX_) * metresPerUnit, -mostSideways, mostSideways);
}

void RacerPointerControls::OnPointerUp(PointerEventData&) {
  if (RacerCarController* car = PlayerCar(); car && brakes) car->braking = false;
}

// The canvas can be switched off under a held finger, as at game over; without this the brake
// could stay on.
void RacerPointerControls::OnDisable() {
  if (RacerCarController* car = PlayerCar(); car && brakes) car->braking = false;
}

void RacerHighBeamButton::OnPointerDown(PointerEventData&) {
  if (RacerCarController* car = PlayerCar()) car->FlashHighBeams(flashFor);
}

}  // namespace arena

namespace arena {

void RacerStartOverlay::Update() {
  t_ += Time::deltaTime();
  const float left = startsIn - t_;
  if (txt_countdown) {
    // With startsIn at 4 the first second is blank, then 3, 2 and 1 show for a second each.
    const char* text = left > 3 ? "" : left > 2 ? "3" : left > 1 ? "2" : left > 0 ? "1" : "GO!";
    if (txt_countdown->text != text) {
      txt_countdown->text = text;
      txt_countdown->transform().localScale = Vector3(1.4f, 1.4f, 1);  // each number lands with a pop
    }
    const float s = txt_countdown->transform().localScale.x;
    // Shrinks by 2 a second, so the pop from 1.4 back to 1 takes 0.2 s.
    const float k = Mathf::MoveTowards(s, 1, Time::deltaTime() * 2);
    txt_countdown->transform().localScale = Vector3(k, k, 1);
  }
  if (left < -0.6f) gameObject()->SetActive(false);
}

}  // namespace arena
