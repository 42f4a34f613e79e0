#include "client/scenes/AppSetup.h"

#include "client/scenes/CricketScene.h"
#include "client/scenes/GameOverPanels.h"

namespace arena {

void SetupApp(engine::Engine& engine, const AppConfig& config) {
  engine.RegisterScene(kStartupSceneName, [config](engine::Scene&) { BuildStartupScene(config); });
  engine.RegisterScene(kLoginSceneName, [config](engine::Scene&) { BuildLoginScene(config); });
  RegisterCricketScenes(engine, config);
  // Games without a scene of their own yet play as a placeholder scene.
  for (int id = 1; id <= 8; ++id) {
    const std::string name = GameSceneName(id);
    if (!engine.HasScene(name))
      engine.RegisterScene(name, [config, id](engine::Scene&) { BuildPlaceholderGameScene(config, id); });
  }
}

}  // namespace arena
