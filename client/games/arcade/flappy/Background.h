#pragma once
// One scenery layer: its speed comes from its tag (a parallax step above the
// world's scroll speed), it stops when play ends, and its tile moves on by
// two widths once it has scrolled out, so two tiles cover the sky for ever.
#include "engine/Engine.h"
#include "engine/physics2d/Physics2D.h"

namespace arena::flappy {

class UI_Manager;

class Background : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> rb2d;
  engine::Ref<UI_Manager> ui;
  float tileWidth = 0;  // 0: the layer does not wrap

  // The layer's horizontal speed for its tag; `atStart` adds "grounded". False when the tag has none.
  static bool SpeedOf(const std::string& tag, float scrollSpeed, bool atStart, float& out);

  void Move1();

  void Start() override;
  void Update() override;
};

}  // namespace arena::flappy
