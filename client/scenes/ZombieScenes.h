#pragma once
// The zombie mission game, landscape: "Layout" (the mission list) and "1"
// (the level, set up for the chosen mission or for quick play).
#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

void BuildZombieLayoutScene(const AppConfig& config);
void BuildZombieLevelScene(const AppConfig& config);
void RegisterZombieLayoutScene(engine::Engine& engine, const AppConfig& config);
void RegisterZombieLevelScene(engine::Engine& engine, const AppConfig& config);

}  // namespace arena
