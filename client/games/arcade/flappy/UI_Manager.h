#pragma once
// The flappy game's shared state: the score and its text, the world's scroll
// speed and put-back point, and the flags the other components read (play
// begun, obstacles moving, play ended). Found through the object tagged "ui".
#include "engine/Engine.h"
#include "engine/ui/UI.h"

namespace arena {
class GameOver;
}

namespace arena::flappy {

class Hero;
class Sounds;

class UI_Manager : public engine::Component {
 public:
  int score = 0;
  engine::Ref<engine::Text> txt_score;
  float Scroll_Speed = -2.5f;  // leftwards
  float distance = 5;
  bool GameOver = false;
  bool Bg_Back = false;
  bool Startb = false;
  engine::Ref<Hero> Player;
  engine::Ref<Sounds> au;
  engine::Ref<arena::GameOver> gameOver;

  // The speed-up stops once a step has taken the speed to this or beyond.
  static constexpr float kFastest = -5.2f;

  void Score_Add();
  void Score_Update();
  void Restart();

  // The manager of the live scene, through its tag.
  static UI_Manager* Find();

  void Awake() override;
};

}  // namespace arena::flappy
