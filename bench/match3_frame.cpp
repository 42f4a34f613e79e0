// The match-3 game's frames at 60 a second: a cascade-heavy frame (a swap
// started whenever the 9 x 9 board of six colours is still, so tiles pop,
// burst and fall all the time), the still board during play (allocations per
// frame, budget 0), both with the world and UI draw lists, against the
// mini-game budget of 4 ms; and the OpenGL draw calls of a full board in the
// window (needs a display: xvfb-run under CI).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/GameManager.h"
#include "client/games/arcade/match3/Match3Kit.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/media/WorldDraw.h"
#include "engine/ui/UIDraw.h"
#include "platform/Services.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vendors/Vendors.h"

#ifdef ARENA_HAS_WINDOW
#include "app/Window.h"
#endif

#include "bench/AllocCounter.h"

namespace {

using namespace engine;
constexpr double kDt = 1.0 / 60;

arena::match3::GameBoard* Board(Engine& e) {
  arena::match3::GameBoard* b = nullptr;
  e.ForEachRoot([&](GameObject* g) {
    if (g->name() == "Board") b = g->GetComponent<arena::match3::GameBoard>();
    return b == nullptr;
  });
  return b;
}

// The game scene with the 9 x 9 level in play, its clock long enough to outlast the run.
struct Game {
  Engine e;
  arena::match3::GameBoard* board = nullptr;
  Game() {
    platform::InstallTestCoreServices(e);
    platform::InstallTestVendorServices(e);
    arena::AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    arena::SetupApp(e, cfg);
    e.RegisterScene("Before", [cfg](Scene&) { arena::MakeGameManagerObject(cfg); });
    e.LoadSceneNow("Before");
    e.Step(kDt);
    platform::PlayerPrefs::SetInt("InGameTimer", 100000);
    arena::GameManager::instance->MULTIPLIER = 3;
    arena::GameManager::instance->GAME_WORLD = 3;  // level 4
    Random::InitState(11);
    e.LoadSceneNow("CandyCrusher");
    for (int i = 0; i < 6 * 60; ++i) e.Step(kDt);  // goals popup and countdown
    board = Board(e);
  }
  void KeepCascading() {
    if (board->still())
      if (auto s = board->model().BestSwap()) board->TrySwap(s->a, s->b);
  }
};

void BM_Match3CascadeFrame(benchmark::State& state) {
  Game g;
  std::vector<WorldDrawCommand> world;
  std::vector<DrawCommand> ui;
  for (int i = 0; i < 300; ++i) {  // buffers and pools at their size
    g.KeepCascading();
    g.e.Step(kDt);
    CollectWorldDraw(world);
    CollectUIDraw(ui);
  }
  const int moves0 = g.board->moves();
  const size_t events0 = g.board->scoringEvents().size();
  for (auto _ : state) {
    g.KeepCascading();
    g.e.Step(kDt);
    CollectWorldDraw(world);
    CollectUIDraw(ui);
    benchmark::DoNotOptimize(world.data());
  }
  state.counters["moves"] = g.board->moves() - moves0;
  state.counters["scoring_events"] = static_cast<double>(g.board->scoringEvents().size() - events0);
  state.counters["world_draw"] = static_cast<double>(world.size());
  state.counters["ui_draw"] = static_cast<double>(ui.size());
}
BENCHMARK(BM_Match3CascadeFrame)->Unit(benchmark::kMicrosecond);

void BM_Match3StillFrame(benchmark::State& state) {
  Game g;
  std::vector<WorldDrawCommand> world;
  std::vector<DrawCommand> ui;
  for (int i = 0; i < 120; ++i) {
    g.e.Step(kDt);
    CollectWorldDraw(world);
    CollectUIDraw(ui);
  }
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocs;
    g.e.Step(kDt);
    CollectWorldDraw(world);
    CollectUIDraw(ui);
    allocs += g_allocs - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["suggested"] = g.board->suggestion().has_value();
}
BENCHMARK(BM_Match3StillFrame)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
void BM_Match3BoardInWindow(benchmark::State& state) {
  std::string why;
  auto window = arena::Window::Open(&why);
  if (!window || std::string(window->rendererName()) != "opengl") {
    state.SkipWithError(("cannot draw in an OpenGL window here: " + why).c_str());
    return;
  }
  Game g;
  for (int i = 0; i < 5; ++i) {
    g.e.Step(kDt);
    window->Draw();
  }
  for (auto _ : state) {
    g.KeepCascading();
    g.e.Step(kDt);
    window->Draw();
  }
  state.counters["draw_calls"] = window->stats().drawCalls;
  state.counters["tiles"] = g.board->model().width() * g.board->model().height();
}
BENCHMARK(BM_Match3BoardInWindow)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
