/*
 * Moves a helix round through its states: the button hooks set gameState, switch the canvas groups
 * and set the time scale. An end is asked for through the static gameoverTrigger, which Update
 * passes to SetGameover; that freezes the ball and starts EndRound, which posts the score after a
 * wait. canClick holds back most hooks during a shop fade. ending_ is set once and not cleared, so
 * the next round needs a fresh component.
 */
#include "client/games/arcade/helix/Game_Controller.h"

#include "client/results/GameOver.h"
#include "engine/media/Renderers.h"
#include "engine/ui/Canvas.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Fmt.h"

namespace arena::helix {

using namespace engine;

Game_Controller* Game_Controller::instance = nullptr;
Game_Controller::GameState Game_Controller::gameState = Game_Controller::GameState::MENU;
int32_t Game_Controller::SCORE = 0;
bool Game_Controller::gameoverTrigger = false;
int32_t Game_Controller::COINS = 0;

void Game_Controller::Awake() {
  instance = this;
  SCORE = 0;
  gameoverTrigger = false;  // an end asked for as the last scene went is not this round's
  Physics::SetGravity(kRoundGravity);
}

void Game_Controller::OnDestroy() {
  // Another controller may have taken the pointer in its own Awake, so only this one's own entry
  // is cleared.
  if (instance == this) instance = nullptr;
}

void Game_Controller::Update() {
  UpdateTexts();
  if (gameoverTrigger) {
    SetGameover();
    gameoverTrigger = false;
  }
}

void Game_Controller::UpdateTexts() {
  if (!ScoreText) return;
  ScoreText->text = platform::Fmt::Int(SCORE);
  // Copied from ScoreText, so without that text neither label is written.
  if (GameoverText) GameoverText->text = ScoreText->text;
}

void Game_Controller::EnableCG(CanvasGroup* cg) {
  if (!cg) return;
  cg->alpha = 1;
  cg->interactable = true;
  cg->blocksRaycasts = true;
}

void Game_Controller::DisableCG(CanvasGroup* cg) {
  if (!cg) return;
  // Alpha alone would only hide the group: still blocking raycasts, it would take touches meant
  // for the screens behind it.
  cg->alpha = 0;
  cg->interactable = false;
  cg->blocksRaycasts = false;
}

void Game_Controller::SetGame() {
  if (!canClick) return;
  gameState = GameState::GAME;
  EnableCG(GAME);
  DisableCG(MENU);
  DisableCG(GAMEOVER);
  // Slices can break while the menu is up, so points gathered before the button was pressed are
  // dropped here.
  SCORE = 0;
  Time::SetTimeScale(1);
  if (gameOver_manager) gameOver_manager->StartTimer();
}

void Game_Controller::SetGameover() {
  if (!canClick) return;
  // A second end request in the wait (the clock and a contact, or the menu
  // after a contact) would post the round's score again.
  if (ending_) return;
  ending_ = true;
  if (DES_PS && Player) {
    DES_PS->transform().SetPosition(Player->transform().position());
    if (DES_PS->isStopped()) DES_PS->Play();
  }
  gameState = GameState::GAMEOVER;
  if (Player) {
    // Holds the ball where the round ended, while the burst plays at that spot and the mesh is
    // hidden.
    Player->SetIsKinematic(true);
    if (auto* mesh = Player->GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
  }
  StartTask(EndRound());
}

Task Game_Controller::EndRound() {
  Debug::Log(platform::Fmt::Int(SCORE));
  co_await WaitForSeconds(1);
  // Gravity is set for the whole physics world, so the round's value has to be put back before
  // play leaves this game.
  Physics::SetGravity(kNormalGravity);
  if (gameOver_manager) gameOver_manager->SubmitScore(SCORE);
  if (gameOverScreen) gameOverScreen->SetActive(true);
}

void Game_Controller::SetMenu() {
  gameState = GameState::MENU;
  EnableCG(MENU);
  DisableCG(GAME);
  DisableCG(GAMEOVER);
  Time::SetTimeScale(1);
}

void Game_Controller::SetPause() {
  if (!canClick) return;
  gameState = GameState::PAUSE;
  Time::SetTimeScale(0);
}

void Game_Controller::SetGameFromPause() {
  if (!canClick) return;
  gameState = GameState::GAME;
  Time::SetTimeScale(1);
}

void Game_Controller::SetMenuFromPause() {
  if (!canClick) return;
  Time::SetTimeScale(1);
  // Ending comes first so that a round left from pause still posts its score; SetMenu then
  // replaces GAMEOVER with MENU.
  SetGameover();
  SetMenu();
}

void Game_Controller::SetShop() {
  if (!canClick) return;
  StartTask(Fade(true));
}

void Game_Controller::SetMenuFromShop() {
  if (!canClick) return;
  StartTask(Fade(false));
}

Task Game_Controller::Fade(bool toShop) {
  // Off for the whole fade, so a second fade cannot start and pull the same alpha the other way.
  canClick = false;
  auto alpha = [this] { return fadeImage ? fadeImage->color.a : 1.f; };
  auto add = [this](float d) {
    if (fadeImage) fadeImage->color.a += d;
  };
  if (fadeImage) fadeImage->gameObject()->SetActive(true);
  while (alpha() < 1) {
    // From fully clear, steps of 0.04 reach full cover in about 25 rounds.
    add(0.04f);
    co_await WaitForSeconds(0.005);
  }
  // The screens are swapped while the image covers them, so the change itself is not seen.
  if (toShop) {
    gameState = GameState::SHOP;
    DisableCG(GAME);
    DisableCG(GAMEOVER);
    DisableCG(MENU);
    if (shopScreen) shopScreen->SetActive(true);
  } else {
    gameState = GameState::MENU;
    EnableCG(MENU);
    DisableCG(GAME);
    DisableCG(GAMEOVER);
    if (shopScreen) shopScreen->SetActive(false);
  }
  while (alpha() > 0) {
    add(-0.04f);
    co_await WaitForSeconds(0.005);
  }
  // The image stays out of the way of touches once it is clear.
  if (fadeImage) fadeImage->gameObject()->SetActive(false);
  canClick = true;
}

void Game_Controller::Restarts() {
  SceneManager::LoadScene(0);
  // The time scale outlives a scene, so a restart out of a pause would otherwise begin frozen.
  Time::SetTimeScale(1);
}

void Game_Controller::LoadCoins() { COINS = platform::PlayerPrefs::GetInt("COINS", 0); }

void Game_Controller::OnButtonShareIsClosed() { Debug::Log("share window closed"); }

}  // namespace arena::helix
