#pragma once
// "FlappyScene": the flappy game in portrait, on the 2D world.
#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

void BuildFlappyScene(const AppConfig& config);
void RegisterFlappyScene(engine::Engine& engine, const AppConfig& config);

}  // namespace arena
