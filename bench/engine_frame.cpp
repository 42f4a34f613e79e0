// Frame cost of the engine core: update dispatch against a plain virtual-call
// baseline, pending timers and sleeping tasks, a realistic screen, building and
// destroying, child lookup, start-up, and heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/Engine.h"

#include "bench/AllocCounter.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

// Allocations per frame over 1,000 steady frames, as a counter.
void CountAllocations(benchmark::State& state, Engine& e) {
  uint64_t before = g_allocs;
  for (int i = 0; i < 1000; ++i) e.Step(kDt);
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs - before) / 1000.0;
}

struct Spinner : Component {
  uint64_t n = 0;
  void Update() override { ++n; }
};

struct Idle : Component {};

// A task owner whose methods the benchmarks start.
struct Sleeper : Component {
  Sleeper() { Register(); }
  Sleeper(const Sleeper& o) : Component(o) { Register(); }
  void Register() {
    RegisterMethod("Tick", [this] { ++ticks; });
    // longer than the small-string buffer, as many real method names are
    RegisterMethod("UpdateCountdownTimer", [this] { ++ticks; });
  }
  uint64_t ticks = 0;
  Task SleepFor(double s) { co_await WaitForSeconds(s); }
  Task EveryFrame(uint64_t* n) {
    for (;;) {
      co_await NextFrame();
      ++*n;
    }
  }
  Task EveryTimer(uint64_t* n) {
    for (;;) {
      co_await WaitForSeconds(0);
      ++*n;
    }
  }
};

// ---------------------------------------------------------------- update dispatch

struct Base {
  virtual ~Base() = default;
  virtual void Update() = 0;
};
struct Derived final : Base {
  uint64_t n = 0;
  void Update() override { ++n; }
};

// 10,000 active objects each with one updating component; in the same run the
// same number of virtual calls over a contiguous array, and their ratio. Two
// more loops place the cost: the same virtual call made directly on the
// engine's components (their memory, without the frame loop), and on objects
// of the old component size allocated one by one between object-sized blocks.
struct Scattered final : Base {
  char pad[112];  // what a Component used to take
  uint64_t n = 0;
  void Update() override { ++n; }
};

void BM_UpdateDispatch10k(benchmark::State& state) {
  constexpr int kN = 10000;
  Engine e;
  std::vector<Component*> comps;
  for (int i = 0; i < kN; ++i) comps.push_back(GameObject::New("o" + std::to_string(i))->AddComponent<Spinner>());
  e.Step(kDt);

  std::vector<Derived> raw(kN);
  std::vector<Base*> ptrs;
  for (auto& d : raw) ptrs.push_back(&d);
  std::vector<std::unique_ptr<Scattered>> scattered;
  std::vector<std::unique_ptr<char[]>> between;
  std::vector<Base*> scatteredPtrs;
  for (int i = 0; i < kN; ++i) {
    scattered.push_back(std::make_unique<Scattered>());
    between.push_back(std::make_unique<char[]>(sizeof(GameObject)));
    scatteredPtrs.push_back(scattered.back().get());
  }
  // const: the read-write DoNotOptimize of this benchmark library can drop the value
  Base** const arr = ptrs.data();
  Base** const sarr = scatteredPtrs.data();
  Component** const carr = comps.data();
  benchmark::DoNotOptimize(arr);
  benchmark::DoNotOptimize(sarr);
  benchmark::DoNotOptimize(carr);

  using Clock = std::chrono::steady_clock;
  auto ns = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::nano>(b - a).count(); };
  double engineNs = 0, rawNs = 0, directNs = 0, scatteredNs = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    e.Step(kDt);
    auto t1 = Clock::now();
    for (int i = 0; i < kN; ++i) arr[i]->Update();
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    for (int i = 0; i < kN; ++i) carr[i]->Update();
    benchmark::ClobberMemory();
    auto t3 = Clock::now();
    for (int i = 0; i < kN; ++i) sarr[i]->Update();
    benchmark::ClobberMemory();
    auto t4 = Clock::now();
    engineNs += ns(t0, t1);
    rawNs += ns(t1, t2);
    directNs += ns(t2, t3);
    scatteredNs += ns(t3, t4);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  double calls = static_cast<double>(state.iterations()) * kN;
  state.counters["ns_per_update"] = engineNs / calls;
  state.counters["ns_per_virtual_call"] = rawNs / calls;
  state.counters["ratio_to_virtual"] = rawNs > 0 ? engineNs / rawNs : 0;
  state.counters["ns_direct_on_components"] = directNs / calls;
  state.counters["ns_scattered_virtual"] = scatteredNs / calls;
  CountAllocations(state, e);
}
BENCHMARK(BM_UpdateDispatch10k)->UseManualTime()->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- timers and tasks

// 10,000 pending delayed calls and 10,000 tasks sleeping on timers, none due:
// a frame should not visit any of them.
void BM_PendingTimersAndSleepingTasks(benchmark::State& state) {
  constexpr int kN = 10000;
  Engine e;
  auto* s = GameObject::New("sleepers")->AddComponent<Sleeper>();
  for (int i = 0; i < kN; ++i) {
    s->Invoke("Tick", 1e6f);
    s->StartTask(s->SleepFor(1e6));
  }
  e.Step(kDt);
  for (auto _ : state) e.Step(kDt);
  state.counters["pending_timers"] = static_cast<double>(e.pendingTimerCount());
  CountAllocations(state, e);
}
BENCHMARK(BM_PendingTimersAndSleepingTasks)->Unit(benchmark::kNanosecond);

// 10,000 tasks resumed every frame, through the next-frame list or a due timer.
void BM_TaskResume10k(benchmark::State& state) {
  constexpr int kN = 10000;
  const bool viaTimer = state.range(0) != 0;
  Engine e;
  auto* s = GameObject::New("tasks")->AddComponent<Sleeper>();
  uint64_t resumes = 0;
  for (int i = 0; i < kN; ++i) s->StartTask(viaTimer ? s->EveryTimer(&resumes) : s->EveryFrame(&resumes));
  e.Step(kDt);
  for (auto _ : state) e.Step(kDt);
  state.counters["time_per_resume"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kN,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  CountAllocations(state, e);
  benchmark::DoNotOptimize(resumes);
}
BENCHMARK(BM_TaskResume10k)->ArgName("via_timer")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Delayed calls that fire: 1,000 InvokeRepeating calls due once every frame,
// under a short and a long method name.
void BM_RepeatingInvokesFiring1k(benchmark::State& state) {
  constexpr int kN = 1000;
  Engine e;
  auto* s = GameObject::New("ticker")->AddComponent<Sleeper>();
  const char* method = state.range(0) ? "UpdateCountdownTimer" : "Tick";
  for (int i = 0; i < kN; ++i) s->InvokeRepeating(method, 0, static_cast<float>(kDt));
  e.Step(kDt);
  uint64_t before = s->ticks;
  for (auto _ : state) e.Step(kDt);
  state.counters["calls_per_frame"] =
      static_cast<double>(s->ticks - before) / static_cast<double>(state.iterations());
  CountAllocations(state, e);
}
BENCHMARK(BM_RepeatingInvokesFiring1k)->ArgName("long_name")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- realistic screen

// 3,000 objects in 30 panels of 99 rows, 6,000 components of which 300 update,
// 100 tasks sleeping and 50 delayed calls pending.
void BuildScreen(Scene&) {
  int updating = 0;
  for (int p = 0; p < 30; ++p) {
    GameObject* panel = GameObject::New("Panel" + std::to_string(p));
    panel->AddComponent<Idle>();
    panel->AddComponent<Idle>();
    for (int r = 0; r < 99; ++r) {
      GameObject* row = GameObject::New("Row" + std::to_string(r), panel);
      if (updating < 300 && r % 10 == 0) {
        row->AddComponent<Spinner>();
        ++updating;
      } else {
        row->AddComponent<Idle>();
      }
      row->AddComponent<Sleeper>();
    }
  }
}

// Tasks start on awake objects only, so the sleepers and timers begin in Start.
struct ScreenStarter : Component {
  void Start() override {
    int sleeping = 0, timers = 0;
    for (auto& root : gameObject()->scene()->roots()) {
      for (auto& row : root->transform().children()) {
        auto* s = row->GetComponent<Sleeper>();
        if (!s) continue;
        if (sleeping < 100) { s->StartTask(s->SleepFor(1e6)); ++sleeping; }
        else if (timers < 50) { s->Invoke("Tick", 1e6f); ++timers; }
        else return;
      }
    }
  }
};

void RegisterScreen(Engine& e) {
  e.RegisterScene("Screen", [](Scene& s) {
    BuildScreen(s);
    GameObject::New("Starter")->AddComponent<ScreenStarter>();
  });
  e.RegisterScene("Empty", [](Scene&) {});
}

void BM_RealisticScreenFrame(benchmark::State& state) {
  Engine e;
  RegisterScreen(e);
  e.LoadSceneNow("Screen");
  e.Step(kDt);
  e.Step(kDt);
  for (auto _ : state) e.Step(kDt);
  state.counters["live_tasks"] = static_cast<double>(e.liveTaskCount());
  state.counters["pending_timers"] = static_cast<double>(e.pendingTimerCount());
  CountAllocations(state, e);
}
BENCHMARK(BM_RealisticScreenFrame)->Unit(benchmark::kMicrosecond);

// Building the screen (load, first frame) and tearing it down (next load).
void BM_BuildAndDestroyScreen(benchmark::State& state) {
  Engine e;
  RegisterScreen(e);
  for (auto _ : state) {
    e.LoadSceneNow("Screen");
    e.Step(kDt);
    e.LoadSceneNow("Empty");
  }
}
BENCHMARK(BM_BuildAndDestroyScreen)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- destroying a subtree

// A subtree of n objects, ten children per node, each with a component.
GameObject* BuildTree(int n) {
  GameObject* root = GameObject::New("root");
  root->AddComponent<Idle>();
  std::vector<GameObject*> frontier{root};
  int made = 1;
  for (size_t at = 0; made < n; ++at) {
    for (int k = 0; k < 10 && made < n; ++k, ++made) {
      GameObject* g = GameObject::New("n", frontier[at]);
      if (made % 10 == 0) g->AddComponent<Spinner>();
      else g->AddComponent<Idle>();
      frontier.push_back(g);
    }
  }
  return root;
}

void BM_DestroySubtree(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Engine e;
  for (auto _ : state) {
    state.PauseTiming();
    GameObject* root = BuildTree(n);
    e.Step(kDt);  // the updating ones join the phase lists
    state.ResumeTiming();
    Destroy(root);
    e.Step(0);
  }
  state.counters["time_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * n,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DestroySubtree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- lookup

void BM_FindChildAmong100(benchmark::State& state) {
  Engine e;
  GameObject* parent = GameObject::New("Content");
  for (int i = 0; i < 100; ++i) GameObject::New("Row" + std::to_string(i), parent);
  const std::string_view name = state.range(0) == 0 ? "Row50" : "Row99";
  parent->transform().Find(name);  // settles the index once
  uint64_t before = g_allocs;
  for (auto _ : state) {
    Transform* t = parent->transform().Find(name);
    benchmark::DoNotOptimize(t);
  }
  state.counters["allocs_per_lookup"] =
      static_cast<double>(g_allocs - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindChildAmong100)->ArgName("last")->Arg(0)->Arg(1);

// Renaming one object among 10,000 siblings, then a lookup in its parent and
// in a second parent of 10,000: a rename may touch its own entry only.
void BM_RenameAmong10k(benchmark::State& state) {
  Engine e;
  GameObject* parent = GameObject::New("Content");
  GameObject* other = GameObject::New("Other");
  for (int i = 0; i < 10000; ++i) {
    GameObject::New("Row" + std::to_string(i), parent);
    GameObject::New("Row" + std::to_string(i), other);
  }
  GameObject* row = parent->FindChild("Row5000");
  const std::string names[2] = {"Renamed row A", "Renamed row B"};
  int flip = 0;
  for (auto _ : state) {
    row->SetName(names[flip ^= 1]);
    benchmark::DoNotOptimize(parent->transform().Find("Row9999"));
    benchmark::DoNotOptimize(other->transform().Find("Row9999"));
  }
}
BENCHMARK(BM_RenameAmong10k)->Unit(benchmark::kMicrosecond);

// Clearing a list of 10,000 rows, each destroyed in turn from the front, as a
// screen empties its list before filling it again.
void BM_ClearRows10k(benchmark::State& state) {
  Engine e;
  GameObject* content = GameObject::New("Content");
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 10000; ++i) GameObject::New("Row", content)->AddComponent<Idle>();
    e.Step(kDt);
    state.ResumeTiming();
    while (content->transform().childCount() > 0) {
      for (int i = 0; i < content->transform().childCount(); ++i)
        Destroy(content->transform().GetChild(i)->gameObject());
      e.Step(0);
    }
  }
}
BENCHMARK(BM_ClearRows10k)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- memory

// Base memory of an object with its transform: its own size, and the heap it
// takes as a leaf under a parent (its block plus its share of the parent's
// child list and name index), for short names that need no heap of their own.
void BM_GameObjectBaseMemory(benchmark::State& state) {
  constexpr int kN = 1000;
  double heapPerObject = 0;
  for (auto _ : state) {
    Engine e;
    GameObject* parent = GameObject::New("Content");
    GameObject::New("first", parent);  // the parent's one-off index
    uint64_t before = g_bytes;
    for (int i = 0; i < kN; ++i) GameObject::New("Row", parent);
    heapPerObject = static_cast<double>(g_bytes - before) / kN;
  }
  state.counters["sizeof_GameObject"] = sizeof(GameObject);
  state.counters["sizeof_Component"] = sizeof(Component);
  state.counters["heap_bytes_per_object"] = heapPerObject;
}
BENCHMARK(BM_GameObjectBaseMemory)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- start-up

// A fresh engine, its scenes registered, the start-up screen built and the
// first frame stepped.
void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto e = std::make_unique<Engine>();
    RegisterScreen(*e);
    e->LoadSceneNow("Screen");
    e->Step(kDt);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
