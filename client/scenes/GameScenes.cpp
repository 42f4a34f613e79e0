// Stand-in game scenes, one per game scene name: the game's name and a play
// of one button that drives the session component the way a real game does
// (StartTimer when play begins, one scoring event per tap of "BtnScore",
// SubmitScore on "BtnEnd"), with the game-over panels and the ad managers
// every game scene has.
#include "client/results/GameOver.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/GameOverPanels.h"
#include "client/scenes/SceneKit.h"
#include "client/scenes/Scenes.h"
#include "engine/ui/UiFactory.h"
#include "platform/text/Fmt.h"

namespace arena {

using namespace engine;

const std::vector<GameSceneInfo>& GameSceneTable() {
  static const std::vector<GameSceneInfo> table = {
      {"FlappyScene", "Flappy"},          {"Snake", "Snake vs Blocks"},
      {"CandyCrusher", "Gem Match"},      {"TrafficRacer", "Highway Rush"},
      {"Cricket", "Cricket"},             {"CricketMultiplayer", "Cricket Battle"},
      {"CricketMultiplayerBot", "Cricket Bot Battle"}, {"Helix", "Helix"},
      {"JumpJump", "Jump Jump"},          {"SubwaySurfer", "Ferrowick - Multiplayer Runner"},
  };
  return table;
}

namespace {

// The play of a stand-in scene: one point per tap.
class PlaceholderGame : public Component {
 public:
  Ref<GameOver> gameOver;
  Ref<Text> txt_score;
  int score = 0;
  bool ended = false;
  bool fractional = false;  // the racer and the runner count fractional points

  void Start() override {
    if (gameOver) gameOver->StartTimer();
  }
  void Score() {
    if (ended) return;
    ++score;
    if (gameOver && fractional) gameOver->AdvanceScoreShadow(1.0);
    else if (gameOver) gameOver->AdvanceScoreShadow(1);
    if (txt_score) txt_score->text = platform::Fmt::Int(score);
  }
  void End() {
    ended = true;
    if (gameOver) gameOver->SubmitScore(score);
  }
};

}  // namespace

void BuildGameScene(const GameSceneInfo& game, const AppConfig& config) {
  MakeGameManagerObject(config);
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* root = canvas->gameObject();
  MakePanel("Background", root, UiRect::Stretch(), Style::background());
  AdManagers ads = MakeAdManagers(root);

  GameObject* play = MakeRect("Game", root, UiRect::Stretch())->gameObject();
  MakeText("txt_gameName", play, UiRect::Centered(672, 120, 0, 420), game.title, Style::bigSize, Style::primary(),
           TextAnchor::MiddleCenter)
      ->SetBold(true);
  if (game.scene != game.title)
    MakeText("txt_scene", play, UiRect::Centered(672, 60, 0, 350), game.scene, Style::smallSize,
             Style::textSecondary(), TextAnchor::MiddleCenter);
  Text* score = MakeText("txt_score", play, UiRect::TopLeft(24, 24, 200, 80), "0", Style::bigSize, Style::text(),
                         TextAnchor::MiddleLeft);
  score->SetBold(true);
  auto* g = play->AddComponent<PlaceholderGame>();
  g->txt_score = score;
  g->fractional = game.scene == "TrafficRacer" || game.scene == "SubwaySurfer";
  Ref<PlaceholderGame> ref(g);
  scenekit::Action("BtnScore", play, UiRect::Centered(320, 320, 0, 40), "TAP", [ref] {
    if (ref) ref->Score();
  });
  scenekit::Action("BtnEnd", play, UiRect::TopLeft(160, 1080, 400, 96), "End round", [ref] {
    if (ref) ref->End();
  }, ButtonColors::Secondary());

  GameObject* manager = MakeRect("GameOverManager", root, UiRect::Centered(0, 0))->gameObject();
  auto* gameOver = manager->AddComponent<GameOver>();
  g->gameOver = gameOver;
  BuildGameOverPanels(root, gameOver, ads);
}

}  // namespace arena
