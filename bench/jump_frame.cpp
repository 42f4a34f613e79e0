// The platform-jump game's busiest frame at 60 frames a second: engine,
// physics (the cube and some thirty platforms sliding and turning at the
// band's edges, their surfaces switching between solid and pass-through),
// the streak's sparkle and halo, and the world and UI draw lists, against
// the mini-game budget of 4 ms of a 16.7 ms frame; heap allocations per
// steady frame (budget 0). With a display, the same frame drawn by the
// OpenGL renderer gives its draw calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "client/games/arcade/jump/Effects.h"
#include "client/games/arcade/jump/Level.h"
#include "client/games/arcade/jump/PlayerCube.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/media/WorldDraw.h"
#include "engine/ui/UIDraw.h"
#include "platform/Services.h"
#include "platform/vendors/Vendors.h"

#ifdef ARENA_HAS_WINDOW
#include "app/Window.h"
#endif

#include "bench/AllocCounter.h"

namespace {

using namespace engine;

constexpr double kDt = 1.0 / 60;

struct JumpScene {
  std::unique_ptr<Engine> e = std::make_unique<Engine>();

  // The scene with four batches stacked up and a streak running.
  void Build() {
    platform::InstallTestCoreServices(*e);
    platform::InstallTestVendorServices(*e);
    arena::AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    arena::SetupApp(*e, cfg);
    e->LoadSceneNow("JumpJump");
    for (int i = 0; i < 30; ++i) e->Step(kDt);
    GameObject* gen = GameObject::Find("levelGenrator");
    for (int i = 0; i < 3; ++i) gen->GetComponent<arena::jump::levelGenrator>()->createlevel(7);
    GameObject* cube = GameObject::FindWithTag("Player");
    auto* pc = cube->GetComponent<arena::jump::playerCube>();
    arena::jump::playerCube::CenterLanding = 5;
    GameObject* sparkle = cube->FindChild("partical");
    sparkle->GetComponent<ParticleSystem>()->emissionRate = 20;
    sparkle->SetActive(true);
    pc->myHalo->SetEnabled(true);
    // Past the first blinks, glows and layouts: the steady state.
    for (int i = 0; i < 600; ++i) e->Step(kDt);
  }

  int Platforms() const {
    int n = 0;
    e->ForEachRoot([&](GameObject* g) {
      n += g->activeInHierarchy() && g->FindChild("ground") ? 1 : 0;
      return true;
    });
    return n;
  }
};

void BM_JumpFrame(benchmark::State& state) {
  JumpScene s;
  s.Build();
  std::vector<WorldDrawCommand> world;
  std::vector<DrawCommand> ui;
  for (int i = 0; i < 60; ++i) {  // the lists grow to the scene's size
    s.e->Step(kDt);
    CollectWorldDraw(world);
    CollectUIDraw(ui);
  }
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocs;
    s.e->Step(kDt);
    CollectWorldDraw(world);
    CollectUIDraw(ui);
    allocs += g_allocs - before;
    ++frames;
    benchmark::DoNotOptimize(world.data());
    benchmark::DoNotOptimize(ui.data());
  }
  state.counters["platforms"] = s.Platforms();
  state.counters["world_commands"] = static_cast<double>(world.size());
  state.counters["ui_commands"] = static_cast<double>(ui.size());
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_JumpFrame)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
// The same frame drawn in the window: the GL renderer's draw calls.
void BM_JumpFrameDrawn(benchmark::State& state) {
  JumpScene s;
  std::string why;
  std::unique_ptr<arena::Window> window = arena::Window::Open(&why);
  if (!window || std::string(window->rendererName()) != "opengl") {
    state.SkipWithError(("cannot draw in a window here: " + (window ? std::string("no OpenGL context") : why)).c_str());
    return;
  }
  s.Build();
  for (int i = 0; i < 5; ++i) {
    s.e->Step(kDt);
    window->Draw();
  }
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocs;
    s.e->Step(kDt);
    window->Draw();
    allocs += g_allocs - before;
    ++frames;
  }
  state.counters["draw_calls"] = window->stats().drawCalls;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_JumpFrameDrawn)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
