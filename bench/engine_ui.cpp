// Frame cost of a UI screen: 1,000 UI objects under nested canvases, stepped
// headless, and with the draw list a front end collects each frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// A scroll list of `rows` cards (a panel, two texts and a button each): the
// stacked list holding every row (recycled 0) against the list of recycled
// rows (recycled 1). Building it, a steady frame and a scrolling frame, each
// with the draw list, and the heap allocations of both frames.
void BuildCard(GameObject* row) {
  MakeText("txt_name", row, UiRect::TopLeft(8, 4, 400, 24), "", Style::smallSize);
  MakeText("txt_fee", row, UiRect::TopLeft(420, 4, 100, 24), "", Style::smallSize);
  MakeButton("BtnJoin", row, UiRect::TopLeft(540, 4, 120, 48), "Join");
}
void FillCard(GameObject* row, int i) {
  row->FindChild("txt_name")->GetComponent<Text>()->text = "Contest " + std::to_string(i);
  row->FindChild("txt_fee")->GetComponent<Text>()->text = "<color=#18C244>$</color>" + std::to_string(i % 50);
}

void BM_ScrollList(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const bool recycled = state.range(1) != 0;
  Engine e;
  Canvas* canvas = MakeCanvas("Canvas");
  const UiRect at = UiRect::TopLeft(0, 100, 720, 1000);
  ScrollRect* scroll = nullptr;
  RecycledList* list = nullptr;
  GameObject* templ = MakePanel("Row", canvas->gameObject(), UiRect::TopLeft(0, 0, 672, 56))->gameObject();
  BuildCard(templ);
  templ->SetActive(false);
  double buildMs = 0;
  const auto t0 = std::chrono::steady_clock::now();
  if (recycled) {
    list = MakeRecycledList("List", canvas->gameObject(), at, 8);
    scroll = list->gameObject()->parent()->parent()->GetComponent<ScrollRect>();
    const int kind = list->AddKind(templ, FillCard);
    for (int i = 0; i < rows; ++i) list->Add(kind, i);
    list->Refresh();
  } else {
    scroll = MakeScrollList("List", canvas->gameObject(), at, 8);
    for (int i = 0; i < rows; ++i) {
      GameObject* row = Instantiate(templ, &scroll->content->transform());
      row->SetActive(true);
      FillCard(row, i);
    }
  }
  buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::vector<DrawCommand> cmds;
  for (int i = 0; i < 3; ++i) {
    e.Step(kDt);
    CollectUIDraw(cmds);
  }
  // Steady frames, then the same count of scrolling ones (a 4-unit step: a
  // row changes every 16 frames, as a slow drag does).
  uint64_t before = g_allocs;
  for (int i = 0; i < 200; ++i) {
    e.Step(kDt);
    CollectUIDraw(cmds);
  }
  const double steadyAllocs = static_cast<double>(g_allocs - before) / 200.0;
  int frame = 0;
  double worstScrollMs = 0;
  uint64_t scrollAllocs = 0;
  for (auto _ : state) {
    const auto s0 = std::chrono::steady_clock::now();
    const uint64_t a0 = g_allocs;
    if (frame++ % 2) scroll->ScrollBy({0, 4});
    e.Step(kDt);
    CollectUIDraw(cmds);
    scrollAllocs += g_allocs - a0;
    worstScrollMs =
        std::max(worstScrollMs, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count());
    benchmark::DoNotOptimize(cmds.data());
  }
  state.counters["build_ms"] = buildMs;
  state.counters["row_objects"] = recycled ? list->rowObjects() : scroll->content->transform().childCount();
  state.counters["draw_commands"] = static_cast<double>(cmds.size());
  state.counters["steady_allocs_per_frame"] = steadyAllocs;
  state.counters["frame_allocs_per_frame"] = static_cast<double>(scrollAllocs) / static_cast<double>(state.iterations());
  state.counters["worst_frame_ms"] = worstScrollMs;
}
BENCHMARK(BM_ScrollList)
    ->ArgNames({"rows", "recycled"})
    ->ArgsProduct({{10, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
