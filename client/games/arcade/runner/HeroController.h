#pragma once
// The hero: three lanes, a jump and a roll, barriers and coins met through the
// 3D world's triggers, the chaser that closes in after a stumble, and the
// three ends of a run (time out, a crash, a fall out of the world), each
// handing the score over once.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/media/Renderers.h"
#include "engine/physics3d/Physics3D.h"

namespace arena {
class GameOver;
}

namespace arena::runner {

using ObjRef = engine::Ref<engine::GameObject>;

enum class StatusHero { idle = 0, run = 1, jump = 2, down = 3, left = 4, right = 5, fall = 6, fallA = 7, fallB = 8, fallC = 9 };
// The animation kinds of the kit's run animator; the numbers are its own.
enum class TypeAniRun { run = 0, jump = 10, roll = 20, left = 30, right = 31, dieFront = 40, dieBack = 50, dieCatch = 60 };
enum class SwipeDirection { Left, Right, Up, Down };

// How a barrier is passed: jumped (Low), rolled under (High), or only by lane (Block).
enum class BarrierKind { Low = 0, High = 1, Block = 2 };

// A barrier or coin slot of a road piece. Its objects and trigger stay live
// while the piece is pooled, so laying a piece again allocates nothing; a slot
// not in the piece's current layout only switches its renderers off and meets
// nothing.
class RoadSlot : public engine::Component {
 public:
  bool placed = false;
  std::vector<engine::Ref<engine::MeshRenderer>> looks;
  void Place(bool on) {
    placed = on;
    for (auto& r : looks)
      if (r) r->SetEnabled(on);
  }
};

class Barrier : public RoadSlot {
 public:
  BarrierKind kind = BarrierKind::Low;
  int lane = 0;  // -1, 0, 1
};

class ChaserController;
class PageMainGame;

class HeroController : public engine::Component, public engine::ITriggerHandler {
 public:
  static HeroController* instance;

  StatusHero statusHero = StatusHero::idle;
  std::string aniDieCatch = "dieCatch";
  ObjRef SCORE_DISPLAY;  // the coin pop-up template
  ObjRef gameOverScreen;
  engine::Ref<GameOver> gameOver_manager;
  engine::Ref<ChaserController> chaser;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::BoxCollider> body;
  ObjRef look;  // the drawn figure, squashed when rolling
  ObjRef flash;  // the screen's red flash at a hit

  // Editor-set tuning.
  float laneWidth = 2.0f;
  float laneSpeed = 14.0f;    // sideways, units per second
  float jumpSpeed = 9.5f;     // upward speed at take-off
  float gravity = 26.0f;
  float rollTime = 0.75f;
  float stumbleRecover = 5.0f;  // seconds before the chaser drops back

  // The last animation played, as the kit's animator was asked.
  TypeAniRun lastAniKind = TypeAniRun::run;
  bool lastAniLoop = true;

  int lane() const { return lane_; }
  bool airborne() const { return y_ > 0.001f || vy_ != 0; }
  bool rolling() const { return rollLeft_ > 0; }

  // A swipe from the touch area; moves only while the run is on.
  void Move(SwipeDirection d);
  void Timer_GameOver();
  void ShowBoxSaveMe();
  // A collected item; only coins exist in this kit.
  void RunFunctionItem(const std::string& item, engine::Vector3 at);
  void PlayAnimation(TypeAniRun kind, const std::string& clip, bool loop, float speedFactor, float addSpeed,
                     float maxSpeed);
  void OnTriggerEnter(engine::Collider* other) override;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Crash(Barrier* b);
  void Stumble();
  void SetRollShape(bool roll);
  void EndAfter(const char* method, float delay);
  void Flash();
  int lane_ = 0, previousLane_ = 0;
  float x_ = 0, y_ = 0, vy_ = 0, rollLeft_ = 0, sinceStumble_ = 0, runPhase_ = 0;
  engine::Vector3 written_;
};

}  // namespace arena::runner
