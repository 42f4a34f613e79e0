// The flappy game's frame at 60 frames a second while the world scrolls:
// engine, physics (the bird, three obstacles, eight scenery tiles, the
// triggers) and the world draw list, against the mini-game budget of 4 ms of
// a 16.7 ms frame, with heap allocations per frame (budget 0 in a steady
// frame). With a display, the same frame drawn in the OpenGL window gives its
// draw calls.
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/ArcadeFrame.h"
#include "client/games/arcade/flappy/Destroy.h"
#include "client/games/arcade/flappy/Hero.h"
#include "client/games/arcade/flappy/UI_Manager.h"

namespace {

using namespace engine;

struct FlappyRun {
  Engine e;
  arena::flappy::Hero* hero = nullptr;
  std::vector<Ref<GameObject>> obstacles;
  FlappyRun() {
    arcade_bench::LoadApp(e, "FlappyScene");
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
  arcade_bench::MeasureFrames(state, run);
  state.counters["score"] = arena::flappy::UI_Manager::Find()->score;
}
BENCHMARK(BM_FlappyFrame)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
void BM_FlappyFrameInWindow(benchmark::State& state) { arcade_bench::DrawFramesInWindow<FlappyRun>(state); }
BENCHMARK(BM_FlappyFrameInWindow)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
