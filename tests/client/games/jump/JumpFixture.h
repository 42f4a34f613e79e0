#pragma once
// The platform-jump scene on the scene test harness, with helpers that line
// the platforms up for a landing and a driver that plays by its own timing.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "client/core/GameManager.h"
#include "client/games/arcade/jump/Effects.h"
#include "client/games/arcade/jump/Level.h"
#include "client/games/arcade/jump/PlayerCube.h"
#include "client/games/arcade/jump/ScreenBand.h"
#include "client/games/arcade/jump/Surfaces.h"
#include "client/results/GameOver.h"
#include "client/scenes/AppSetup.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/physics3d/Physics3D.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/SceneTest.h"

namespace arena::test {

class JumpTest : public SceneTest {
 protected:
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
  }

  jump::playerCube* cube() const {
    engine::GameObject* g = Find("playerCube");
    return g ? g->GetComponent<jump::playerCube>() : nullptr;
  }
  GameOver* session() const {
    engine::GameObject* g = Find("GameOverManager");
    return g ? g->GetComponent<GameOver>() : nullptr;
  }
  jump::levelGenrator* generator() const {
    engine::GameObject* g = Find("levelGenrator");
    return g ? g->GetComponent<jump::levelGenrator>() : nullptr;
  }

  // The placed platforms (moving and batch-end, not the starting one), lowest first.
  std::vector<engine::GameObject*> Platforms() {
    std::vector<engine::GameObject*> out;
    engine().ForEachRoot([&](engine::GameObject* g) {
      if (!g->activeInHierarchy()) return true;
      engine::GameObject* surface = g->FindChild("ground");
      if (surface && (surface->GetComponent<jump::ground>() || surface->GetComponent<jump::staticGround>()))
        out.push_back(g);
      return true;
    });
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) {
      return a->transform().position().y < b->transform().position().y;
    });
    return out;
  }
  // The lowest platform above the cube.
  engine::GameObject* NextAbove() {
    for (engine::GameObject* p : Platforms())
      if (p->transform().position().y > cube()->transform().position().y + 1) return p;
    return nullptr;
  }
  static bool IsMoving(engine::GameObject* p) { return p->GetComponent<jump::platformScript>() != nullptr; }

  // Stops every moving platform where it is.
  void FreezePlatforms() {
    for (engine::GameObject* p : Platforms())
      if (auto* s = p->GetComponent<jump::platformScript>()) {
        s->speed = 0;
        s->initVel = 0;
      }
  }
  static void MoveTo(engine::GameObject* p, float x) {
    engine::Vector3 at = p->transform().position();
    at.x = x;
    p->transform().SetPosition(at);
  }
  float CubeX() const { return cube()->transform().position().x; }

  // One tap on the play field, then the frames until the cube stands on
  // something again (or `seconds` run out). True when it landed on `on`.
  bool JumpOnto(engine::GameObject* on, double seconds = 2.5) {
    Tap("Canvas/TapArea");
    RunFor(0.2);  // off the platform it stood on
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      Frames(1);
      engine::Transform* parent = cube()->transform().parent();
      if (parent && std::fabs(cube()->rb->velocity().y) < 0.5f)
        return on ? parent->gameObject() == on : true;
    }
    return false;
  }

  // Lifts the cube `height` above a surface at its x offset and lets it fall onto it.
  void DropOnto(engine::GameObject* platform, float offset, float height = 3) {
    engine::Vector3 at = platform->transform().position();
    cube()->transform().SetParent(nullptr);
    cube()->transform().SetPosition(engine::Vector3(at.x + offset, at.y + height, 0));
    cube()->rb->SetVelocity(engine::Vector3());
    for (int f = 0; f < 120; ++f) {
      Frames(1);
      engine::Transform* parent = cube()->transform().parent();
      if (parent && parent->gameObject() == platform && std::fabs(cube()->rb->velocity().y) < 0.5f) return;
    }
    ADD_FAILURE() << "the cube did not land on " << platform->name();
  }
  int Played(const std::string& clip) const {
    const auto& all = engine::AudioListener::playedClips();
    return static_cast<int>(std::count(all.begin(), all.end(), clip));
  }
};

// Plays by its own rule: it looks at the next platform above, works out where
// it will be when a jump now would come down (it knows the flight time, not
// the platform's bounce at the band's edge), and taps when that lands within
// its own aim, which is looser or tighter from round to round; when nothing
// comes within reach for a while it jumps anyway.
class JumpDriver {
 public:
  explicit JumpDriver(uint32_t seed) : rng_(seed) {
    std::uniform_real_distribution<float> u(0, 1);
    aim_ = 0.1f + 0.5f * u(rng_);
    patience_ = 2.5f + 3.0f * u(rng_);
  }

  // Call once per frame; true when it wants to tap now.
  bool Tick(float dt) {
    jump::playerCube* c = Cube();
    if (!c || !c->gameObject()->activeInHierarchy() || !c->transform().parent()) {
      waited_ = 0;
      return false;
    }
    waited_ += dt;
    const engine::Vector3 me = c->transform().position();
    engine::GameObject* next = nullptr;
    float best = 1e9f;
    engine::Engine::Current()->ForEachRoot([&](engine::GameObject* g) {
      if (!g->activeInHierarchy() || !g->FindChild("ground")) return true;
      const float y = g->transform().position().y;
      if (y > me.y + 1 && y < best) {
        best = y;
        next = g;
      }
      return true;
    });
    if (!next) return false;
    float v = 0;
    if (auto* s = next->GetComponent<jump::platformScript>()) v = s->initVel;
    const float landsAt = next->transform().position().x + v * kFlight;
    if (std::fabs(landsAt - me.x) < aim_ || waited_ > patience_) {
      waited_ = 0;
      return true;
    }
    return false;
  }

 private:
  static constexpr float kFlight = 0.83f;
  static jump::playerCube* Cube() {
    engine::GameObject* g = engine::GameObject::FindWithTag("Player");
    return g ? g->GetComponent<jump::playerCube>() : nullptr;
  }
  std::mt19937 rng_;
  float aim_ = 0.3f, patience_ = 3;
  float waited_ = 0;
};

}  // namespace arena::test
