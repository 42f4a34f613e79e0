#pragma once
// The bird and the round's flow: it hangs still until the first accepted tap,
// then falls and flaps; any contact or a fall off the bottom ends play, and
// the score is reported once, when the bird has dropped below the screen.
#include "engine/Engine.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/UI.h"

namespace arena {
class GameOver;
}

namespace arena::flappy {

class Background;
class Sounds;
class UI_Manager;

class Hero : public engine::Component, public engine::ICollisionHandler2D {
 public:
  engine::Ref<engine::Rigidbody2D> rb2d;
  engine::Ref<engine::PolygonCollider2D> rb2d_Col;
  engine::Ref<UI_Manager> ui;
  engine::Quaternion rot_up = engine::Quaternion::Euler(0, 0, 35);
  engine::Quaternion rot_down = engine::Quaternion::Euler(0, 0, -90);
  bool Power_up = false;
  bool Game_On = false;
  bool call = false;
  bool au_play = false;
  engine::Ref<Background> sky_1, sky_2, bg_1, bg_2, star_1, star_2, Block_1, Block_2;
  engine::Ref<engine::GameObject> hit;  // the crash effect's template
  engine::Ref<engine::GameObject> Particle_Sys;
  engine::Ref<engine::GameObject> Tutorial;
  engine::Ref<engine::Text> TAP;
  engine::Ref<engine::GameObject> gameOverScreen;
  engine::Ref<Sounds> audio;
  engine::Ref<arena::GameOver> gameOver_manager;

  // Heights of the round: no kick at or above the top, the end below the bottom.
  static constexpr float kTop = 4.5f;
  static constexpr float kBottom = -4.41f;
  static constexpr float kFlapSpeed = 8;

  void Fly();
  void Game_Over();
  void End_UI();
  void BG_Move();
  void GameOn() { Game_On = true; }
  void downs() { Power_up = false; }

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

}  // namespace arena::flappy
