#pragma once
// The helix game's round: the menu, play, pause, shop and game-over screens,
// the session start at the play button, the end of a round (the ball hit a
// dangerous piece or the clock ran out) with the score handed to the scene's
// session component one second later, and the fade into and out of the shop.
//
// The state, the score and the end request are process-wide, as the ball and
// the slices reach them from anywhere: a scene loaded again in the same run
// starts in the state the last round left until the play button is pressed.
#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/UI.h"

namespace arena {
class GameOver;
}

namespace arena::helix {

class Game_Controller : public engine::Component {
 public:
  enum class GameState : int32_t { MENU = 0, GAME = 1, GAMEOVER = 2, PAUSE = 3, TUTORIAL = 4, SHOP = 5 };

  static Game_Controller* instance;
  static GameState gameState;
  static int32_t SCORE;
  static bool gameoverTrigger;
  static int32_t COINS;

  engine::Ref<engine::CanvasGroup> MENU, GAME, GAMEOVER;
  engine::Ref<engine::Text> ScoreText, GameoverText;
  bool canClick = true;
  engine::Ref<engine::Image> fadeImage;
  engine::Ref<engine::Rigidbody> Player;
  engine::Ref<engine::ParticleSystem> DES_PS;
  engine::Ref<engine::GameObject> gameOverScreen;
  engine::Ref<arena::GameOver> gameOver_manager;
  // The shop's own screen, shown at the middle of the fade in and hidden at the middle of the fade out.
  engine::Ref<engine::GameObject> shopScreen;
  bool windowed = false;

  // The gravity of a round, and the one every other scene expects back.
  static constexpr engine::Vector3 kRoundGravity{0, -18, 0};
  static constexpr engine::Vector3 kNormalGravity{0, -9.8f, 0};

  // --- UI hooks
  void SetGame();
  void SetPause();
  void SetGameFromPause();
  void SetMenuFromPause();
  void SetShop();
  void SetMenuFromShop();
  void Restarts();
  void LoadCoins();
  void OnButtonShareIsClosed();
  void VSSHARE_OnButtonShareIsShareWindow() { windowed = true; }

  void SetGameover();
  void SetMenu();
  void UpdateTexts();
  static void EnableCG(engine::CanvasGroup* cg);
  static void DisableCG(engine::CanvasGroup* cg);

  // Whether the round's score is already on its way (one post per round).
  bool ending() const { return ending_; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task EndRound();
  engine::Task Fade(bool toShop);
  bool ending_ = false;
};

}  // namespace arena::helix
