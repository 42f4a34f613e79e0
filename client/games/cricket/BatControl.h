#pragma once
// The bat: while held it is pulled toward the finger (no faster than
// maxSpeed); let go, it swings back with the rest velocity (-12, -10). The bat
// hangs from the batsman's hands on a hinge with limits, so the pull turns
// into a swing.
#include "engine/Engine.h"
#include "engine/input/PointerEvents.h"
#include "engine/media/Camera.h"
#include "engine/physics2d/Physics2D.h"

namespace arena {

class BatControl : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> controlObject;
  float maxSpeed = 2;
  engine::Ref<engine::Camera> mainCam;
  bool drag = false;
  float speedx = -12, speedy = -10;
  engine::Vector2 inputPosition;

  void PointerDown();
  void PointerUp();

  void Start() override;
  void FixedUpdate() override;
};

// The touch area of the bat: pointer down and up reach the bat component.
class BatPointer : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Ref<BatControl> bat;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
};

}  // namespace arena
