#include "client/scenes/AppSetup.h"

namespace arena {

void SetupApp(engine::Engine& engine, const AppConfig& config) {
  engine.RegisterScene(kStartupSceneName, [config](engine::Scene&) { BuildStartupScene(config); });
  engine.RegisterScene(kLoginSceneName, [config](engine::Scene&) { BuildLoginScene(config); });
}

}  // namespace arena
