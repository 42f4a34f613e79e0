// Physics step cost: 200 dynamic 2D bodies resting on each other (every
// contact live, no sleeping) and 200 3D bodies doing the same, with a contact
// receiver on each body so dispatch is part of the figure; then the same
// counts with every body asleep and no receiver. Each world is paired with
// "Raw" runs that build the same bodies straight in Box2D and Bullet, so the
// engine's cost over the plain libraries reads as a ratio of two lines.
// Reports the time per body per step and the heap allocations per step once
// settled.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <memory>

#include <box2d/box2d.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <vector>

#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics3D.h"

// Every allocation of this program, counted at the C allocator (the physics
// libraries allocate through malloc, not operator new).
namespace {
// Total heap requests made by the whole process. The C allocator entry points below add to it,
// each benchmark reads it just before and just after its timed loop, and Report turns the
// difference into a per-step figure. It is atomic because any thread may allocate; relaxed order
// is enough since just the total matters and nothing is published through it.
std::atomic<long> g_allocs{0};
}
extern "C" {
// glibc's own allocator entry points. The replacements below forward to these, since calling
// malloc from inside malloc would recurse without end. free needs no replacement: the blocks still
// come from glibc's heap.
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
// Counts one per call, even when the block grows in place, so the figure is of requests and not of
// new blocks.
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
  // posix_memalign returns its error instead of setting errno; 12 is ENOMEM on Linux.
  return *out ? 0 : 12;
}
}

using namespace engine;

namespace {

constexpr int kBodies = 200;

// The handler does next to nothing, so what it adds to a step is the cost of finding and calling
// it for a touching body.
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
  // The floor's top is at y = 0 and the walls' inner faces are at x = -10.1 and 10.1. The outer
  // boxes reach 9.99, so the stack starts 0.11 clear of each wall and cannot spread far.
  wall({0, -0.5f}, {24, 1});
  wall({-10.6f, 6}, {1, 14});
  wall({10.6f, 6}, {1, 14});
  for (int i = 0; i < kBodies; ++i) {
    auto* g = GameObject::New("Box");
    // Column from the remainder, row from the quotient: box 45 is column 5, row 2, at (-4.5, 2.5).
    // Boxes of 0.98 on a pitch of 1 start 0.02 apart and close up vertically while settling.
    g->transform().SetPosition(Vector2{-9.5f + (i % 20) * 1.0f, 0.5f + (i / 20) * 1.0f});
    auto* rb = g->AddComponent<Rigidbody2D>();
    // Without this the settled stack could fall asleep and the loop would time an idle world.
    rb->SetSleepMode(RigidbodySleepMode2D::NeverSleep);
    g->AddComponent<BoxCollider2D>()->SetSize({0.98f, 0.98f});
    g->AddComponent<Listener2D>();
  }
  for (int i = 0; i < 200; ++i) engine->Step(0.02);  // settle
  // Read after settling, so building the scene and growing the buffers stay out of the per-step
  // figure.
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
    // Two layers of 10 x 10: box 137 is layer 1, cell 37, at (2.7, 1.5, -1.7). The pitch of 1.1
    // leaves 0.1 between neighbours, so contacts are with the floor or the other layer, not
    // sideways.
    int layer = i / 100, cell = i % 100;
    g->transform().SetPosition({-5.f + (cell % 10) * 1.1f, 0.5f + layer * 1.0f, -5.f + (cell / 10) * 1.1f});
    auto* rb = g->AddComponent<Rigidbody>();
    // A threshold of zero is meant to keep the boxes awake, as the sleep speed of 0 does in the
    // raw run.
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
  std::vector<Rigidbody2D*> bodies;
  auto* floor = GameObject::New("Floor");
  floor->transform().SetPosition({0, -0.5f});
  floor->AddComponent<BoxCollider2D>()->SetSize({240, 1});
  for (int i = 0; i < kBodies; ++i) {
    auto* g = GameObject::New("Ball");
    // Balls 0.9 wide on a pitch of 1 never start in touch, so each can come to rest on its own.
    // They span x = -100 to 99, inside a floor reaching 120 either way.
    g->transform().SetPosition(Vector2{-100.f + i * 1.0f, 0.5f});
    bodies.push_back(g->AddComponent<Rigidbody2D>());
    g->AddComponent<CircleCollider2D>()->SetRadius(0.45f);
  }
  for (int i = 0; i < 200; ++i) engine->Step(0.02);
  // Counted before the timed loop: a result other than 0 means the figures include bodies still
  // being simulated.
  int awake = 0;
  for (Rigidbody2D* rb : bodies) awake += rb->IsAwake();
  state.counters["awake"] = awake;
  long before = g_allocs.load();
  for (auto _ : state) engine->Step(0.02);
  Report(state, g_allocs.load() - before);
}
BENCHMARK(BM_Physics2D_Step_200BodiesAsleep)->Unit(benchmark::kMicrosecond);

void BM_Physics3D_Step_200BodiesAsleep(benchmark::State& state) {
  auto engine = std::make_unique<Engine>();
  std::vector<Rigidbody*> bodies;
  auto* floor = GameObject::New("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  for (int i = 0; i < kBodies; ++i) {
    auto* g = GameObject::New("Box");
    g->transform().SetPosition({-14.f + (i % 20) * 1.5f, 0.5f, -7.f + (i / 20) * 1.5f});
    bodies.push_back(g->AddComponent<Rigidbody>());
    g->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  }
  for (int i = 0; i < 200; ++i) engine->Step(0.02);
  int awake = 0;
  for (Rigidbody* rb : bodies) awake += !rb->IsSleeping();
  state.counters["awake"] = awake;
  long before = g_allocs.load();
  for (auto _ : state) engine->Step(0.02);
  Report(state, g_allocs.load() - before);
}
BENCHMARK(BM_Physics3D_Step_200BodiesAsleep)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- raw baselines
// The same bodies, shapes, materials and step settings as the engine's worlds
// give them, with nothing around the library's own step.

b2Body* RawBox2D(b2World& w, b2BodyType type, b2Vec2 at, const b2Shape& shape, bool allowSleep) {
  // The world owns the body it returns. CreateFixture clones the shape, so callers may pass a
  // temporary or reuse one shape for many bodies.
  b2BodyDef def;
  def.type = type;
  def.position = at;
  def.allowSleep = allowSleep;
  b2Body* b = w.CreateBody(&def);
  b2FixtureDef f;
  f.shape = &shape;
  f.density = 1;
  f.friction = 0.4f;
  b->CreateFixture(&f);
  return b;
}

b2PolygonShape Box2DBox(float w, float h) {
  b2PolygonShape s;
  // SetAsBox takes half extents: a 24 x 1 floor becomes 12 and 0.5.
  s.SetAsBox(w * 0.5f, h * 0.5f);
  return s;
}

// Settles and measures over the same 200 steps of 0.02 s as the engine runs, with 8 velocity and 3
// position iterations per step.
void RunRaw2D(benchmark::State& state, b2World& w) {
  for (int i = 0; i < 200; ++i) w.Step(0.02f, 8, 3);
  long before = g_allocs.load();
  for (auto _ : state) w.Step(0.02f, 8, 3);
  Report(state, g_allocs.load() - before);
}

void BM_Raw2D_Step_200BodiesInContact(benchmark::State& state) {
  b2World w({0, -9.81f});
  RawBox2D(w, b2_staticBody, {0, -0.5f}, Box2DBox(24, 1), true);
  RawBox2D(w, b2_staticBody, {-10.6f, 6}, Box2DBox(1, 14), true);
  RawBox2D(w, b2_staticBody, {10.6f, 6}, Box2DBox(1, 14), true);
  // Same grid as the engine's stack; the last argument, false, stands in for NeverSleep.
  for (int i = 0; i < kBodies; ++i)
    RawBox2D(w, b2_dynamicBody, {-9.5f + (i % 20) * 1.0f, 0.5f + (i / 20) * 1.0f}, Box2DBox(0.98f, 0.98f), false);
  RunRaw2D(state, w);
}
BENCHMARK(BM_Raw2D_Step_200BodiesInContact)->Unit(benchmark::kMicrosecond);

void BM_Raw2D_Step_200BodiesAsleep(benchmark::State& state) {
  b2World w({0, -9.81f});
  RawBox2D(w, b2_staticBody, {0, -0.5f}, Box2DBox(240, 1), true);
  b2CircleShape ball;
  ball.m_radius = 0.45f;
  for (int i = 0; i < kBodies; ++i) RawBox2D(w, b2_dynamicBody, {-100.f + i * 1.0f, 0.5f}, ball, true);
  RunRaw2D(state, w);
}
BENCHMARK(BM_Raw2D_Step_200BodiesAsleep)->Unit(benchmark::kMicrosecond);

// The engine gives every body a compound of its colliders; so does the baseline.
struct RawBullet {
  // Declaration order matters: the dispatcher points at config, and the world points at all four
  // members before it, so they must be built earlier and destroyed later.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  RawBullet() {
    world.setGravity({0, -9.81f, 0});
    // Bullet then refreshes bounding boxes for active objects only; otherwise the asleep run would
    // pay for every body on each step.
    world.setForceUpdateAllAabbs(false);
  }
  ~RawBullet() {
    // Bullet does not own the objects, and the vectors die before the world does, so the world
    // must let go of them first.
    for (auto& o : objects) world.removeCollisionObject(o.get());
  }
  btBoxShape* Box(btVector3 size) {
    btVector3 half = size * 0.5f;
    auto* s = new btBoxShape(half);
    // Keeps the collision margin below the box's half thickness: a 1-unit box gets 0.04, while one
    // 0.1 thick would get 0.025.
    s->setMargin(std::min(0.04f, half[half.minAxis()] * 0.5f));
    shapes.emplace_back(s);
    return s;
  }
  void Static(btVector3 at, btVector3 size) {
    auto* o = new btCollisionObject();
    o->setCollisionShape(Box(size));
    // Placed before being added, because adding takes the bounding box from the current transform
    // and a sleeping object's box is not refreshed afterwards.
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setFriction(0.6f);
    objects.emplace_back(o);
    world.addCollisionObject(o);
    // as the engine leaves its static colliders: no pair of two resting objects is looked at
    o->forceActivationState(ISLAND_SLEEPING);
  }
  void Dynamic(btVector3 at, btVector3 size, float sleepSpeed) {
    auto* c = new btCompoundShape(true, 1);
    c->addChildShape(btTransform::getIdentity(), Box(size));
    shapes.emplace_back(c);
    btVector3 inertia;
    // Needs the child already in the compound, as the inertia comes from the compound's extents.
    c->calculateLocalInertia(1, inertia);
    // No motion state is given, so the start position is set directly on the body before it joins
    // the world.
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, c, inertia);
    auto* b = new btRigidBody(info);
    b->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), at));
    b->setFriction(0.6f);
    b->setSleepingThresholds(sleepSpeed, sleepSpeed);
    objects.emplace_back(b);
    world.addRigidBody(b);
  }
  void Run(benchmark::State& state) {
    // With 0 substeps Bullet advances once by exactly 0.02 s; a positive count would cut the time
    // into fixed 1/60 s steps.
    for (int i = 0; i < 200; ++i) world.stepSimulation(0.02f, 0);
    int awake = 0;
    for (auto& o : objects) awake += o->isActive() && !o->isStaticObject();
    state.counters["awake"] = awake;
    long before = g_allocs.load();
    for (auto _ : state) world.stepSimulation(0.02f, 0);
    Report(state, g_allocs.load() - before);
  }
};

void BM_Raw3D_Step_200Bodies(benchmark::State& state) {
  auto w = std::make_unique<RawBullet>();
  w->Static({0, -0.5f, 0}, {40, 1, 40});
  for (int i = 0; i < kBodies; ++i) {
    int layer = i / 100, cell = i % 100;
    w->Dynamic({-5.f + (cell % 10) * 1.1f, 0.5f + layer * 1.0f, -5.f + (cell / 10) * 1.1f}, {1, 1, 1}, 0);
  }
  w->Run(state);
}
BENCHMARK(BM_Raw3D_Step_200Bodies)->Unit(benchmark::kMicrosecond);

void BM_Raw3D_Step_200BodiesAsleep(benchmark::State& state) {
  auto w = std::make_unique<RawBullet>();
  w->Static({0, -0.5f, 0}, {40, 1, 40});
  // The sleep speed is sqrt(2 * 0.005) = 0.1, the speed at which kinetic energy per unit of mass,
  // v * v / 2, equals 0.005.
  for (int i = 0; i < kBodies; ++i)
    w->Dynamic({-14.f + (i % 20) * 1.5f, 0.5f, -7.f + (i / 20) * 1.5f}, {1, 1, 1}, std::sqrt(2.f * 0.005f));
  w->Run(state);
}
BENCHMARK(BM_Raw3D_Step_200BodiesAsleep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
