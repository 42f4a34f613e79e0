#pragma once
// One slice of the tower: the ball falling past it breaks it and scores the
// run so far; a broken slice leaves the tower at once, its pieces fly apart
// and it is gone a second later.
#include "engine/Engine.h"
#include "engine/physics3d/Physics3D.h"

namespace arena {
class GameOver;
}

namespace arena::helix {

class Cheese_Behavior : public engine::Component {
 public:
  float forceMagnitude = 40;
  engine::Ref<engine::GameObject> player;
  bool didExplode = false;
  engine::Ref<arena::GameOver> gameOver;

  // The ball is past the slice once it is this far below it.
  static constexpr float kPassedBelow = 1;

  void Explode();
  void TurnCheeseColored(engine::Color colour);

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace arena::helix
