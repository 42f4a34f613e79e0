#pragma once
// "Helix": the helix game in portrait, lit 3D on the Bullet world.
#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

void BuildHelixScene(const AppConfig& config);
void RegisterHelixScene(engine::Engine& engine, const AppConfig& config);

}  // namespace arena
