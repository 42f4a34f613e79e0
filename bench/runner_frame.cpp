// The runner's busiest frame at 60 frames a second: engine, Bullet (the
// hero's box against every barrier and coin trigger riding the pooled road)
// and the draw lists of the world and the HUD, with every barrier slot of
// every road piece filled, against the mini-game budget of 4 ms of a 16.7 ms
// frame; heap allocations per steady frame as a counter (budget 0). Where a
// display is at hand, the same scene drawn by the OpenGL renderer gives its
// draw calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/GameManager.h"
#include "client/games/arcade/runner/HeroController.h"
#include "client/games/arcade/runner/Modules.h"
#include "client/games/arcade/runner/PageMainGame.h"
#include "client/games/arcade/runner/TerrainController.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/media/WorldDraw.h"
#include "engine/physics3d/Physics3D.h"
#include "engine/ui/UIDraw.h"
#include "platform/Services.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vendors/Vendors.h"
#ifdef ARENA_HAS_WINDOW
#include "app/Window.h"
#endif
#include "bench/AllocCounter.h"
#include "bench/ArcadeFrame.h"

namespace {

using namespace engine;
using arena::runner::Modules;
constexpr double kDt = 1.0 / 60;

struct Run {
  std::unique_ptr<Engine> e = std::make_unique<Engine>();
  void Frame() { e->Step(kDt); }
  Run() {
    arcade_bench::LoadApp(*e, nullptr);
    Modules::ResetProcessState();
    Modules::gameGuide = "NO";
    platform::PlayerPrefs::SetInt("InGameTimer", 100000);
    e->LoadSceneNow("SubwaySurfer");
    e->Step(kDt);
    arena::GameManager::instance->MULTIPLIER = 2;
    arena::runner::PageMainGame::instance->ClickPlayGame(true);
    for (int i = 0; i < 60 * 3; ++i) e->Step(kDt);  // through the intro, under way
    // The hero meets nothing, so the run never ends; every slot is filled.
    arena::runner::HeroController::instance->body->SetEnabled(false);
    Fill();
  }
  void Fill() {
    for (auto& p : arena::runner::TerrainController::instance->pieces) {
      for (auto& b : p.barriers) arena::runner::TerrainController::Place(b.get(), true);
      for (auto& c : p.coins) arena::runner::TerrainController::Place(c.get(), true);
    }
  }
};

void BM_RunnerBusyFrame(benchmark::State& state) {
  Run run;
  std::vector<WorldDrawCommand> world;
  std::vector<DrawCommand> ui;
  uint64_t allocs = 0, frames = 0;
  for (int i = 0; i < 120; ++i) {  // lists grown to the scene's size
    run.e->Step(kDt);
    run.Fill();
    CollectWorldDraw(world);
    CollectUIDraw(ui);
  }
  for (auto _ : state) {
    const uint64_t before = g_allocs;
    run.e->Step(kDt);
    CollectWorldDraw(world);
    CollectUIDraw(ui);
    allocs += g_allocs - before;
    ++frames;
    if (frames % 60 == 0) {
      state.PauseTiming();
      run.Fill();  // recycled pieces come back filled
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(world.data());
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["world_commands"] = static_cast<double>(world.size());
  state.counters["ui_commands"] = static_cast<double>(ui.size());
  state.counters["still_running"] = Modules::statusGame == arena::runner::StatusGame::play ? 1 : 0;
}
BENCHMARK(BM_RunnerBusyFrame)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
void BM_RunnerWindowDraw(benchmark::State& state) { arcade_bench::DrawFramesInWindow<Run>(state); }
BENCHMARK(BM_RunnerWindowDraw)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
