/*
 * Registers, under scene names, the functions that build the app's scenes; nothing is built here.
 */
#include "client/scenes/AppSetup.h"

#include "client/scenes/CricketScene.h"
#include "client/scenes/OfflineCricketScenes.h"
#include "client/scenes/JumpScene.h"
#include "client/scenes/FlappyScene.h"
#include "client/scenes/HelixScene.h"
#include "client/scenes/Match3Scene.h"
#include "client/scenes/RacerScene.h"
#include "client/scenes/SnakeScene.h"
#include "client/scenes/RunnerScene.h"

namespace arena {

void SetupApp(engine::Engine& engine, const AppConfig& config) {
  // The config is captured by value because these builders may run long after SetupApp has
  // returned, when the caller's object could be gone.
  engine.RegisterScene(kStartupSceneName, [config](engine::Scene&) { BuildStartupScene(config); });
  engine.RegisterScene(kLoginSceneName, [config](engine::Scene&) { BuildLoginScene(config); });
  RegisterCricketScenes(engine, config);
  RegisterJumpScene(engine, config);
  RegisterFlappyScene(engine, config);
  RegisterHelixScene(engine, config);
  RegisterMatch3Scene(engine, config);
  RegisterRacerScene(engine, config);
  RegisterSnakeScene(engine, config);
  RegisterRunnerScene(engine, config);
  RegisterOfflineCricketScenes(engine, config);
  // Games that are not built yet get a stand-in scene under their name.
  for (const GameSceneInfo& game : GameSceneTable())
    if (!engine.HasScene(game.scene))
      engine.RegisterScene(game.scene, [config, game](engine::Scene&) { BuildGameScene(game, config); });
}

}  // namespace arena
