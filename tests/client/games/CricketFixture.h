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

// The driver's own rule: reach in 0.25..1.0 units ahead of the bat, aim at a
// point chosen per ball; now and then it leaves a ball alone.
class BatDriver {
 public:
  explicit BatDriver(uint32_t seed) : rng_(seed) {}

  // Call once per frame.
  void Tick() {
    Game* g = Game::instance;
    if (!g || !g->man) return;
    auto* bat = g->man->GetComponent<BatControl>();
    if (!bat || !bat->enabled()) return;
    if (holding_ > 0) {
      // A swipe: down and through the line of the ball first, then up toward the aim.
      const bool through = holding_ > kHold - 5;
      Point(bat, through ? -3.2f : aimX_, through ? -2.5f : aimY_);
      if (--holding_ == 0) bat->PointerUp();
      return;
    }
    engine::Rigidbody2D* next = nullptr;
    for (auto& b : g->playballs) {
      if (!b || !b->gameObject()->activeInHierarchy()) continue;
      const engine::Vector2 p = b->position(), v = b->velocity();
      if (v.x >= 0 || p.x < -4.3f) continue;  // going away, or past the bat
      if (!next || p.x < next->position().x) next = b.get();
    }
    if (!next) return;
    if (next != planned_) {
      planned_ = next;
      std::uniform_real_distribution<float> u(0, 1);
      leave_ = u(rng_) < 0.08f;
      reach_ = 0.25f + 0.75f * u(rng_);
      aimX_ = -3.8f + 3.3f * u(rng_);
      aimY_ = -2.5f + 4.0f * u(rng_);
    }
    if (leave_ || next->position().x > -4.15f + reach_) return;
    Point(bat, -3.2f, -2.5f);
    bat->PointerDown();
    holding_ = kHold;
    planned_ = nullptr;
    leave_ = true;
  }

 private:
  static constexpr int kHold = 24;
  static void Point(BatControl* bat, float x, float y) {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(engine::Vector3(x, y, 0));
    bat->inputPosition = engine::Vector2(s.x, s.y);
  }
  std::mt19937 rng_;
  engine::Rigidbody2D* planned_ = nullptr;
  bool leave_ = false;
  float reach_ = 1, aimX_ = 0, aimY_ = 0;
  int holding_ = 0;
};

}  // namespace arena::test
