#pragma once
// The racer's scene "TrafficRacer" (Highway Rush): a four-lane highway of
// pooled segments, traffic, the player's car on the raycast vehicle, the
// landscape HUD with its touch pads, and the session's "CanvasGameOver".
#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

inline constexpr const char* kRacerSceneName = "TrafficRacer";

void BuildRacerScene(const AppConfig& config);
void RegisterRacerScene(engine::Engine& engine, const AppConfig& config);

}  // namespace arena
