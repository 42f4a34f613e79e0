// Frame cost of the window renderer on a 1,000-object UI screen and a scene
// of 500 lit meshes, each batched as the window draws them and submitted
// with one draw call per object for comparison; draw calls and heap
// allocations per frame as counters. Needs a display (xvfb-run under CI);
// on Mesa's software rasteriser the times only mean something as ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/UI.h"

#ifdef ARENA_HAS_WINDOW
#include "app/Window.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/Renderers.h"
#include "engine/media/Screen.h"
#endif

#include "bench/AllocCounter.h"

using namespace engine;

namespace {

#ifdef ARENA_HAS_WINDOW

constexpr double kDt = 1.0 / 60;

// 40 cards of a panel, two texts, a button with its label and an icon
// square, under one canvas and a scroll mask: 1,000 drawn objects.
void BuildUiScreen(Scene&) {
  GameObject* root = MakeCanvas("Canvas")->gameObject();
  GameObject* view = MakeRect("Viewport", root, UiRect::Stretch())->gameObject();
  view->AddComponent<RectMask2D>();
  for (int i = 0; i < 200; ++i) {
    Image* card = MakePanel("Row" + std::to_string(i), view,
                            UiRect::TopLeft(8 + float(i % 4) * 178, 8 + float(i / 4) * 25, 170, 22));
    MakeText("txt_name", card->gameObject(), UiRect::TopLeft(4, 2, 80, 18), "Contest " + std::to_string(i), 12);
    MakeText("txt_fee", card->gameObject(), UiRect::TopLeft(86, 2, 30, 18),
             "<color=#18C244>$</color>" + std::to_string(i), 12);
    MakeButton("BtnJoin", card->gameObject(), UiRect::TopLeft(120, 2, 46, 18), "Join", {}, 12);
  }
}

// 500 cubes and spheres on a grid in front of a perspective camera, lit by one sun.
void BuildMeshScene(Scene&) {
  auto* cam = GameObject::New("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 12, -30});
  cam->transform().SetLocalEulerAngles({20, 0, 0});
  auto* c = cam->AddComponent<Camera>();
  c->orthographic = false;
  GameObject::New("Sun")->AddComponent<Light>()->transform().SetLocalEulerAngles({50, -30, 0});
  for (int i = 0; i < 500; ++i) {
    GameObject* go = CreatePrimitive(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere);
    go->transform().SetPosition({float(i % 25) - 12, 0.5f, float(i / 25) * 1.5f});
    go->transform().SetLocalEulerAngles({0, float(i * 7 % 90), 0});
    go->GetComponent<MeshRenderer>()->material()->color = i % 3 ? Color::Hex("#FFB700") : Color::Hex("#FF5A5F");
  }
}

struct Fixture {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<arena::Window> window;
  std::string why;
  bool Open(const char* scene, Engine::SceneBuilder build) {
    engine = std::make_unique<Engine>();
    window = arena::Window::Open(&why);
    if (!window) return false;
    if (std::string(window->rendererName()) != "opengl") {
      why = "no OpenGL context";
      return false;
    }
    engine->RegisterScene(scene, std::move(build));
    engine->LoadSceneNow(scene);
    return true;
  }
};

// batched: 1 draws as the window does; 0 submits one draw call per object.
void RunFrames(benchmark::State& state, const char* scene, Engine::SceneBuilder build) {
  Fixture f;
  if (!f.Open(scene, std::move(build))) {
    state.SkipWithError(("cannot draw in a window here: " + f.why).c_str());
    return;
  }
  f.window->SetBatching(state.range(0) != 0);
  for (int i = 0; i < 5; ++i) {  // textures, glyphs, meshes and buffers settle
    f.engine->Step(kDt);
    f.window->Draw();
  }
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    f.engine->Step(kDt);
    uint64_t before = g_allocs;
    f.window->Draw();
    allocs += g_allocs - before;
    ++frames;
  }
  state.counters["draw_calls"] = f.window->stats().drawCalls;
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}

void BM_UiScreen1000(benchmark::State& state) { RunFrames(state, "Ui", BuildUiScreen); }
void BM_LitMeshes500(benchmark::State& state) { RunFrames(state, "Meshes", BuildMeshScene); }

// A turn of the screen: the window and its renderer opened anew in the other
// shape, and the 1,000-object screen's first frame in it (its glyphs and
// buffers made again), against a steady frame of the same screen.
void BM_TurnWithUiScreen1000(benchmark::State& state) {
  Fixture f;
  if (!f.Open("Ui", BuildUiScreen)) {
    state.SkipWithError(("cannot draw in a window here: " + f.why).c_str());
    return;
  }
  f.engine->Step(kDt);
  f.window->Draw();
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    Screen::SetOrientation(wide ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
    f.window->Draw();
  }
  state.counters["draw_calls"] = f.window->stats().drawCalls;
}

BENCHMARK(BM_UiScreen1000)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LitMeshes500)->ArgName("batched")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TurnWithUiScreen1000)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
