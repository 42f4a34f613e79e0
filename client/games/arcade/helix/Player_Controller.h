#pragma once
// The ball: it bounces on every ordinary piece it lands on, breaks the slice
// it lands on after a fall through three or more, and ends the round on a
// dangerous piece unless such a fall carries it through. It also carries the
// round clock, read from the session's limit in plain seconds.
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Audio.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/UI.h"

namespace arena::helix {

class Player_Controller : public engine::Component, public engine::ICollisionHandler {
 public:
  engine::Ref<engine::Rigidbody> thisRigidbody;
  float bounceForce = 8;
  static int32_t cheeseCombo;
  engine::Ref<engine::AudioSource> bounceSound, cheesePerfectExplodeSound;
  float Timer = 90;
  engine::Ref<engine::Text> Timer_T;

  // A landing after this many passes breaks the slice landed on.
  static constexpr int kPerfectRun = 3;
  static constexpr int kDefaultSeconds = 90;

  void Bounce();

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& c) override;
};

}  // namespace arena::helix
