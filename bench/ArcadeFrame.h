#pragma once
// The measurements the arcade games' frame benchmarks share. A game's run is
// a type with a live engine `e` and a `Frame()` that plays one frame:
//   MeasureFrames(state, run);  // time, allocations per frame and per quiet frame, draw commands
//   DrawFramesInWindow<Run>(state);  // the same frames drawn in the OpenGL window: draw calls
// A quiet frame plays no sound: nothing bounced, scored or broke in it.
// Include bench/AllocCounter.h once in the program before this header.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/media/Audio.h"
#include "engine/media/WorldDraw.h"
#include "platform/Services.h"
#include "platform/vendors/Vendors.h"

#ifdef ARENA_HAS_WINDOW
#include "app/Window.h"
#endif

namespace arcade_bench {

// The app's scenes on test services, with `scene` loaded (none: the caller
// sets its preferences first and loads it itself).
inline void LoadApp(engine::Engine& e, const char* scene) {
  platform::InstallTestCoreServices(e);
  platform::InstallTestVendorServices(e);
  arena::AppConfig cfg;
  cfg.serverBaseUrl = "https://arena.test/";
  arena::SetupApp(e, cfg);
  if (scene) e.LoadSceneNow(scene);
}

template <class Run>
void MeasureFrames(benchmark::State& state, Run& run) {
  std::vector<engine::WorldDrawCommand> draw;
  engine::CollectWorldDraw(draw);
  uint64_t allocs = 0, frames = 0, quietAllocs = 0, quiet = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocs;
    const size_t sounds = engine::AudioListener::playedClips().size();
    run.Frame();
    engine::CollectWorldDraw(draw);
    benchmark::DoNotOptimize(draw.data());
    allocs += g_allocs - before;
    ++frames;
    if (engine::AudioListener::playedClips().size() == sounds) {
      quietAllocs += g_allocs - before;
      ++quiet;
    }
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["allocs_per_quiet_frame"] = quiet ? double(quietAllocs) / double(quiet) : 0;
  state.counters["draw_commands"] = static_cast<double>(draw.size());
}

#ifdef ARENA_HAS_WINDOW
template <class Run>
void DrawFramesInWindow(benchmark::State& state) {
  std::string why;
  auto window = arena::Window::Open(&why);
  if (!window || std::string(window->rendererName()) != "opengl") {
    state.SkipWithError(("cannot draw in an OpenGL window here: " + why).c_str());
    return;
  }
  Run run;
  for (int i = 0; i < 5; ++i) window->Draw();
  for (auto _ : state) {
    run.Frame();
    window->Draw();
  }
  state.counters["draw_calls"] = window->stats().drawCalls;
}
#endif

}  // namespace arcade_bench
