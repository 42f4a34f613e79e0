#include "client/core/LoadingScreen.h"

namespace arena {

void LoadingScreen::Update() {
  if (!rectComponent) return;
  rectComponent->transform().Rotate(engine::Vector3(0, 0, rotateSpeed * engine::Time::deltaTime()));
}

}  // namespace arena
