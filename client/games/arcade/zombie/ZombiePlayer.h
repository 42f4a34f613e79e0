#pragma once
// The zombie game's own content around the flow: the player moved by an
// on-screen stick and shooting at the nearest zombie, its health bar and the
// failed panel, the camera that follows it, and the level pieces that end a
// mission the flow leaves open (a survival clock, the rescue helicopter, the
// gate that swings open).
#include <array>
#include <vector>

#include "engine/Engine.h"
#include "engine/input/PointerEvents.h"
#include "engine/media/Audio.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/UI.h"

namespace arena::zombie {

class ZombieWalker;

// A stick: press anywhere on it and drag; the knob follows the finger up to
// `radius` canvas units from the press, and `value` is that offset over the
// radius (y up on the screen).
class ZombieStick : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IDragHandler,
                    public engine::IPointerUpHandler {
 public:
  float radius = 110;
  engine::Ref<engine::RectTransform> knob;
  engine::Vector2 value;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Follow(engine::Vector2 offset);
};

class ZombiePlayer : public engine::Component {
 public:
  static ZombiePlayer* instance;

  int maxHealth = 100;
  float speed = 5.5f;
  float range = 15;          // farthest zombie a shot reaches
  float fireEvery = 0.3f;   // seconds between shots
  int shotDamage = 1;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<ZombieStick> stick;
  engine::Ref<engine::GameObject> look;   // the figure, turned to where it walks or shoots
  engine::Ref<engine::GameObject> muzzle;  // where shots start
  engine::Ref<engine::Image> healthFill;
  engine::Ref<engine::Text> txt_health, txt_kills;
  engine::Ref<engine::Image> hurtFlash;
  engine::Ref<engine::GameObject> failedPanel;
  engine::Ref<engine::AudioSource> shotSound, hurtSound;
  // Pools: tracer lines, hit bursts, the muzzle flash.
  std::vector<engine::Ref<engine::GameObject>> tracers;
  std::vector<engine::Ref<engine::ParticleSystem>> bursts;
  engine::Ref<engine::GameObject> muzzleFlash;

  int health() const { return health_; }
  bool playing() const { return playing_; }
  bool failed() const { return health_ <= 0; }
  int shots() const { return shots_; }

  // Moves the player to a start point, at rest.
  void PlaceAt(engine::Vector3 p);
  // A shot at the nearest zombie in range; false when there was none or the gun is not ready.
  bool Shoot();
  // The nearest live zombie within range, or null.
  ZombieWalker* NearestZombie() const;
  void Hurt(int amount);
  // The level is over (success): nothing moves or hurts any more.
  void Stop();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void ShowHealth();
  int health_ = 100;
  bool playing_ = true;
  float cooldown_ = 0, flash_ = 0, tracerLeft_ = 0, muzzleLeft_ = 0;
  size_t nextTracer_ = 0, nextBurst_ = 0;
  int shots_ = 0, killsShown_ = -1;
  float yaw_ = 0, aimHold_ = 0;
};

// Follows the player from above and behind, smoothly.
class ZombieCamera : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Vector3 offset{0, 17, -12};
  float sharpness = 6;
  void LateUpdate() override;
};

// A mission piece that ends the level when the player has held out this
// long: shows the time left and asks the player's objectives for the success.
class SurviveTimer : public engine::Component {
 public:
  float seconds = 60;
  engine::Ref<engine::Text> txt_time;
  float left() const { return left_; }
  void Start() override;
  void Update() override;

 private:
  void ShowLeft();
  float left_ = 60;
  bool done_ = false;
  int shown_ = -1;
};

// A place the player reaches to end the mission (the rescue helicopter).
class MissionExit : public engine::Component, public engine::ITriggerHandler {
 public:
  float delay = 1;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  bool reached_ = false;
};

// A gate that swings open once switched on, and lets the player through.
class DoorOpen : public engine::Component {
 public:
  float angle = 100, seconds = 1;
  void OnEnable() override;
  void Update() override;

 private:
  float t_ = 0;
};

}  // namespace arena::zombie
