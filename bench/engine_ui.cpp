// Frame cost of a UI screen: 1,000 UI objects under nested canvases, stepped
// headless, and with the draw list a front end collects each frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/UI.h"

#include "bench/AllocCounter.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

// A root canvas holding 10 nested canvases (each one level deeper than the
// last), each with 20 cards of a panel, a title, an amount and a button with
// its label: 1,000 UI objects below the canvases.
void BuildUiScreen(Scene&) {
  Canvas* root = MakeCanvas("Canvas");
  GameObject* parent = root->gameObject();
  for (int c = 0; c < 10; ++c) {
    RectTransform* holder = MakeRect("Nested" + std::to_string(c), parent, UiRect::Stretch(4));
    holder->gameObject()->AddComponent<Canvas>();
    parent = holder->gameObject();
    for (int r = 0; r < 20; ++r) {
      Image* card = MakePanel("Row" + std::to_string(r), parent, UiRect::TopLeft(24, 24 + 60.f * r, 672, 56));
      MakeText("txt_name", card->gameObject(), UiRect::TopLeft(8, 4, 400, 24), "Contest " + std::to_string(r),
               Style::smallSize);
      MakeText("txt_fee", card->gameObject(), UiRect::TopLeft(420, 4, 100, 24),
               "<color=#18C244>$</color>" + std::to_string(r), Style::smallSize);
      MakeButton("BtnJoin", card->gameObject(), UiRect::TopLeft(540, 4, 120, 48), "Join");
    }
  }
}

int CountUiObjects(const GameObject* g) {
  int n = 1;
  for (auto& ch : g->transform().children()) n += CountUiObjects(ch.get());
  return n;
}

// collect_draw: 0 steps only; 1 collects into a buffer kept across frames, as
// a front end does; 2 takes a fresh list each frame, for comparison.
void BM_UiScreenFrame(benchmark::State& state) {
  const bool collect = state.range(0) != 0;
  const bool fresh = state.range(0) == 2;
  Engine e;
  e.RegisterScene("Ui", BuildUiScreen);
  e.LoadSceneNow("Ui");
  e.Step(kDt);
  std::vector<DrawCommand> cmds;
  for (auto _ : state) {
    e.Step(kDt);
    if (fresh) cmds = CollectUIDraw();
    else if (collect) CollectUIDraw(cmds);
    benchmark::DoNotOptimize(cmds.data());
  }
  int objects = 0;
  for (auto& r : e.activeScene()->roots()) objects += CountUiObjects(r.get());
  state.counters["objects"] = objects;
  state.counters["draw_commands"] = static_cast<double>(cmds.size());
  uint64_t before = g_allocs;
  for (int i = 0; i < 1000; ++i) {
    e.Step(kDt);
    if (fresh) cmds = CollectUIDraw();
    else if (collect) CollectUIDraw(cmds);
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs - before) / 1000.0;
}
BENCHMARK(BM_UiScreenFrame)->ArgName("collect_draw")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
