// The cricket game's frame at 60 frames a second: engine, physics (balls in
// flight, the bat on its hinge, zones) and the world draw list, against the
// mini-game budget of 4 ms of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "client/games/cricket/BallMachine.h"
#include "client/games/cricket/BatControl.h"
#include "client/games/cricket/Game.h"
#include "client/scenes/AppSetup.h"
#include "bench/AllocCounter.h"
#include "bench/ArcadeFrame.h"
#include "engine/Engine.h"
#include "engine/media/WorldDraw.h"
#include "platform/Services.h"
#include "platform/vendors/Vendors.h"

namespace {

using namespace engine;

void BM_CricketFrame(benchmark::State& state) {
  Engine e;
  arcade_bench::LoadApp(e, "Cricket");
  e.Step(1.0 / 60);  // Start: the controller takes its place
  arena::Game* game = arena::Game::instance;
  arena::BallMachine* machine = game->balMach;
  // Balls keep coming and stay in play: the bat is swung back and forth, wickets are ignored.
  machine->delay = {0.5f, 0.5f};
  machine->ball_limit = 1 << 30;
  auto* bat = game->man->GetComponent<arena::BatControl>();
  std::vector<WorldDrawCommand> draw;
  int frame = 0;
  for (int i = 0; i < 600; ++i) e.Step(1.0 / 60);  // warm up to a steady field
  CollectWorldDraw(draw);  // the draw list's room is made once, not in the first measured frame
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocs;
    arena::Game::SetP1_Out(false);
    if (++frame % 30 == 0) {
      if (bat->drag) bat->PointerUp();
      else bat->PointerDown();
    }
    e.Step(1.0 / 60);
    CollectWorldDraw(draw);
    benchmark::DoNotOptimize(draw.data());
    allocs += g_allocs - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["balls"] = static_cast<double>(game->playballs.size());
  state.counters["draw_commands"] = static_cast<double>(draw.size());
}
BENCHMARK(BM_CricketFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
