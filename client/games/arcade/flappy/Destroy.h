#pragma once
// A trigger zone by the left edge that swaps the two extra obstacles in: at
// 5 points the obstacle entering it makes way for the first, at 6 for the second.
#include "engine/Engine.h"
#include "engine/physics2d/Physics2D.h"

namespace arena::flappy {

class UI_Manager;

class Destroy : public engine::Component, public engine::ITriggerHandler2D {
 public:
  engine::Ref<engine::GameObject> Block_1, Block_2;
  engine::Ref<UI_Manager> ui;

  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;

 private:
  // An obstacle enters through several colliders in one step: it counts once.
  engine::ObjectId last_;
  float lastAt_ = -1;
};

}  // namespace arena::flappy
