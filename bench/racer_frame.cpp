// The racer's busiest frame at 60 frames a second: engine, Bullet (the raycast
// vehicle, every traffic car moving, the road's colliders) and the draw lists
// of the world and the HUD, with all 18 traffic cars on the road ahead,
// against the mini-game budget of 4 ms of a 16.7 ms frame; heap allocations
// per steady frame as a counter (budget 0). Where a display is at hand, the
// same scene drawn by the OpenGL renderer gives its draw calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/GameManager.h"
#include "client/games/arcade/racer/RacerGameplayHandler.h"
#include "client/games/arcade/racer/RacerPlayerHandler.h"
#include "client/games/arcade/racer/RacerSettings.h"
#include "client/games/arcade/racer/RacerTraffic.h"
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
#include "bench/ArcadeFrame.h"

namespace {

using namespace engine;

constexpr double kDt = 1.0 / 60;

struct Race {
  std::unique_ptr<Engine> e = std::make_unique<Engine>();
  void Frame() { e->Step(kDt); }
  Race() {
    arcade_bench::LoadApp(*e, nullptr);
    platform::PlayerPrefs::SetInt("InGameTimer", 100000);
    // Traffic is hit and pushed, but nothing ends the race.
    arena::RacerSettings::Instance().minimumCollisionForGameOver = 1e9f;
    e->LoadSceneNow("TrafficRacer");
    arena::GameManager::instance->MULTIPLIER = 2;
    for (int i = 0; i < 60 * 8; ++i) e->Step(kDt);  // under way at speed
    Pack();
  }
  // Every traffic car on the road within sight ahead.
  void Pack() {
    auto* pool = GameObject::Find("TrafficPool")->GetComponent<arena::RacerTrafficPool>();
    const float z = arena::RacerGameplayHandler::instance->player->transform().position().z;
    for (size_t i = 0; i < pool->cars.size(); ++i) {
      arena::RacerTrafficCar* c = pool->cars[i];
      c->lane = c->targetLane = static_cast<int>(i % 4);
      c->x = -5.1f + 3.4f * static_cast<float>(i % 4);
      c->z = z + 25 + 10.f * static_cast<float>(i);
      c->body->SetPosition(Vector3(c->x, 0, c->z));
    }
  }
};

void BM_RacerBusyFrame(benchmark::State& state) {
  Race race;
  std::vector<WorldDrawCommand> world;
  std::vector<DrawCommand> ui;
  uint64_t allocs = 0, frames = 0;
  for (int i = 0; i < 120; ++i) {  // lists grown to the scene's size
    race.e->Step(kDt);
    CollectWorldDraw(world);
    CollectUIDraw(ui);
  }
  for (auto _ : state) {
    if (frames % 240 == 0) {
      state.PauseTiming();
      race.Pack();
      state.ResumeTiming();
    }
    const uint64_t before = g_allocs;
    race.e->Step(kDt);
    CollectWorldDraw(world);
    CollectUIDraw(ui);
    allocs += g_allocs - before;
    ++frames;
    benchmark::DoNotOptimize(world.data());
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["world_commands"] = static_cast<double>(world.size());
  state.counters["ui_commands"] = static_cast<double>(ui.size());
  state.counters["race_over"] = arena::GameManager::instance->isGameOver ? 1 : 0;
}
BENCHMARK(BM_RacerBusyFrame)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
void BM_RacerWindowDraw(benchmark::State& state) { arcade_bench::DrawFramesInWindow<Race>(state); }
BENCHMARK(BM_RacerWindowDraw)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
