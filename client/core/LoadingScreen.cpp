/*
 * Turns the rectangle by each frame's share of the speed, so frame rate does not matter.
 */
#include "client/core/LoadingScreen.h"

#include "engine/Check.h"

namespace arena {

void LoadingScreen::Update() {
  ENGINE_FAIL_IF_NULL(rectComponent);
  rectComponent->transform().Rotate(engine::Vector3(0, 0, rotateSpeed * engine::Time::deltaTime()));
}

}  // namespace arena
