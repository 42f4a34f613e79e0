#pragma once
// The offline cricket's menu scenes: the title screen "Menu", "MainMenu",
// the mode selection "SceneSelection" with its swipe pages, "Credits", and
// the tap-to-shoot gallery "TapShoot". None of them touches the contest side.
#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

void RegisterOfflineCricketMenus(engine::Engine& engine, const AppConfig& config);

}  // namespace arena
