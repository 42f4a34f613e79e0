#pragma once
// The runner's scene on the scene test harness: the app's own registration,
// the runner's process-wide state fresh per test (a test is a new process),
// swipes through the touch area as a finger makes them, and a lane driver
// that plays by its own rule.
#include <random>

#include "client/core/GameManager.h"
#include "client/games/arcade/runner/Game_Play.h"
#include "client/games/arcade/runner/HeroController.h"
#include "client/games/arcade/runner/Modules.h"
#include "client/games/arcade/runner/PageMainGame.h"
#include "client/games/arcade/runner/RunnerSaveStore.h"
#include "client/games/arcade/runner/TerrainController.h"
#include "client/results/GameOver.h"
#include "client/scenes/AppSetup.h"
#include "engine/input/InputDriver.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/SceneTest.h"

namespace arena::test {

using runner::BarrierKind;
using runner::Modules;
using runner::StatusGame;
using runner::SwipeDirection;

class RunnerTest : public SceneTest {
 public:
  void Restart() {
    TearDown();
    SetUp();
  }
  void Step() { Frames(1); }

 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Modules::ResetProcessState();
  }
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
  }

  runner::HeroController* hero() { return runner::HeroController::instance; }
  runner::TerrainController* terrain() { return runner::TerrainController::instance; }
  GameOver* session() {
    engine::GameObject* g = Find("GameOverManager");
    return g ? g->GetComponent<GameOver>() : nullptr;
  }
  GameManager* gm() { return GameManager::instance; }

  // The tutorial done in an earlier session, as the runner's store keeps it.
  static void TutorialDone() {
    runner::RunnerSaveStore::SetString("SaveGameGuide", "NO", true);
  }

  // Loads the scene, taps to play and waits out the intro.
  void StartRun() {
    Load("SubwaySurfer");
    ASSERT_TRUE(Tap("Canvas/ContainUIMenu/BtnTapToPlay"));
    for (int i = 0; i < 240 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
  }

  void Swipe(SwipeDirection d, float length = 200) {
    const engine::Vector2 v = d == SwipeDirection::Left    ? engine::Vector2(-length, 0)
                              : d == SwipeDirection::Right ? engine::Vector2(length, 0)
                              : d == SwipeDirection::Up    ? engine::Vector2(0, length)
                                                           : engine::Vector2(0, -length);
    ASSERT_TRUE(Drag("Canvas/SwipeArea", v, 0.05f));
  }

  // No barrier anywhere on the road (the coins stay).
  void ClearBarriers() {
    for (auto& p : terrain()->pieces)
      for (auto& b : p.barriers)
        if (b) runner::TerrainController::Place(b.get(), false);
  }
  void ClearCoins() {
    for (auto& p : terrain()->pieces)
      for (auto& c : p.coins)
        if (c) runner::TerrainController::Place(c.get(), false);
  }
  // One barrier of `kind` in `lane` (-1, 0, 1), the first row at least
  // `ahead` units in front of the hero.
  void PlaceBarrier(BarrierKind kind, int lane, float ahead = 6) {
    ClearBarriers();
    for (auto& p : terrain()->pieces)
      for (int row = 0; row < 2; ++row) {
        const float z = p.root->transform().localPosition.z + (row == 0 ? 3 : 15);
        if (z < ahead || z > ahead + 12) continue;
        runner::TerrainController::Place(p.barriers[static_cast<size_t>((row * 3 + lane + 1) * 3 + static_cast<int>(kind))].get(), true);
        return;
      }
    FAIL() << "no row ahead";
  }
  // Runs with the road kept clear of barriers.
  void RunClear(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
      ClearBarriers();
      Frames(1);
    }
  }
};

}  // namespace arena::test
