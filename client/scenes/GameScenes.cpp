// Stand-in game scenes, one per game scene name: each shows the game's name
// and a button that ends the round and goes back to the lobby, and holds the
// session component and the ad managers every game scene has.
#include "client/results/GameOver.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/SceneKit.h"
#include "client/scenes/Scenes.h"
#include "engine/ui/UiFactory.h"

namespace arena {

using namespace engine;

const std::vector<GameSceneInfo>& GameSceneTable() {
  static const std::vector<GameSceneInfo> table = {
      {"FlappyScene", "Flappy"},          {"Snake", "Snake vs Blocks"},
      {"CandyCrusher", "Candy Crusher"},  {"TrafficRacer", "Traffic Racer"},
      {"Cricket", "Cricket"},             {"CricketMultiplayer", "Cricket Battle"},
      {"CricketMultiplayerBot", "Cricket Bot Battle"}, {"Helix", "Helix"},
      {"JumpJump", "Jump Jump"},          {"SubwaySurfer", "Subway Surfer"},
  };
  return table;
}

void BuildGameScene(const GameSceneInfo& game, const AppConfig& config) {
  MakeGameManagerObject(config);
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  GameObject* bg = MakePanel("Background", root, UiRect::Stretch(), Style::background())->gameObject();
  MakeText("txt_gameName", bg, UiRect::Centered(672, 120, 0, 120), game.title, Style::bigSize, Style::primary(),
           TextAnchor::MiddleCenter)
      ->SetBold(true);
  if (game.scene != game.title)
    MakeText("txt_scene", bg, UiRect::Centered(672, 60, 0, 30), game.scene, Style::smallSize, Style::textSecondary(),
             TextAnchor::MiddleCenter);
  scenekit::Action("BtnEndRound", bg, UiRect::Centered(360, 96, 0, -120), "End round",
                   [] { SceneManager::LoadScene(kLoginSceneName); });
  GameObject::New("GameOverManager")->AddComponent<GameOver>();
  MakeAdManagers(root);
}

}  // namespace arena
