#pragma once
// The racer scene on the scene test harness, and a driver that plays it the
// way a player would: it watches the road ahead of its car, drags sideways
// into a free lane when a car blocks its own, and holds the brake bar when
// there is nowhere to go.
#include <cmath>
#include <random>

#include "client/core/GameManager.h"
#include "client/games/arcade/racer/RacerCarController.h"
#include "client/games/arcade/racer/RacerGameplayHandler.h"
#include "client/games/arcade/racer/RacerPlayerHandler.h"
#include "client/games/arcade/racer/RacerRoadPool.h"
#include "client/games/arcade/racer/RacerTraffic.h"
#include "client/results/GameOver.h"
#include "client/scenes/AppSetup.h"
#include "client/scenes/Scenes.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics3D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/SceneTest.h"

namespace arena::test {

class RacerTest : public SceneTest {
 protected:
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
    // Where a race comes from: a scene that holds the session object, as the lobby does.
    e.RegisterScene("SessionOnly", [cfg](engine::Scene&) { MakeGameManagerObject(cfg); });
  }
  GameManager* gm() { return GameManager::instance; }
  RacerGameplayHandler* handler() { return RacerGameplayHandler::instance; }
  RacerPlayerHandler* player() { return handler() ? handler()->player.get() : nullptr; }
  RacerCarController* car() { return player() ? player()->carController.get() : nullptr; }
  RacerTrafficPool* traffic() {
    engine::GameObject* g = Find("TrafficPool");
    return g ? g->GetComponent<RacerTrafficPool>() : nullptr;
  }
  GameOver* session() { return player() ? player()->gameOver_manager.get() : nullptr; }

  // The scene as a join leaves it: the session values, then the scene.
  void LoadRace(int multiplier, int timer = 0) {
    platform::PlayerPrefs::SetInt("InGameTimer", timer);
    Load("SessionOnly");
    gm()->MULTIPLIER = multiplier;
    gm()->SELECTED_GAME_ID = 4;
    Load("TrafficRacer");
  }
  // Through the 4 s wait; the race is on.
  void StartRace(int multiplier, int timer = 0) {
    LoadRace(multiplier, timer);
    RunFor(4.05);
  }
  // Takes every traffic car off the road but those kept.
  void ClearTraffic(std::initializer_list<int> keep = {}) {
    for (size_t i = 0; i < traffic()->cars.size(); ++i) {
      bool kept = false;
      for (int k : keep) kept = kept || static_cast<size_t>(k) == i;
      if (!kept) traffic()->cars[i]->gameObject()->SetActive(false);
    }
  }
  // Along the road, leaving the suspension's own up and down alone.
  void SetSpeed(float kmh) {
    engine::Vector3 fwd = player()->transform().forward();
    fwd.y = 0;
    const float up = player()->rigid->velocity().y;
    player()->rigid->SetVelocity(fwd.normalized() * (kmh / 3.6f) + engine::Vector3(0, up, 0));
  }
  // Puts traffic car k at an offset from the player's car (x sideways, z ahead).
  void PlaceTraffic(int k, float dx, float dz, float speedMs) {
    RacerTrafficCar* c = traffic()->cars[static_cast<size_t>(k)];
    const engine::Vector3 p = player()->transform().position();
    c->x = p.x + dx;
    c->z = p.z + dz;
    c->speed = speedMs;
    c->body->SetPosition(engine::Vector3(c->x, 0, c->z));
  }
};

// The driver's own rule, with a seeded reaction distance and lane choice.
class RacerDriver {
 public:
  explicit RacerDriver(uint32_t seed) : rng_(seed) {
    std::uniform_real_distribution<float> u(0, 1);
    reaction_ = 0.9f + 1.1f * u(rng_);  // seconds of road it looks ahead
  }

  void Tick() {
    auto* h = RacerGameplayHandler::instance;
    if (!h || !h->player || !h->gameStarted || h->player->gameOver) return Release();
    RacerPlayerHandler* p = h->player;
    RacerCarController* c = p->carController;
    auto* pool = engine::GameObject::Find("TrafficPool")->GetComponent<RacerTrafficPool>();
    const engine::Vector3 me = p->transform().position();
    const float v = std::max(p->speed / 3.6f, 5.f);
    const float look = v * reaction_ + 10;
    const int lane = NearestLane(c->steerTarget);
    auto blocked = [&](int l, float from, float to) {
      for (const auto& t : pool->cars) {
        if (!t || !t->gameObject()->activeInHierarchy()) continue;
        const float x = t->x;
        if (std::fabs(x - RacerRoadPool::LaneCentre(l)) < 2.6f && t->z > me.z + from && t->z < me.z + to) return true;
      }
      return false;
    };
    if (dragFrames_ > 0) {  // a lane change under way: finish the drag
      Move(dragX_ + dragDir_ * 150.f * (1 - dragFrames_ / 6.f));
      if (--dragFrames_ == 0) Release();
      return;
    }
    if (braking_) {
      if (!blocked(lane, 0, look) || p->speed < 70) Release();
      return;
    }
    if (!blocked(lane, -2, look)) return;
    std::uniform_int_distribution<int> coin(0, 1);
    const int first = coin(rng_) ? 1 : -1;
    for (int d : {first, -first}) {
      const int to = lane + d;
      if (to < 0 || to >= RacerRoadPool::kLanes || blocked(to, -9, look + 8)) continue;
      dragX_ = 640;
      dragDir_ = static_cast<float>(d);
      Press({dragX_, 400});
      dragFrames_ = 6;
      return;
    }
    Press({640, 50});  // the brake bar
    braking_ = true;
  }

 private:
  static int NearestLane(float x) {
    int best = 0;
    for (int l = 1; l < RacerRoadPool::kLanes; ++l)
      if (std::fabs(RacerRoadPool::LaneCentre(l) - x) < std::fabs(RacerRoadPool::LaneCentre(best) - x)) best = l;
    return best;
  }
  void Press(engine::Vector2 at) {
    engine::InputService::Get().PointerDown(0, at);
    pressed_ = true;
    at_ = at;
  }
  void Move(float x) {
    at_.x = x;
    engine::InputService::Get().PointerMove(0, at_);
  }
  void Release() {
    if (pressed_) engine::InputService::Get().PointerUp(0, at_);
    pressed_ = braking_ = false;
    dragFrames_ = 0;
  }
  std::mt19937 rng_;
  float reaction_ = 1;
  bool pressed_ = false, braking_ = false;
  int dragFrames_ = 0;
  float dragX_ = 640, dragDir_ = 1;
  engine::Vector2 at_;
};

}  // namespace arena::test
