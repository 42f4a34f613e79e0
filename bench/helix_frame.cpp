// The helix game's frame at 60 frames a second in play: engine, physics (the
// ball on Bullet against the tower's mesh pieces, turned every frame, with a
// slice breaking now and then) and the world draw list, against the
// mini-game budget of 4 ms of a 16.7 ms frame, with heap allocations per
// frame (budget 0 in a steady frame). With a display, the same frame drawn
// in the OpenGL window gives its draw calls.
#include "bench/AllocCounter.h"
#include "bench/ArcadeFrame.h"
#include "client/games/arcade/helix/Game_Controller.h"
#include "client/games/arcade/helix/Player_Controller.h"

namespace {

using namespace engine;
using arena::helix::Game_Controller;

struct HelixRun {
  Engine e;
  Transform* tower = nullptr;
  arena::helix::Player_Controller* ball = nullptr;
  HelixRun() {
    Game_Controller::gameState = Game_Controller::GameState::MENU;
    arcade_bench::LoadApp(e, "Helix");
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
  arcade_bench::MeasureFrames(state, run);
  state.counters["score"] = Game_Controller::SCORE;
}
BENCHMARK(BM_HelixFrame)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
void BM_HelixFrameInWindow(benchmark::State& state) { arcade_bench::DrawFramesInWindow<HelixRun>(state); }
BENCHMARK(BM_HelixFrameInWindow)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
