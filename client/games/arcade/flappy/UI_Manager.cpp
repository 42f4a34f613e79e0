#include "client/games/arcade/flappy/UI_Manager.h"

#include "client/games/arcade/flappy/Hero.h"
#include "client/games/arcade/flappy/Sounds.h"
#include "client/results/GameOver.h"
#include "platform/text/Fmt.h"

namespace arena::flappy {

using namespace engine;

void UI_Manager::Awake() { distance = 5; }

UI_Manager* UI_Manager::Find() {
  GameObject* g = GameObject::FindWithTag("ui");
  return g ? g->GetComponent<UI_Manager>() : nullptr;
}

void UI_Manager::Score_Add() {
  if (au) Sounds::Play(au->points);
  score += 1;
  if (gameOver) gameOver->AdvanceScoreShadow(1);
  // The test comes before the step, so the last step may pass the limit a little.
  if (Scroll_Speed > kFastest && score % 5 == 0) {
    distance += 0.15f;
    Scroll_Speed -= 0.2f;
    if (Player) Player->BG_Move();
  }
  Score_Update();
}

void UI_Manager::Score_Update() {
  if (txt_score) txt_score->text = platform::Fmt::Int(score);
}

void UI_Manager::Restart() { SceneManager::LoadScene("FlappyScene"); }

}  // namespace arena::flappy
