// The flappy game's frame at 60 frames a second while the world scrolls:
// engine, physics (the bird, three obstacles, eight scenery tiles, the
// triggers) and the world draw list, against the mini-game budget of 4 ms of
// a 16.7 ms frame, with heap allocations per steady frame (budget 0). With a
// display, the same frame drawn in the OpenGL window gives its draw calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "client/games/arcade/flappy/Destroy.h"
#include "client/games/arcade/flappy/Hero.h"
#include "client/games/arcade/flappy/UI_Manager.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/media/Audio.h"
#include "engine/media/WorldDraw.h"
#include "platform/Services.h"
#include "platform/vendors/Vendors.h"

#ifdef ARENA_HAS_WINDOW
#include "app/Window.h"
#endif

#include "bench/AllocCounter.h"

namespace {

using namespace engine;

struct FlappyRun {
  Engine e;
  arena::flappy::Hero* hero = nullptr;
  std::vector<Ref<GameObject>> obstacles;
  FlappyRun() {
    platform::InstallTestCoreServices(e);
    platform::InstallTestVendorServices(e);
    arena::AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    arena::SetupApp(e, cfg);
    e.LoadSceneNow("FlappyScene");
    for (int i = 0; i < 40; ++i) e.Step(1.0 / 60);
    hero = GameObject::Find("Bird")->GetComponent<arena::flappy::Hero>();
    for (const char* name : {"Obstacle0", "Obstacle1", "Obstacle2"}) obstacles.emplace_back(GameObject::Find(name));
    auto* swap = GameObject::Find("DestroyZone")->GetComponent<arena::flappy::Destroy>();
    obstacles.push_back(swap->Block_1);
    obstacles.push_back(swap->Block_2);
    hero->Fly();
    // The bird rides through the middle of each gap, so play never ends and every pass scores.
    hero->rb2d->SetBodyType(RigidbodyType2D::Kinematic);
    for (int i = 0; i < 600; ++i) Frame();
  }
  void Frame() {
    float best = 1e9f, y = 0;
    for (const Ref<GameObject>& o : obstacles) {
      if (!o || !o->activeInHierarchy()) continue;
      const Vector3 p = o->transform().position();
      if (p.x > -1.6f && p.x < best) best = p.x, y = p.y - 1.6f;
    }
    hero->rb2d->SetVelocity(Vector2(0, 0));
    hero->rb2d->SetPosition(Vector2(-1, y));
    e.Step(1.0 / 60);
  }
};

void BM_FlappyFrame(benchmark::State& state) {
  FlappyRun run;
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
  state.counters["score"] = arena::flappy::UI_Manager::Find()->score;
}
BENCHMARK(BM_FlappyFrame)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
void BM_FlappyFrameInWindow(benchmark::State& state) {
  std::string why;
  auto window = arena::Window::Open(&why);
  if (!window || std::string(window->rendererName()) != "opengl") {
    state.SkipWithError(("cannot draw in an OpenGL window here: " + why).c_str());
    return;
  }
  FlappyRun run;
  for (int i = 0; i < 5; ++i) window->Draw();
  for (auto _ : state) {
    run.Frame();
    window->Draw();
  }
  state.counters["draw_calls"] = window->stats().drawCalls;
}
BENCHMARK(BM_FlappyFrameInWindow)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
