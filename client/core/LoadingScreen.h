#pragma once
// The spinner of every loading overlay: turns its rectangle about the axis
// facing the viewer, `rotateSpeed` degrees per second (negative is clockwise).
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace arena {

class LoadingScreen : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> rectComponent;
  float rotateSpeed = -180;

  void Update() override;
};

}  // namespace arena
