#pragma once
// The endless runner's scene "SubwaySurfer" (game id 8): three lanes of
// pooled road with barriers and coins, the hero and his chaser, the menu with
// the tap to play, the swipe tutorial, the run's HUD and the session's
// game-over panels.
#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

inline constexpr const char* kRunnerSceneName = "SubwaySurfer";

void BuildRunnerScene(const AppConfig& config);
void RegisterRunnerScene(engine::Engine& engine, const AppConfig& config);

}  // namespace arena
