// Frame cost of the ads: a scene with the four ad managers while an ad plays
// under the desktop's full-screen panel (its countdown, the draw list), and
// while a readiness poll waits. A steady-state frame must not allocate.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "client/ads/AdPanel.h"
#include "client/ads/ShowAdWhenReady.h"
#include "client/scenes/AdObjects.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "platform/vendors/Ads.h"

#include "bench/AllocCounter.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

class Poller : public Component {
 public:
  void Start() override {
    StartTask(arena::ShowAdWhenReady("video", 1, [] {}));
  }
};

void BuildAdScene(Scene&) {
  Canvas* canvas = MakeCanvas("Canvas");
  arena::MakeAdManagers(canvas->gameObject());
  MakePanel("Screen", canvas->gameObject(), UiRect::Stretch())->gameObject()->AddComponent<Poller>();
}

// waiting_poll: 0 an ad plays under its panel; 1 a poll waits on a placement that never gets ready.
void BM_AdFrame(benchmark::State& state) {
  const bool panel = state.range(0) == 0;
  Engine e;
  auto* ads = e.AddService(std::make_unique<platform::AdNetworks>());
  for (platform::AdNetwork* n : ads->all()) n->ScriptText("", panel ? "ready after 0 s; completed after 100000 s" : "never ready");
  arena::InstallAdPanels(*ads);
  e.RegisterScene("Ads", BuildAdScene);
  e.LoadSceneNow("Ads");
  e.Step(kDt);
  if (panel) {
    ads->mintegral.Load("bench_unit");
    e.Step(kDt);
    ads->mintegral.Show("bench_unit");
  }
  std::vector<DrawCommand> cmds;
  for (int i = 0; i < 120; ++i) e.Step(kDt);  // past the poll's first wait, the panel built
  for (auto _ : state) {
    e.Step(kDt);
    CollectUIDraw(cmds);
    benchmark::DoNotOptimize(cmds.data());
  }
  state.counters["draw_commands"] = static_cast<double>(cmds.size());
  uint64_t before = g_allocs;
  int frames = 0;
  // Whole seconds of frames, so the countdown changes as often as it does in play.
  for (; frames < 600; ++frames) {
    e.Step(kDt);
    CollectUIDraw(cmds);
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs - before) / frames;
}
BENCHMARK(BM_AdFrame)->ArgName("waiting_poll")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
