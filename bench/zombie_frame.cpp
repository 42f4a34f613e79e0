// The zombie level's busiest frame at 60 frames a second: mission 5's horde
// at its cap of six zombies chasing the player on Bullet, a shot every 0.3 s
// with its tracer, muzzle flash and hit burst, the spawn attempts, HUD and
// the world draw list, against the mini-game budget of 4 ms of a 16.7 ms
// frame, with heap allocations per frame (budget 0 in a steady frame). With
// a display, the same frame drawn in the OpenGL window gives its draw calls.
#include <cmath>

#include "bench/AllocCounter.h"
#include "bench/ArcadeFrame.h"
#include "client/games/arcade/zombie/ZombiePlayer.h"
#include "client/games/arcade/zombie/ZombieWaves.h"
#include "engine/physics3d/Physics3D.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

using namespace engine;
using arena::zombie::ZombiePlayer;
using arena::zombie::ZombieWalker;

struct ZombieRun {
  Engine e;
  ZombiePlayer* hero = nullptr;
  float t = 0, sinceShot = 0;
  ZombieRun() {
    arcade_bench::LoadApp(e, "Layout");
    platform::PlayerPrefs::SetInt("Mission", 5);
    e.LoadSceneNow("1");
    // The horde's clock would end the level: it holds out for the whole run.
    GameObject::Find("Canvas")->transform().Find("MissionPrompts/MissionPrompt5")->gameObject()->GetComponent<arena::zombie::SurviveTimer>()->seconds = 1e9f;
    hero = GameObject::Find("Player")->GetComponent<ZombiePlayer>();
    // Shots that neither kill nor hurt, so the six stay and the player lives;
    // 90 s of it first, so the engine's contact lists have reached their size.
    hero->shotDamage = 0;
    for (int i = 0; i < 60 * 90; ++i) {
      for (ZombieWalker* z : ZombieWalker::Live()) z->damage = 0;
      Frame();
    }
  }
  // The player runs a wide circle with the stick; the gun fires whenever it is ready.
  void Frame() {
    t += 1.f / 60;
    hero->stick->value = Vector2(std::cos(t * 0.6f), std::sin(t * 0.6f));
    if ((sinceShot += 1.f / 60) >= hero->fireEvery) {
      sinceShot = 0;
      hero->Shoot();
    }
    e.Step(1.0 / 60);
  }
};

void BM_ZombieFrame(benchmark::State& state) {
  ZombieRun run;
  arcade_bench::MeasureFrames(state, run);
  state.counters["zombies"] = GameObject::CountActiveWithTag("Enemy");
  state.counters["shots"] = run.hero->shots();
}
BENCHMARK(BM_ZombieFrame)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
void BM_ZombieFrameInWindow(benchmark::State& state) { arcade_bench::DrawFramesInWindow<ZombieRun>(state); }
BENCHMARK(BM_ZombieFrameInWindow)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
