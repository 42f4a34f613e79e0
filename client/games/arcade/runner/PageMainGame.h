#pragma once
// The runner's main screen: the menu with the title and the tap to play, the
// intro that lines the hero and the chaser up, the swipe tutorial, and the
// runner's ranking requests at each reset.
#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/ui/Graphic.h"

namespace arena {
class GameOver;
}

namespace arena::runner {

using ObjRef = engine::Ref<engine::GameObject>;

class HeroController;
class RunnerRankingServer;
class ChaserController;

class PageMainGame : public engine::Component {
 public:
  static PageMainGame* instance;

  engine::Ref<GameOver> gameOver_manager;
  ObjRef rateBox;
  ObjRef containUIMenu;
  ObjRef guide;            // the swipe tutorial
  engine::Ref<engine::Text> txt_guide;
  engine::Ref<engine::Text> txt_tapToPlay, txt_title, txt_language;
  engine::Ref<engine::Animator> cameraAnimator;
  engine::Ref<HeroController> hero;
  engine::Ref<ChaserController> chaser;
  engine::Ref<RunnerRankingServer> ranking;  // posts at each reset
  float timeAniStart = 1.0f;  // the intro, seconds
  float introSpeed = 7.5f;

  void ClickPlayGame(bool withTapSound);
  void StartMainGame();
  // The tutorial's next step after the swipe it asked for.
  void GuideSwipe(int direction);
  int guideStep() const { return guideStep_; }
  void RewriteTexts();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void ShowGuideStep();
  float intro_ = -1;
  int guideStep_ = 0;
};

}  // namespace arena::runner
