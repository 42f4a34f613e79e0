#pragma once
// One scrolling obstacle: it moves with the world, goes back to the right at
// a random height once it has left the screen, and its pass trigger scores
// one point per pass.
#include "engine/Engine.h"
#include "engine/physics2d/Physics2D.h"

namespace arena::flappy {

class UI_Manager;

class BlockFlappy : public engine::Component, public engine::ITriggerHandler2D {
 public:
  engine::Ref<UI_Manager> ui;
  bool Score = false;

  static constexpr float kLeaveX = -2.6f;
  static constexpr float kLowest = 0, kHighest = 3.25f;

  void Sc() { Score = false; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace arena::flappy
