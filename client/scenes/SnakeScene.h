#pragma once
// The snake-vs-blocks scene "Snake" (game id 2): a portrait field five
// columns wide, the ball chain, the pooled field objects with their
// factories, the line spawner riding with the camera, the HUD and start
// panel, and the session component with the shared game-over panels.
#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

void BuildSnakeScene(const AppConfig& config);
void RegisterSnakeScene(engine::Engine& engine, const AppConfig& config);

}  // namespace arena
