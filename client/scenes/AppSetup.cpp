#include "client/scenes/AppSetup.h"

#include "client/scenes/CricketScene.h"

namespace arena {

void SetupApp(engine::Engine& engine, const AppConfig& config) {
  engine.RegisterScene(kStartupSceneName, [config](engine::Scene&) { BuildStartupScene(config); });
  engine.RegisterScene(kLoginSceneName, [config](engine::Scene&) { BuildLoginScene(config); });
  RegisterCricketScenes(engine, config);
}

}  // namespace arena
