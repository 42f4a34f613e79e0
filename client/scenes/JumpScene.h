#pragma once
// The platform-jump scene "JumpJump" (game id 7): the cube on its starting
// platform, the level generator with its platform templates, the two-tone
// background, the camera, the HUD, and the session component with the
// game-over panels and the ad managers.
#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

inline constexpr const char* kJumpSceneName = "JumpJump";

void BuildJumpScene(const AppConfig& config);
void RegisterJumpScene(engine::Engine& engine, const AppConfig& config);

// Tuning values of the scene, written once here.
struct JumpTuning {
  static constexpr float jumpForce = 26;       // rises 6.8 units under the scene's gravity of 50
  static constexpr float platformJump = 1;     // the extra step up to a new batch
  static constexpr float roundSeconds = 60;    // when the join left no "InGameTimer"
  static constexpr float levelWidth = 3;
  static constexpr int nextPlatformHeight = 4;
  static constexpr float cameraSize = 7.5f;      // half the view's height in world units
  static constexpr float platformHeight = 0.6f, platformDepth = 1.6f;
  static constexpr float shortLength = 1.6f, midLength = 2.4f, longLength = 3.2f, staticLength = 2.4f;
  static constexpr float startLength = 3.2f;
};

}  // namespace arena
