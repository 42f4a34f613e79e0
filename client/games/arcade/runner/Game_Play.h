#pragma once
// The run's time limit: armed from "InGameTimer" while the intro runs, counted
// down in whole seconds during play, and the time-out death at 0.
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"

namespace arena::runner {

class HeroController;
class CameraController;

class Game_Play : public engine::Component {
 public:
  static constexpr int kDefaultSeconds = 60;
  float Play_Timer = 5;
  int Curr_Timer = 5;
  engine::Ref<engine::Text> PLAY_TIMER_TXT;
  engine::Ref<engine::GameObject> timerBox;  // the label's backing, shown with it
  engine::Ref<CameraController> Cam_Con;
  engine::Ref<HeroController> hero;

  void Start() override;
  void LateUpdate() override;

 private:
  int shown_ = -1;
};

}  // namespace arena::runner
