// A world-cup innings frame at 60 frames a second: engine, physics (balls in
// flight, the bat on its hinge, zones scoring on contact, floating scores,
// the sky flicker of boundaries) and the world draw list, against the
// mini-game budget of 4 ms of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "bench/ArcadeFrame.h"
#include "client/games/cricket/BatControl.h"
#include "client/games/cricket/offline/GameWorldCup.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/media/WorldDraw.h"
#include "platform/Services.h"
#include "platform/vendors/Vendors.h"

namespace {

using namespace engine;

void BM_WorldCupInningsFrame(benchmark::State& state) {
  Engine e;
  arcade_bench::LoadApp(e, "WcupScene");
  e.Step(1.0 / 60);
  arena::GameWorldCup* game = arena::GameWorldCup::instance;
  // Balls keep coming and stay in play: the card closed, no target in reach,
  // and the out zones score a run instead of ending the innings.
  GameObject::Find("Canvas/SubMenu")->SetActive(false);
  game->data.target = 1 << 30;
  for (const char* out : {"Stumps", "ZoneOut", "ZoneOutSky"})
    GameObject::Find(out)->GetComponent<arena::ScoreColliderWorldCup>()->value = 1;
  auto* machine = GameObject::Find("Field/BallMachine")->GetComponent<arena::BallMachineWorldCup>();
  machine->delay = {{0.5f, 0.5f}};
  auto* bat = GameObject::Find("Batsman")->GetComponent<arena::BatControl>();
  std::vector<WorldDrawCommand> draw;
  int frame = 0;
  for (int i = 0; i < 600; ++i) e.Step(1.0 / 60);  // warm up to a steady field
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocs;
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
  state.counters["runs"] = static_cast<double>(game->data.runs);
  state.counters["draw_commands"] = static_cast<double>(draw.size());
}
BENCHMARK(BM_WorldCupInningsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
