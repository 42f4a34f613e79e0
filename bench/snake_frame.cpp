// The snake game's busiest frame at 60 frames a second: a long chain (60
// balls, the head steered back and forth) climbing a dense field (blocks on
// every block line, bars, pickups), engine, physics and the world draw list
// against the mini-game budget of 4 ms of a 16.7 ms frame; heap allocations
// per steady frame (budget 0); and, where a window can open, the OpenGL
// draw calls of that frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/GameManager.h"
#include "client/games/arcade/snake/BallChain.h"
#include "client/games/arcade/snake/FieldObjects.h"
#include "client/games/arcade/snake/SnakeRound.h"
#include "client/games/arcade/snake/Spawner.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/media/WorldDraw.h"
#include "platform/Services.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vendors/Vendors.h"

#ifdef ARENA_HAS_WINDOW
#include "app/Window.h"
#endif

#include "bench/AllocCounter.h"

namespace {

using namespace engine;
namespace snake = arena::snake;

constexpr double kDt = 1.0 / 60;
constexpr int kChain = 60;

struct SnakeField {
  Engine e;
  int frame = 0;

  SnakeField() {
    platform::InstallTestCoreServices(e);
    platform::InstallTestVendorServices(e);
    arena::AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    arena::SetupApp(e, cfg);
    platform::PlayerPrefs::SetInt("InGameTimer", 1 << 20);  // a round that never runs out here
    e.LoadSceneNow("Snake");
    arena::GameManager::instance->MULTIPLIER = 1;
    e.Step(kDt);
    // The densest field the tuning allows.
    snake::SpawnManager* t = snake::SpawnManager::Instance();
    t->barProbability = 0.5f;
    t->intervalBallProbability = 0.25f;
    t->blockLineCountMin = t->blockLineCountMax = 3;
    t->intervalHeightMin = t->intervalHeightMax = 1;
    t->barragePeriodMin = t->barragePeriodMax = 1;
    snake::GameController::Instance()->StartGame();
    snake::BallSnake::Instance()->CreateBalls(kChain - 5);
    for (int i = 0; i < 1200; ++i) Step();  // pools warm, the trail long, the field full
  }

  // One frame of play: the chain kept at its length, the finger swept to and fro.
  void Step() {
    snake::BallSnake* chain = snake::BallSnake::Instance();
    if (chain->BallCount() < kChain) chain->CreateBalls(kChain - chain->BallCount());
    InputService& in = InputService::Get();
    const int phase = frame++ % 120;
    if (phase == 0) in.PushMouse(Vector2(360, 300), 0, true);
    else if (phase < 110) in.PushMouse(Vector2(360 + (phase < 55 ? phase : 110 - phase) * 4.f - 100, 300));
    else if (phase == 110) in.PushMouse(Vector2(300, 300), 0, false);
    e.Step(kDt);
  }

  size_t Live(const char* root) {
    size_t n = 0;
    for (auto& c : GameObject::Find(root)->transform().children()) n += c->activeSelf();
    return n;
  }
};

void BM_SnakeBusiestFrame(benchmark::State& state) {
  SnakeField f;
  std::vector<WorldDrawCommand> draw;
  for (auto _ : state) {
    f.Step();
    CollectWorldDraw(draw);
    benchmark::DoNotOptimize(draw.data());
  }
  state.counters["balls"] = static_cast<double>(snake::BallSnake::Instance()->BallCount());
  state.counters["blocks"] = static_cast<double>(f.Live("Blocks"));
  state.counters["bars"] = static_cast<double>(f.Live("Bars"));
  state.counters["pickups"] = static_cast<double>(f.Live("BallItems"));
  state.counters["draw_commands"] = static_cast<double>(draw.size());
  // Allocations over ten seconds of steady play, hits, pickups and new lines
  // included, and the share of frames that allocate nothing at all.
  const uint64_t before = g_allocs;
  int clean = 0;
  for (int i = 0; i < 600; ++i) {
    const uint64_t at = g_allocs;
    f.Step();
    CollectWorldDraw(draw);
    clean += g_allocs == at;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs - before) / 600.0;
  state.counters["frames_without_allocs"] = clean / 600.0;
  state.counters["score"] = snake::ScoreManager::Instance()->Score();
}
BENCHMARK(BM_SnakeBusiestFrame)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
// The same frame drawn by the window's OpenGL renderer.
void BM_SnakeBusiestFrameDrawn(benchmark::State& state) {
  std::string why;
  std::unique_ptr<arena::Window> window = arena::Window::Open(&why);
  if (!window || std::string(window->rendererName()) != "opengl") {
    state.SkipWithError(("cannot draw in a window here: " + (window ? "no OpenGL context" : why)).c_str());
    return;
  }
  SnakeField f;
  for (int i = 0; i < 5; ++i) {
    f.Step();
    window->Draw();
  }
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    f.Step();
    const uint64_t before = g_allocs;
    window->Draw();
    allocs += g_allocs - before;
    ++frames;
  }
  state.counters["draw_calls"] = window->stats().drawCalls;
  state.counters["draw_allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}
BENCHMARK(BM_SnakeBusiestFrameDrawn)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
