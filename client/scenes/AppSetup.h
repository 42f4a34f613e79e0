#pragma once
// Registers the app's scenes in build order (start-up first, then
// "LoginScene"). Services (preferences, secrets, web, vendors) are installed
// by the caller before the first scene loads.
//
//   platform::InstallCoreServices(engine, settings);
//   arena::SetupApp(engine, arena::AppConfig::Resolve(options.server));
//   engine.LoadSceneNow(arena::kStartupSceneName);
#include "client/core/AppConfig.h"
#include "client/scenes/Scenes.h"
#include "engine/Engine.h"

namespace arena {

void SetupApp(engine::Engine& engine, const AppConfig& config);

}  // namespace arena
