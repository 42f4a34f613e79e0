#pragma once
// The match-3 scene "CandyCrusher" (game id 3, titled "Gem Match"): the board
// in the world under an orthographic camera, the HUD (score, stars, the big
// clock, the goals), the kit's popups, the start countdown, the end UI and
// the game-over panels, with the kit's objects that outlive the scene.
#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

void BuildMatch3Scene(const AppConfig& config);
void RegisterMatch3Scene(engine::Engine& engine, const AppConfig& config);

}  // namespace arena
