#pragma once
// The engine's clock, advanced once per frame by the frame loop and read
// through Time.
#include <cstdint>

namespace engine {

struct Clock {
  double time = 0, unscaledTime = 0, realtimeSinceStartup = 0, fixedTime = 0;
  float deltaTime = 0, unscaledDeltaTime = 0, smoothDeltaTime = 0;
  float fixedDeltaTime = 0.02f, timeScale = 1, maximumDeltaTime = 1.f / 3.f;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
