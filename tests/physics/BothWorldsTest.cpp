// The tests that are the same on the 2D and the 3D world, typed on the world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics3D.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace {

// A ball that falls and a static block, in the world's own components.
struct World2D {
  using Recorder = physics_test::Recorder2D;
  using Collision = Collision2D;
  static GameObject* Ball(const std::string& name, Vector3 at) {
    auto* g = GameObject::New(name);
    g->transform().SetPosition(at);
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    return g;
  }
  // Having no rigidbody is what keeps the block still. The depth in size.z is dropped here, so the
  // tests can pass one size to both worlds.
  static GameObject* Block(const std::string& name, Vector3 at, Vector3 size) {
    auto* g = GameObject::New(name);
    g->transform().SetPosition(at);
    g->AddComponent<BoxCollider2D>()->SetSize({size.x, size.y});
    return g;
  }
  static void IgnoreLayerCollision(int a, int b) { Physics2D::IgnoreLayerCollision(a, b); }
  static bool GetIgnoreLayerCollision(int a, int b) { return Physics2D::GetIgnoreLayerCollision(a, b); }
  static bool Asleep(GameObject* g) { return g->GetComponent<Rigidbody2D>()->IsSleeping(); }
  static void Kick(GameObject* g, Vector3 v) { g->GetComponent<Rigidbody2D>()->SetVelocity({v.x, v.y}); }
};

// Must offer the same names and signatures as World2D, because the typed tests reach both through
// W. The alias for Collision needs the engine:: prefix, as it would otherwise name itself.
struct World3D {
  using Recorder = physics_test::Recorder3D;
  using Collision = engine::Collision;
  static GameObject* Ball(const std::string& name, Vector3 at) {
    auto* g = GameObject::New(name);
    g->transform().SetPosition(at);
    g->AddComponent<Rigidbody>();
    g->AddComponent<SphereCollider>()->SetRadius(0.5f);
    return g;
  }
  static GameObject* Block(const std::string& name, Vector3 at, Vector3 size) {
    auto* g = GameObject::New(name);
    g->transform().SetPosition(at);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
  }
  static void IgnoreLayerCollision(int a, int b) { Physics::IgnoreLayerCollision(a, b); }
  static bool GetIgnoreLayerCollision(int a, int b) { return Physics::GetIgnoreLayerCollision(a, b); }
  static bool Asleep(GameObject* g) { return g->GetComponent<Rigidbody>()->IsSleeping(); }
  static void Kick(GameObject* g, Vector3 v) { g->GetComponent<Rigidbody>()->SetVelocity(v); }
};

// The base class depends on the template parameter, so the tests must write this-> to reach
// fixture members such as Steps, Record and log.
template <class World>
struct BothWorldsTest : physics_test::PhysicsFixture<typename World::Recorder> {};

using Worlds = ::testing::Types<World2D, World3D>;
TYPED_TEST_SUITE(BothWorldsTest, Worlds);

TYPED_TEST(BothWorldsTest, DestroyingAnObjectInsideItsOwnEnterCallback) {
  using W = TypeParam;
  GameObject* ball = W::Ball("Ball", {0, 1.2f, 0});
  GameObject* zone = W::Block("Zone", {0, 0, 0}, {4, 1, 4});
  auto* br = this->Record(ball);
  // The ball asks for its own destruction while the contact is still being reported. The zone's
  // callback comes after it, so the ball must stay usable until both sides have been told.
  br->onEnter = [](typename W::Recorder& r, const typename W::Collision&) { Destroy(r.gameObject()); };
  this->Record(zone);
  // A Ref turns false once its object is gone, where the plain pointer would be left dangling.
  Ref<GameObject> ballRef(ball);
  this->Steps(30);
  // the zone still hears of the ball it touched in that step, then nothing more
  EXPECT_EQ(this->log, (std::vector<std::string>{"Ball.Enter:Zone", "Zone.Enter:Ball"}));
  EXPECT_FALSE(ballRef);
}

TYPED_TEST(BothWorldsTest, LayerMatrixExcludesPairs) {
  using W = TypeParam;
  struct Case {
    const char* what;
    bool ignoreFirst;  // ignore layers 8 and 9 before the fall
    bool switchLayerWhileResting;
    bool fallsThrough;
  };
  const Case cases[] = {
      {"pairs collide by default", false, false, false},
      {"an ignored pair passes through", true, false, true},
      {"a layer change at run time refilters a resting contact", false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Must also restore the layer matrix: the second case ignores 8 and 9, and the third expects
    // that pair to collide again.
    this->Reset();
    GameObject* ball = W::Ball("Ball", {0, 1.5f, 0});
    ball->layer = 8;
    GameObject* floor = W::Block("Floor", {0, 0, 0}, {4, 1, 4});
    floor->layer = 9;
    // Set in every case, but it matters only once the floor moves to layer 10.
    W::IgnoreLayerCollision(8, 10);
    if (c.ignoreFirst) W::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, so this also checks that the matrix is symmetric.
    EXPECT_EQ(W::GetIgnoreLayerCollision(9, 8), c.ignoreFirst);
    this->Steps(40);
    if (c.switchLayerWhileResting) {
      floor->layer = 10;
      this->Steps(40);
    }
    // A ball resting on the floor has its centre near y 1 (0.5 of half height plus 0.5 of radius).
    // Below 0 it must have gone through.
    EXPECT_EQ(ball->transform().position().y < 0, c.fallsThrough);
  }
}

// Pairs of resting bodies are not looked at again while they sleep: what they
// report must stay what it was, and change the step they wake.
TYPED_TEST(BothWorldsTest, RestingPairsStayUntilTheyWakeThenEndAndBeginOnce) {
  using W = TypeParam;
  // The floor's top is y 0.1 and the ball's radius 0.5, so it starts just touching and soon comes
  // to rest.
  GameObject* ball = W::Ball("Ball", {0, 0.6f, 0});
  GameObject* floor = W::Block("Floor", {0, 0, 0}, {8, 0.2f, 8});
  // Stops as soon as the ball sleeps; 500 steps is just the point at which to give up.
  for (int i = 0; i < 500 && !W::Asleep(ball); ++i) this->Steps(1);
  ASSERT_TRUE(W::Asleep(ball));

  // receivers added while everything sleeps hear the resting pair from the next step, as one Stay a step
  this->Record(ball);
  this->Record(floor);
  this->Steps(5);
  EXPECT_EQ(this->Count("Ball.Stay:Floor"), 5);
  EXPECT_EQ(this->Count("Floor.Stay:Ball"), 5);
  // Five Stays from each side and nothing else: a late receiver gets no Enter for a contact that
  // began before it was added.
  EXPECT_EQ(this->log.size(), 10u);
  EXPECT_TRUE(W::Asleep(ball));

  // kicked up: it leaves once, and lands once
  W::Kick(ball, {0, 6, 0});
  this->log.clear();
  this->Steps(120);
  // Exactly one of each, so the contact must not flicker on take-off or on landing within the 120
  // steps.
  EXPECT_EQ(this->Count("Ball.Exit:Floor"), 1);
  EXPECT_EQ(this->Count("Floor.Exit:Ball"), 1);
  EXPECT_EQ(this->Count("Ball.Enter:Floor"), 1);
  EXPECT_EQ(this->Count("Floor.Enter:Ball"), 1);
}

TYPED_TEST(BothWorldsTest, ABodyLandingOnASleeperWakesItWithoutEndingItsOtherPair) {
  using W = TypeParam;
  GameObject* floor = W::Block("Floor", {0, 0, 0}, {8, 0.2f, 8});
  GameObject* low = W::Ball("Low", {0, 0.6f, 0});
  this->Record(floor);
  this->Record(low);
  for (int i = 0; i < 500 && !W::Asleep(low); ++i) this->Steps(1);
  ASSERT_TRUE(W::Asleep(low));
  // Drops the entries from the first landing, so the counts below cover only what the second ball
  // causes.
  this->log.clear();
  GameObject* high = W::Ball("High", {0, 3, 0});
  this->Record(high);
  this->Steps(60);
  EXPECT_EQ(this->Count("Low.Enter:High"), 1);
  EXPECT_EQ(this->Count("High.Enter:Low"), 1);
  EXPECT_EQ(this->Count("Low.Exit:Floor"), 0);
  EXPECT_EQ(this->Count("Low.Enter:Floor"), 0);
  // One Stay in each of the 60 steps, so waking the low ball neither skips nor doubles a report
  // for the pair that was asleep.
  EXPECT_EQ(this->Count("Low.Stay:Floor"), 60);
}

TYPED_TEST(BothWorldsTest, IgnoringALayerPairEndsASleepingContact) {
  using W = TypeParam;
  GameObject* ball = W::Ball("Ball", {0, 0.6f, 0});
  ball->layer = 8;
  GameObject* floor = W::Block("Floor", {0, 0, 0}, {8, 0.2f, 8});
  floor->layer = 9;
  this->Record(ball);
  for (int i = 0; i < 500 && !W::Asleep(ball); ++i) this->Steps(1);
  ASSERT_TRUE(W::Asleep(ball));
  this->log.clear();
  // Changed while the ball sleeps and with nothing else moving, so the change of matrix alone must
  // end the contact: one Exit, and no Stay in the three steps after it.
  W::IgnoreLayerCollision(8, 9);
  this->Steps(3);
  EXPECT_EQ(this->Count("Ball.Exit:Floor"), 1);
  EXPECT_EQ(this->Count("Ball.Stay:Floor"), 0);
}

}  // namespace
