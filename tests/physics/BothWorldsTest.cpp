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
  static GameObject* Block(const std::string& name, Vector3 at, Vector3 size) {
    auto* g = GameObject::New(name);
    g->transform().SetPosition(at);
    g->AddComponent<BoxCollider2D>()->SetSize({size.x, size.y});
    return g;
  }
  static void IgnoreLayerCollision(int a, int b) { Physics2D::IgnoreLayerCollision(a, b); }
  static bool GetIgnoreLayerCollision(int a, int b) { return Physics2D::GetIgnoreLayerCollision(a, b); }
};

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
};

template <class World>
struct BothWorldsTest : physics_test::PhysicsFixture<typename World::Recorder> {};

using Worlds = ::testing::Types<World2D, World3D>;
TYPED_TEST_SUITE(BothWorldsTest, Worlds);

TYPED_TEST(BothWorldsTest, DestroyingAnObjectInsideItsOwnEnterCallback) {
  using W = TypeParam;
  GameObject* ball = W::Ball("Ball", {0, 1.2f, 0});
  GameObject* zone = W::Block("Zone", {0, 0, 0}, {4, 1, 4});
  auto* br = this->Record(ball);
  br->onEnter = [](typename W::Recorder& r, const typename W::Collision&) { Destroy(r.gameObject()); };
  this->Record(zone);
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
    this->Reset();
    GameObject* ball = W::Ball("Ball", {0, 1.5f, 0});
    ball->layer = 8;
    GameObject* floor = W::Block("Floor", {0, 0, 0}, {4, 1, 4});
    floor->layer = 9;
    W::IgnoreLayerCollision(8, 10);
    if (c.ignoreFirst) W::IgnoreLayerCollision(8, 9);
    EXPECT_EQ(W::GetIgnoreLayerCollision(9, 8), c.ignoreFirst);
    this->Steps(40);
    if (c.switchLayerWhileResting) {
      floor->layer = 10;
      this->Steps(40);
    }
    EXPECT_EQ(ball->transform().position().y < 0, c.fallsThrough);
  }
}

}  // namespace
