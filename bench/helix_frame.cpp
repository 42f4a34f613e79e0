// The helix game's frame at 60 frames a second in play: engine, physics (the
// ball on Bullet against the tower's mesh pieces, turned every frame, with a
// slice breaking now and then) and the world draw list, against the
// mini-game budget of 4 ms of a 16.7 ms frame, with heap allocations per
// steady frame (budget 0). With a display, the same frame drawn in the
// OpenGL window gives its draw calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "client/games/arcade/helix/Cheese_Spawner.h"
#include "client/games/arcade/helix/Game_Controller.h"
#include "client/games/arcade/helix/Player_Controller.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/media/Audio.h"
#include "engine/media/WorldDraw.h"
#include "engine/physics3d/Physics3D.h"
#include "platform/Services.h"
#include "platform/vendors/Vendors.h"

#ifdef ARENA_HAS_WINDOW
#include "app/Window.h"
#endif

#include "bench/AllocCounter.h"

namespace {

using namespace engine;
using arena::helix::Game_Controller;

struct HelixRun {
  Engine e;
  Transform* tower = nullptr;
  arena::helix::Player_Controller* ball = nullptr;
  HelixRun() {
    platform::InstallTestCoreServices(e);
    platform::InstallTestVendorServices(e);
    arena::AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    arena::SetupApp(e, cfg);
    Game_Controller::gameState = Game_Controller::GameState::MENU;
    e.LoadSceneNow("Helix");
    for (int i = 0; i < 30; ++i) e.Step(1.0 / 60);
    Game_Controller::instance->SetGame();
    tower = &GameObject::Find("Tower")->transform();
    ball = GameObject::Find("Ball")->GetComponent<arena::helix::Player_Controller>();
    for (int i = 0; i < 600; ++i) Frame();
  }
  // The tower turns all the time, the ball bounces and now and then drops
  // through; the clock and the dangerous pieces never end the round.
  void Frame() {
    tower->Rotate(Vector3(0, 1.5f, 0));
    ball->Timer = 60;
    Game_Controller::gameoverTrigger = false;
    e.Step(1.0 / 60);
  }
};

void BM_HelixFrame(benchmark::State& state) {
  HelixRun run;
  std::vector<WorldDrawCommand> draw;
  CollectWorldDraw(draw);
  // A quiet frame plays no sound: nothing bounced, scored or broke in it.
  uint64_t allocs = 0, frames = 0, quietAllocs = 0, quiet = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocs;
    const size_t sounds = AudioListener::playedClips().size();
    run.Frame();
    CollectWorldDraw(draw);
    benchmark::DoNotOptimize(draw.data());
    allocs += g_allocs - before;
    ++frames;
    if (AudioListener::playedClips().size() == sounds) {
      quietAllocs += g_allocs - before;
      ++quiet;
    }
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["allocs_per_quiet_frame"] = quiet ? double(quietAllocs) / double(quiet) : 0;
  state.counters["draw_commands"] = static_cast<double>(draw.size());
  state.counters["score"] = Game_Controller::SCORE;
}
BENCHMARK(BM_HelixFrame)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
void BM_HelixFrameInWindow(benchmark::State& state) {
  std::string why;
  auto window = arena::Window::Open(&why);
  if (!window || std::string(window->rendererName()) != "opengl") {
    state.SkipWithError(("cannot draw in an OpenGL window here: " + why).c_str());
    return;
  }
  HelixRun run;
  for (int i = 0; i < 5; ++i) window->Draw();
  for (auto _ : state) {
    run.Frame();
    window->Draw();
  }
  state.counters["draw_calls"] = window->stats().drawCalls;
}
BENCHMARK(BM_HelixFrameInWindow)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
