#pragma once
// The two camera components of the snake scene: one keeps exactly `width`
// world units visible across on any screen and stands the side walls just
// outside them; the other follows the head's height with a damped spring.
#include "engine/Engine.h"
#include "engine/media/Camera.h"
#include "engine/physics3d/Physics3D.h"

namespace arena::snake {

class CameraAdaptSizeToKeepSameWidth : public engine::Component {
 public:
  engine::Ref<engine::Camera> cameraComponent;
  float width = 10.8f;
  engine::Ref<engine::BoxCollider> LeftBoxCollider, RightBoxCollider;

  // Half the view height that shows `width` across a screen of this size.
  float OrthographicSizeFor(int screenWidth, int screenHeight) const {
    return static_cast<float>(screenHeight) * (width * 0.5f) / static_cast<float>(screenWidth);
  }

  void Start() override;
  void LateUpdate() override;
};

class CameraFollowController : public engine::Component {
 public:
  float offset = 0;
  float currentVelocity = 0;
  float smoothTime = 0.5f;

  void Start() override;
  void FixedUpdate() override;
};

}  // namespace arena::snake
