#pragma once
// The helix scene on the scene test harness: the process-wide round state put
// back before each test, the tower's slices and pieces by place, and a ball
// that a test can hold, drop and aim over a piece of its choice.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "client/core/GameManager.h"
#include "client/games/arcade/helix/Cheese_Behavior.h"
#include "client/games/arcade/helix/Cheese_Spawner.h"
#include "client/games/arcade/helix/Game_Controller.h"
#include "client/games/arcade/helix/Player_Controller.h"
#include "client/games/arcade/helix/Scenery.h"
#include "client/results/GameOver.h"
#include "engine/media/Renderers.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/input/InputDriver.h"
#include "tests/client/ClientFixtures.h"

namespace arena::test {

using helix::Game_Controller;
using GS = Game_Controller::GameState;

class HelixTest : public LoginSceneTest {
 protected:
  void SetUp() override {
    LoginSceneTest::SetUp();
    Game_Controller::gameState = GS::MENU;
    Game_Controller::gameoverTrigger = false;
    helix::Player_Controller::cheeseCombo = 0;
  }
  GameManager* gm() { return GameManager::instance; }
  Game_Controller* gc() { return Game_Controller::instance; }
  helix::Player_Controller* player() { return Find("Ball")->GetComponent<helix::Player_Controller>(); }
  engine::Rigidbody* ball() { return player()->thisRigidbody.get(); }
  helix::Cheese_Spawner* tower() { return Find("Tower")->GetComponent<helix::Cheese_Spawner>(); }
  GameOver* gameOver() { return Find("GameOverManager")->GetComponent<GameOver>(); }
  helix::Cheese_Behavior* Slice(int i) {
    engine::Transform* t = tower()->transform().GetChild(i);
    return t ? t->gameObject()->GetComponent<helix::Cheese_Behavior>() : nullptr;
  }
  // Loads the scene with the tower full and the round started by the play button.
  void Play() {
    Load("Helix");
    RunFor(0.3);
    ASSERT_TRUE(Tap("Canvas/MENU/BtnPlay"));
  }
  void Hold(engine::Vector3 at) {
    ball()->SetIsKinematic(true);
    ball()->SetVelocity(engine::Vector3(0, 0, 0));
    ball()->SetPosition(at);
  }
  void Drop(engine::Vector3 at) {
    Hold(at);
    ball()->SetIsKinematic(false);
    ball()->SetVelocity(engine::Vector3(0, -2, 0));
  }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& c : engine::AudioListener::playedClips()) n += c == clip;
    return n;
  }

 public:
  // The piece of a slice under a point, by the angle its mesh covers (0 to 30 degrees of its own frame).
  static engine::GameObject* PieceUnder(helix::Cheese_Behavior* slice, engine::Vector3 at) {
    for (int k = 0; k < slice->transform().childCount(); ++k) {
      engine::Transform* seg = slice->transform().GetChild(k);
      if (seg->childCount() == 0) continue;
      engine::Transform* piece = seg->GetChild(0);
      const engine::Vector3 local = piece->InverseTransformPoint(at);
      const float a = std::atan2(local.z, local.x) * engine::Mathf::Rad2Deg;
      const float r = std::sqrt(local.x * local.x + local.z * local.z);
      if (a >= 0 && a <= 30 && r > 0.6f && r < 2.2f) return piece->gameObject();
    }
    return nullptr;
  }
  // What the ball's line meets on `slice`: "" for a gap wide enough for the
  // ball, else the tag of the piece under its centre ("Cheese" or "Enemy"),
  // "edge" when it would touch two kinds.
  static std::string Under(helix::Cheese_Behavior* slice) {
    const float y = slice->transform().position().y;
    std::string seen = "?";
    for (float deg : {-12.f, 0.f, 12.f}) {
      const float a = (-90 + deg) * engine::Mathf::Deg2Rad;
      engine::GameObject* p = PieceUnder(slice, engine::Vector3(1.4f * std::cos(a), y, 1.4f * std::sin(a)));
      const std::string tag = p ? std::string(p->tag) : "";
      if (seen == "?") seen = tag;
      else if (seen != tag) return "edge";
    }
    return seen;
  }
  // Turns the tower until the ball's line meets `tag` on `slice` ("" a gap).
  bool AimOver(helix::Cheese_Behavior* slice, const std::string& tag) {
    for (int step = 0; step < 72; ++step) {
      if (Under(slice) == tag) return true;
      tower()->transform().Rotate(engine::Vector3(0, 5, 0));
    }
    return false;
  }
};

// The driver's rule: while the ball rises from a bounce, find the smallest
// turn that puts a gap of the slice below under it and drag the screen by
// that much; it hesitates now and then (by seed) and misjudges by a few degrees.
class HelixDriver {
 public:
  explicit HelixDriver(uint32_t seed) : rng_(seed) {}

  void Tick() {
    if (Game_Controller::gameState != GS::GAME || engine::InputDriver::pendingFrames() > 0) return;
    engine::GameObject* ballObj = engine::GameObject::Find("Ball");
    engine::GameObject* towerObj = engine::GameObject::Find("Tower");
    if (!ballObj || !towerObj || towerObj->transform().childCount() == 0) return;
    auto* slice = towerObj->transform().GetChild(0)->gameObject()->GetComponent<helix::Cheese_Behavior>();
    auto* body = ballObj->GetComponent<engine::Rigidbody>();
    if (!slice || !body || body->velocity().y <= 0) return;
    std::uniform_real_distribution<float> u(0, 1);
    if (u(rng_) < 0.3f) return;  // not this frame
    engine::Transform& t = towerObj->transform();
    const engine::Quaternion was = t.localRotation;
    float best = 1e9f;
    for (float d = 0; d <= 180; d += 10)
      for (float sign : {1.f, -1.f}) {
        t.localRotation = was;
        t.Rotate(engine::Vector3(0, sign * d, 0));
        if (HelixTest::Under(slice).empty() && d < std::fabs(best)) best = sign * d;
      }
    t.localRotation = was;
    if (std::fabs(best) < 1 || best > 1e8f) return;
    const float off = (u(rng_) - 0.5f) * 8;
    // The tower turns by -dx x 0.5 degrees for a drag of dx.
    in_.DragAt(engine::Vector2(360, 500), engine::Vector2(-(best + off) / 0.5f, 0), 0.1f);
  }

 private:
  std::mt19937 rng_;
  engine::InputDriver in_;
};

}  // namespace arena::test
