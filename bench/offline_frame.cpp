// The offline cricket's frames at 60 frames a second: the mode selection
// (swipe pages, texture buttons, an immediate-mode label and picture button
// each frame) with its UI draw list, and the tap-to-shoot gallery with the
// finger held and moving (the gun following it, the targets sliding) with
// its world and UI draw lists. Steady frames allocate nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocCounter.h"
#include "bench/ArcadeFrame.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/media/WorldDraw.h"
#include "engine/ui/ScreenGui.h"
#include "engine/ui/UIDraw.h"
#include "platform/Services.h"
#include "platform/vendors/Vendors.h"

namespace {

using namespace engine;

// What a screen drawing with the immediate-mode GUI does each frame.
class GuiUser : public Component {
 public:
  TexturePtr picture = std::make_shared<Texture2D>(8, 8, "picture");
  int clicks = 0;
  void LateUpdate() override {
    ScreenGui::Label(Rect(240, 400, 300, 50), "Pick a mode");
    if (ScreenGui::Button(Rect(40, 40, 128, 128), picture)) ++clicks;
  }
};

void Start(Engine& e, const char* scene) {
  arcade_bench::LoadApp(e, scene);
  e.Step(1.0 / 60);
}

void BM_MenuFrame(benchmark::State& state) {
  Engine e;
  Start(e, "SceneSelection");
  GameObject::New("GuiUser")->AddComponent<GuiUser>();
  std::vector<DrawCommand> ui;
  for (int i = 0; i < 120; ++i) e.Step(1.0 / 60);
  CollectUIDraw(ui);  // the list's room, once
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocs;
    e.Step(1.0 / 60);
    CollectUIDraw(ui);
    benchmark::DoNotOptimize(ui.data());
    allocs += g_allocs - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["ui_draw_commands"] = static_cast<double>(ui.size());
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_TapShootFrame(benchmark::State& state) {
  Engine e;
  Start(e, "TapShoot");
  std::vector<WorldDrawCommand> world;
  std::vector<DrawCommand> ui;
  InputService& in = InputService::Get();
  in.PushMouse(Vector2(640, 300), 0, true);  // one shot, then the finger stays down
  // Warmed over the loop's whole path of the finger.
  for (int i = 0; i < 2400; ++i) {
    in.PushMouse(Vector2(200.f + float(i % 800), 150.f + float(i % 300)));
    e.Step(1.0 / 60);
  }
  CollectWorldDraw(world);  // the lists' room, once
  CollectUIDraw(ui);
  uint64_t allocs = 0, frames = 0;
  int frame = 0;
  for (auto _ : state) {
    const uint64_t before = g_allocs;
    ++frame;
    in.PushMouse(Vector2(200.f + float(frame % 800), 150.f + float(frame % 300)));
    e.Step(1.0 / 60);
    CollectWorldDraw(world);
    CollectUIDraw(ui);
    benchmark::DoNotOptimize(world.data());
    benchmark::DoNotOptimize(ui.data());
    allocs += g_allocs - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
  state.counters["draw_commands"] = static_cast<double>(world.size() + ui.size());
}
BENCHMARK(BM_TapShootFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
