#pragma once
// The cricket scenes on the scene test harness, and a bat driver that plays
// like a player: it watches where the nearest incoming ball is now (never
// where it will be), starts its swing when the ball comes within a reach of
// its own choosing and drags the finger toward an aim point, then lets go.
#include <random>

#include "client/core/GameManager.h"
#include "client/games/cricket/BallMachine.h"
#include "client/games/cricket/BatControl.h"
#include "client/games/cricket/Game.h"
#include "client/results/GameOver.h"
#include "client/scenes/AppSetup.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/SceneTest.h"

namespace arena::test {

class CricketTest : public SceneTest {
 public:
  // For helpers that play many seeded innings in one test.
  void Restart() {
    TearDown();
    SetUp();
  }
  void LoadScene(std::string_view name) { Load(name); }
  void Step() { Frames(1); }

 protected:
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
  }
  Game* game() { return Game::instance; }
  BallMachine* machine() { return game() ? game()->balMach.get() : nullptr; }
  BatControl* bat() { return game() && game()->man ? game()->man->GetComponent<BatControl>() : nullptr; }
  GameManager* gm() { return GameManager::instance; }
  std::string WorldText(const std::string& path) {
    engine::GameObject* g = Find(path);
    auto* t = g ? g->GetComponent<engine::TextMesh>() : nullptr;
    return t ? t->text : "<missing " + path + ">";
  }
};

// The driver's own rule: it swings 0.08..0.16 s before the ball would reach
// the bat, aims at a point chosen per ball, and now and then leaves a ball alone. Made blind, it
// never looks at the ball: it swings a fixed time after each release.
class BatDriver {
 public:
  explicit BatDriver(uint32_t seed) : rng_(seed) {}
  // Swings at every ball: where any ball left alone is out.
  static BatDriver Committed(uint32_t seed) {
    BatDriver d(seed);
    d.leaveShare_ = 0;
    return d;
  }
  static BatDriver Blind(uint32_t seed, float swingAfter) {
    BatDriver d(seed);
    d.blindAfter_ = swingAfter;
    return d;
  }

  // Call once per frame.
  void Tick() {
    Game* g = Game::instance;
    if (!g || !g->man) return;
    auto* bat = g->man->GetComponent<BatControl>();
    if (!bat || !bat->enabled()) return;
    if (blindAfter_ >= 0 && holding_ == 0) {
      TickBlind(g, bat);
      return;
    }
    Watch(bat, g->playballs);
  }

  // The watching rule on any cricket field: the bat and the balls in play.
  void Watch(BatControl* bat, const std::vector<engine::Ref<engine::Rigidbody2D>>& balls) {
    if (holding_ > 0) {
      // A swipe: down and through the line of the ball first, then up toward the aim.
      const bool through = holding_ > kHold - 5;
      Point(bat, through ? -3.2f : aimX_, through ? -2.5f : aimY_);
      if (--holding_ == 0) bat->PointerUp();
      return;
    }
    engine::Rigidbody2D* next = nullptr;
    for (auto& b : balls) {
      if (!b || !b->gameObject()->activeInHierarchy()) continue;
      const engine::Vector2 p = b->position(), v = b->velocity();
      if (v.x >= 0 || p.x < -4.3f) continue;  // going away, or past the bat
      if (!next || p.x < next->position().x) next = b.get();
    }
    if (!next) return;
    if (next != planned_) {
      planned_ = next;
      std::uniform_real_distribution<float> u(0, 1);
      leave_ = u(rng_) < leaveShare_;
      lead_ = 0.08f + 0.08f * u(rng_);
      PickAim();
    }
    // It starts the swing when the ball is its lead time away from the bat, judged from where
    // the ball is and how fast it comes now.
    if (leave_ || (next->position().x + 4.15f) / -next->velocity().x > lead_) return;
    Swing(bat);
    planned_ = nullptr;
    leave_ = true;
  }

 private:
  static constexpr int kHold = 24;
  static void Point(BatControl* bat, float x, float y) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(x, y, 0));
    bat->inputPosition = engine::Vector2(s.x, s.y);
  }
  void PickAim() {
    std::uniform_real_distribution<float> u(0, 1);
    aimX_ = -3.8f + 3.3f * u(rng_);
    aimY_ = -2.5f + 4.0f * u(rng_);
  }
  void Swing(BatControl* bat) {
    Point(bat, -3.2f, -2.5f);
    bat->PointerDown();
    holding_ = kHold;
  }
  // Counts the machine's releases and swings `blindAfter_` seconds after each.
  void TickBlind(Game* g, BatControl* bat) {
    const int bowled = g->balMach ? g->balMach->No_ball : 0;
    if (bowled != seenBalls_) {
      seenBalls_ = bowled;
      releasedAt_ = engine::Time::timeAsDouble();
      swung_ = false;
      PickAim();
    }
    if (swung_ || seenBalls_ == 0 || engine::Time::timeAsDouble() - releasedAt_ < blindAfter_) return;
    swung_ = true;
    Swing(bat);
  }
  std::mt19937 rng_;
  engine::Rigidbody2D* planned_ = nullptr;
  bool leave_ = false;
  float leaveShare_ = 0.08f;
  float lead_ = 0.1f, aimX_ = 0, aimY_ = 0;
  int holding_ = 0;
  float blindAfter_ = -1;
  int seenBalls_ = 0;
  double releasedAt_ = 0;
  bool swung_ = true;
};

}  // namespace arena::test
