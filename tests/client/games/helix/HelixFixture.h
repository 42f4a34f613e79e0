#pragma once
// The helix scene on the scene test harness: the process-wide round state put
// back before each test, the tower's slices and pieces by place, and a ball
// that a test can hold, drop and aim over a piece of its choice.
#include <cmath>
#include <string>
#include <vector>

#include "client/core/GameManager.h"
#include "client/games/arcade/helix/Cheese_Behavior.h"
#include "client/games/arcade/helix/Cheese_Spawner.h"
#include "client/games/arcade/helix/Game_Controller.h"
#include "client/games/arcade/helix/Player_Controller.h"
#include "client/games/arcade/helix/Scenery.h"
#include "client/results/GameOver.h"
#include "client/scenes/AppSetup.h"
#include "engine/media/Renderers.h"
#include "engine/physics3d/Physics3D.h"
#include "tests/support/SceneTest.h"

namespace arena::test {

using helix::Game_Controller;
using GS = Game_Controller::GameState;

class HelixTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Game_Controller::gameState = GS::MENU;
    Game_Controller::gameoverTrigger = false;
    helix::Player_Controller::cheeseCombo = 0;
  }
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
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
  // Turns the tower until the ball's line meets a piece of `slice` with this
  // tag in the middle of the piece (or a gap, with an empty tag).
  bool AimOver(helix::Cheese_Behavior* slice, const std::string& tag) {
    for (int step = 0; step < 72; ++step) {
      const engine::Vector3 at(0, slice->transform().position().y, -1.4f);
      engine::GameObject* p = PieceUnder(slice, at);
      auto sideways = [&](float deg) {
        const float a = (-90 + deg) * engine::Mathf::Deg2Rad;
        return PieceUnder(slice, engine::Vector3(1.4f * std::cos(a), at.y, 1.4f * std::sin(a)));
      };
      engine::GameObject* l = sideways(-12);
      engine::GameObject* r = sideways(12);
      const bool match = tag.empty() ? (!p && !l && !r)
                                     : (p && p->CompareTag(tag) && l && l->CompareTag(tag) && r && r->CompareTag(tag));
      if (match) return true;
      tower()->transform().Rotate(engine::Vector3(0, 5, 0));
    }
    return false;
  }
};

}  // namespace arena::test
