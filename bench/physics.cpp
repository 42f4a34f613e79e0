// Physics step cost: 200 dynamic 2D bodies resting on each other (every
// contact live, no sleeping) and 200 3D bodies doing the same, with a contact
// receiver on each body so dispatch is part of the figure. Reports the time
// per body per step and the heap allocations per step once settled.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <memory>

#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics3D.h"

// Every allocation of this program, counted at the C allocator (the physics
// libraries allocate through malloc, not operator new).
namespace {
std::atomic<long> g_allocs{0};
}
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* malloc(size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(size_t a, size_t b) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(a, b);
}
void* realloc(void* p, size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void* aligned_alloc(size_t align, size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  *out = __libc_memalign(align, n);
  return *out ? 0 : 12;
}
}

using namespace engine;

namespace {

constexpr int kBodies = 200;

struct Listener2D : Component, ICollisionHandler2D {
  int stays = 0;
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
};
struct Listener3D : Component, ICollisionHandler {
  int stays = 0;
  void OnCollisionStay(const Collision&) override { ++stays; }
};

void Report(benchmark::State& state, long allocs) {
  // seconds per body and step, printed with its unit ("1.7us")
  state.counters["time_per_body_step"] =
      benchmark::Counter(static_cast<double>(kBodies), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
  state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void BM_Physics2D_Step_200BodiesInContact(benchmark::State& state) {
  auto engine = std::make_unique<Engine>();
  // a 20 x 10 stack of boxes in a walled bin
  auto wall = [](Vector2 at, Vector2 size) {
    auto* g = GameObject::New("Wall");
    g->transform().SetPosition(at);
    g->AddComponent<BoxCollider2D>()->SetSize(size);
  };
  wall({0, -0.5f}, {24, 1});
  wall({-10.6f, 6}, {1, 14});
  wall({10.6f, 6}, {1, 14});
  for (int i = 0; i < kBodies; ++i) {
    auto* g = GameObject::New("Box");
    g->transform().SetPosition(Vector2{-9.5f + (i % 20) * 1.0f, 0.5f + (i / 20) * 1.0f});
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    g->AddComponent<BoxCollider2D>()->SetSize({0.98f, 0.98f});
    g->AddComponent<Listener2D>();
  }
  for (int i = 0; i < 200; ++i) engine->Step(0.02);  // settle
  long before = g_allocs.load();
  for (auto _ : state) engine->Step(0.02);
  Report(state, g_allocs.load() - before);
}
BENCHMARK(BM_Physics2D_Step_200BodiesInContact)->Unit(benchmark::kMicrosecond);

void BM_Physics3D_Step_200Bodies(benchmark::State& state) {
  auto engine = std::make_unique<Engine>();
  auto* floor = GameObject::New("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  for (int i = 0; i < kBodies; ++i) {
    auto* g = GameObject::New("Box");
    int layer = i / 100, cell = i % 100;
    g->transform().SetPosition({-5.f + (cell % 10) * 1.1f, 0.5f + layer * 1.0f, -5.f + (cell / 10) * 1.1f});
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetSleepThreshold(0);
    g->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    g->AddComponent<Listener3D>();
  }
  for (int i = 0; i < 200; ++i) engine->Step(0.02);
  long before = g_allocs.load();
  for (auto _ : state) engine->Step(0.02);
  Report(state, g_allocs.load() - before);
}
BENCHMARK(BM_Physics3D_Step_200Bodies)->Unit(benchmark::kMicrosecond);

// The same step with every body asleep: what a settled scene costs.
void BM_Physics2D_Step_200BodiesAsleep(benchmark::State& state) {
  auto engine = std::make_unique<Engine>();
  auto* floor = GameObject::New("Floor");
  floor->transform().SetPosition({0, -0.5f});
  floor->AddComponent<BoxCollider2D>()->SetSize({240, 1});
  for (int i = 0; i < kBodies; ++i) {
    auto* g = GameObject::New("Ball");
    g->transform().SetPosition(Vector2{-100.f + i * 1.0f, 0.5f});
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<CircleCollider2D>()->SetRadius(0.45f);
  }
  for (int i = 0; i < 200; ++i) engine->Step(0.02);
  long before = g_allocs.load();
  for (auto _ : state) engine->Step(0.02);
  Report(state, g_allocs.load() - before);
}
BENCHMARK(BM_Physics2D_Step_200BodiesAsleep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
