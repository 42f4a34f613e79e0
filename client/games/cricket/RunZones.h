#pragma once
// The run zones of the cricket field and their effects: out, one and two
// runs (ScoreCollider), four and six (SixAnim), the floating score (ScoreVFX)
// and the stumps (WICKET). The ball decides which contact counts and calls
// the zone's Score_Adding; the zone's own contact handling shows the effect
// and removes the ball.
#include <string>

#include "client/games/cricket/FloatRange.h"
#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/media/Renderers.h"
#include "engine/physics2d/Physics2D.h"

namespace arena {

class ScoreCollider : public engine::Component, public engine::ICollisionHandler2D {
 public:
  int value = 0;  // 0 out, 100 one run, 200 two runs
  engine::Vector2 ball_pos;
  bool Score_Display = false;

  void Score_Adding();
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  engine::Task RestoreColour(engine::Color before);
};

class SixAnim : public engine::Component, public engine::ICollisionHandler2D {
 public:
  int value = 400;  // 400 four, 600 six
  engine::Ref<engine::GameObject> sixer;  // the boundary banner
  engine::Ref<engine::GameObject> sibiling;
  bool hasSibiling = false;

  void Score_Adding();
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 private:
  engine::Task HideBanner();
  engine::Task RestoreColour(engine::Color before);
};

// The floating score: grows, then shrinks to its smallest at the end of its life.
class ScoreVFX : public engine::Component {
 public:
  FloatRange scale{0.6f, 1.2f};
  float lifeTime = 1;
  float timer = 0;
  bool keepForReuse = false;  // hidden at the end of its life, ready for the next score, instead of removed
  void Update() override;
};

class WICKET : public engine::Component, public engine::ICollisionHandler2D {
 public:
  engine::Ref<engine::Animator> AM;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

// The stumps' fall: follows the animator's "WICKET" bool, tilting the stumps
// and lifting the bails off while it is set.
class StumpsFall : public engine::Component {
 public:
  engine::Ref<engine::Animator> AM;
  std::vector<engine::Ref<engine::GameObject>> stumps;
  std::vector<engine::Ref<engine::GameObject>> bails;
  float amount = 0;  // 0 standing, 1 fallen
  void Update() override;

 private:
  std::vector<engine::Vector3> bailRest_;
};

// A zone's sprite colour from an HTML colour text.
engine::Color ZoneColour(const char* html);

}  // namespace arena
