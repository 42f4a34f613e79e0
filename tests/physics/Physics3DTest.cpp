/*
 * Puts the 3D world through scenes much like the 2D ones and adds what only it offers: compound
 * bodies, triangle meshes and boxes without depth. Objects are built and given recorders first,
 * then stepped, and the checks read callbacks from the shared log and contact details from the
 * recorder. Steps are 0.02 s long, and the expected travel is worked out from that. Some results
 * differ from 2D on purpose, such as a kinematic body that does not move by its velocity.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics3d/Physics3D.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace {

using Recorder3 = physics_test::Recorder3D;

struct Physics3DTest : physics_test::PhysicsFixture<Recorder3> {
  // Makes a dynamic sphere one unit across; switching gravity off leaves it where it is put until
  // a test moves it.
  GameObject* Ball(const std::string& name, Vector3 at, bool gravity = true) {
    auto* g = GameObject::New(name);
    g->transform().SetPosition(at);
    g->AddComponent<Rigidbody>()->SetUseGravity(gravity);
    g->AddComponent<SphereCollider>()->SetRadius(0.5f);
    return g;
  }
  // The position is set after the parent is given and is a world position, so a child's
  // coordinates can be read like any other's.
  GameObject* Block(const std::string& name, Vector3 at, Vector3 size, bool trigger = false,
                    GameObject* parent = nullptr) {
    auto* g = GameObject::New(name, parent);
    g->transform().SetPosition(at);
    auto* c = g->AddComponent<BoxCollider>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return g;
  }
};

// The ball falls 1 unit, from an underside at 1.5 to a floor top at 0.5, and must come to rest
// with its centre at 1.0.
TEST_F(Physics3DTest, BallOnFloorRaisesOneEnterThenStays) {
  GameObject* ball = Ball("Ball", {0, 2, 0});
  GameObject* floor = Block("Floor", {0, 0, 0}, {10, 1, 10});
  Recorder3* br = Record(ball);
  Record(floor);
  Steps(100);

  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "Ball.Enter:Floor");
  EXPECT_EQ(log[1], "Floor.Enter:Ball");
  EXPECT_EQ(Count("Ball.Enter:Floor"), 1);
  EXPECT_EQ(Count("Ball.Exit:Floor"), 0);
  // After the two Enters only Stay may follow, so a contact that broke and began again would fail
  // here.
  for (size_t i = 2; i < log.size(); ++i) EXPECT_NE(log[i].find(".Stay:"), std::string::npos) << log[i];
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);

  const Collision& hit = br->enters.at(0);
  EXPECT_EQ(hit.gameObject(), floor);
  EXPECT_EQ(hit.rigidbody, nullptr);
  // The receiver's own collider is called thisCollider here, whereas the contact point's
  // otherCollider is the floor's.
  EXPECT_EQ(hit.thisCollider, ball->GetComponent<Collider>());
  // Guards the access to contact 0 in the lines that follow.
  ASSERT_GE(hit.contactCount, 1);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.f, 1e-3f);
  EXPECT_EQ(hit.GetContact(0).otherCollider, floor->GetComponent<Collider>());
  EXPECT_GT(hit.relativeVelocity.y, 3.8f);  // about sqrt(2 g) after a 1 m drop
  EXPECT_LT(hit.relativeVelocity.y, 4.8f);
}

TEST_F(Physics3DTest, NormalPointsFromTheOtherColliderTowardsTheReceiver) {
  struct Case {
    const char* what;
    Vector3 start, velocity, expect;  // expected normal as the block receives it
  };
  const Case cases[] = {
      {"hit from below", {0, -2, 0}, {0, 6, 0}, {0, 1, 0}},
      {"hit from above", {0, 2, 0}, {0, -6, 0}, {0, -1, 0}},
      {"hit from the side", {-2, 0, 0}, {6, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    GameObject* block = Block("Block", {0, 0, 0}, {1, 1, 1});
    // No gravity, so the ball keeps to its axis and the expected normal has a single component.
    GameObject* ball = Ball("Ball", c.start, false);
    ball->GetComponent<Rigidbody>()->SetVelocity(c.velocity);
    Recorder3* rec = Record(block);
    Steps(30);
    ASSERT_FALSE(rec->enters.empty());
    Vector3 n = rec->enters[0].GetContact(0).normal;
    EXPECT_NEAR(n.x, c.expect.x, 1e-3f);
    EXPECT_NEAR(n.y, c.expect.y, 1e-3f);
    EXPECT_NEAR(n.z, c.expect.z, 1e-3f);
  }
}

TEST_F(Physics3DTest, TriggersFireForCollidersMovedByTheirTransform) {
  // a body-less trigger moved by position onto a resting (asleep) body
  GameObject* ball = Ball("Ball", {0, 0, 0}, false);
  GameObject* zone = Block("Zone", {5, 0, 0}, {1, 1, 1}, true);
  Record(ball);
  Record(zone);
  // 150 steps are 3 s without motion; the next line makes sure the ball really went to sleep, as
  // the case depends on it.
  Steps(150);
  EXPECT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
  zone->transform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_EQ(Count("Ball.TriggerEnter:Zone"), 1);
  EXPECT_EQ(Count("Zone.TriggerEnter:Ball"), 1);
  // Moving away by transform must end the contact too, not just begin it.
  zone->transform().SetPosition({5, 0, 0});
  Steps(2);
  EXPECT_EQ(Count("Ball.TriggerExit:Zone"), 1);

  // a kinematic platform carrying a trigger child moves by MovePosition over a static marker
  Reset();
  GameObject* platform = Block("Platform", {-3, 0, 0}, {1, 0.2f, 1});
  auto* prb = platform->AddComponent<Rigidbody>();
  prb->SetIsKinematic(true);
  // Sits 0.5 above the platform, level with the marker, so the trigger passes through the marker
  // while the platform itself slides underneath.
  GameObject* target = Block("Target", {-3, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, true, platform);
  GameObject* marker = Block("Marker", {0, 0.5f, 0}, {0.2f, 0.2f, 0.2f});
  Record(marker);
  Record(target);
  for (int i = 0; i < 40; ++i) {
    // Each call covers one step, so the target is taken afresh from the current position. Forty
    // moves of 0.1 bring the platform from -3 to 1, past the marker at 0.
    prb->MovePosition(prb->position() + Vector3{0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(platform->transform().position().x, 1, 1e-3f);
  EXPECT_NEAR(target->transform().position().x, 1, 1e-3f);
  EXPECT_EQ(Count("Target.TriggerEnter:Marker"), 1);
  EXPECT_EQ(Count("Marker.TriggerEnter:Target"), 1);
  // The trigger ends up 1 unit beyond the marker, so the contact must have both begun and ended on
  // the way.
  EXPECT_EQ(Count("Marker.TriggerExit:Target"), 1);
}

// The cart has a body but no collider, and its two boxes are children without bodies. Contacts
// must name the box that was hit and still lead to the cart's body.
TEST_F(Physics3DTest, ContactsNameTheChildColliderOfACompoundBody) {
  GameObject* cart = GameObject::New("Cart");
  auto* rb = cart->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  Block("Left", {-2, 0, 0}, {1, 1, 1}, false, cart);
  Block("Right", {2, 0, 0}, {1, 1, 1}, false, cart);
  // Directly above the right box, whose top is at 0.5, so the ball should settle at 1.0.
  GameObject* ball = Ball("Ball", {2, 3, 0});
  Recorder3* rec = Record(ball);
  Steps(60);
  ASSERT_FALSE(rec->enters.empty());
  EXPECT_EQ(rec->enters[0].collider->name(), "Right");
  EXPECT_EQ(rec->enters[0].rigidbody, rb);
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);
  EXPECT_EQ(cart->FindChild("Right")->GetComponent<Collider>()->attachedRigidbody(), rb);
}

TEST_F(Physics3DTest, AStaticMeshPieceBreaksOffAsAFallingTrigger) {
  // a concave mesh (two triangles of a quad) holds the ball exactly...
  GameObject* piece = GameObject::New("Piece");
  auto* mesh = piece->AddComponent<MeshCollider>();
  // A square of 4 by 4 units at y = 0. Both triangles list their corners in the order that makes
  // their normals point up, towards the ball.
  mesh->SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 2, 1, 0, 3, 2});
  GameObject* ball = Ball("Ball", {0, 1, 0});
  Record(ball);
  Steps(60);
  // The surface has no thickness, so the ball's centre rests exactly one radius above it.
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
  EXPECT_EQ(Count("Ball.Enter:Piece"), 1);

  // ...until it turns into a trigger, gets a body and is pushed once
  mesh->SetIsTrigger(true);
  // The body arrives after the collider, which has to leave the static world and attach to it.
  auto* rb = piece->AddComponent<Rigidbody>();
  rb->AddForce({500, 0, 0});
  Steps(2);
  EXPECT_EQ(Count("Ball.Exit:Piece"), 1);
  EXPECT_EQ(Count("Ball.TriggerEnter:Piece"), 1);
  EXPECT_EQ(mesh->attachedRigidbody(), rb);
  float vx = rb->velocity().x;
  // With a mass of 1, 500 * 0.02 gives a speed of 10; an impulse of the same size would give 500.
  EXPECT_NEAR(vx, 500 * 0.02f, 0.5f);  // one step of force, not an impulse
  Steps(10);
  // The speed is the same ten steps later, so the force was used once and then cleared.
  EXPECT_NEAR(rb->velocity().x, vx, 0.1f);
  EXPECT_LT(piece->transform().position().y, -0.1f);
  // The ball had settled at 0.5, so a height below 0.3 shows that the trigger no longer carries
  // it.
  EXPECT_LT(ball->transform().position().y, 0.3f);
}

// The first surfaces along the ray are Zone at 1.0, Near at 2.5 and Far at 5.5, Far being a sphere
// of radius 0.5 this time.
TEST_F(Physics3DTest, RaycastHonoursMaskDistanceAndTriggers) {
  GameObject* near = Block("Near", {3, 0, 0}, {1, 1, 1});
  near->layer = 8;
  GameObject* zone = Block("Zone", {1.5f, 0, 0}, {1, 1, 1}, true);
  zone->layer = 9;
  GameObject* far = Ball("Far", {6, 0, 0}, false);
  far->layer = 10;
  GameObject* self = Ball("Self", {0, 0, 0}, false);  // the ray starts inside it
  // Shares Near's layer, so the mask alone cannot explain why it is left out of the results.
  self->layer = 8;
  struct Case {
    const char* what;
    int mask;
    float distance;
    QueryTriggerInteraction triggers;
    const char* expect;
    float expectDistance;
  };
  const Case cases[] = {
      {"nearest solid, ignoring the collider it starts in", Physics::DefaultRaycastLayers, Mathf::Infinity, QueryTriggerInteraction::Ignore, "Near", 2.5f},
      {"triggers included", Physics::DefaultRaycastLayers, Mathf::Infinity, QueryTriggerInteraction::Collide, "Zone", 1.0f},
      {"mask skips the near layer", 1 << 10, Mathf::Infinity, QueryTriggerInteraction::Collide, "Far", 5.5f},
      {"too short to reach", 1 << 10, 5.0f, QueryTriggerInteraction::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared inside the loop so that no case can pass on values left by the one before.
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, c.distance, c.mask, c.triggers);
    if (!c.expect) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.collider->name(), c.expect);
    EXPECT_NEAR(hit.distance, c.expectDistance, 1e-2f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);
  }
  // Three and not four: the sphere around the ray's start is left out here too.
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, Mathf::Infinity, Physics::AllLayers,
                                QueryTriggerInteraction::Collide).size(), 3u);
  // overlap queries and bounds
  auto around = Physics::OverlapSphere({3, 0, 0}, 0.6f);
  // The query sphere reaches down to x = 2.4 and Zone ends at 2.0, so only Near is found.
  ASSERT_EQ(around.size(), 1u);
  EXPECT_EQ(around[0]->name(), "Near");
  EXPECT_EQ(Physics::OverlapPoint({1.5f, 0, 0}, Physics::AllLayers, QueryTriggerInteraction::Ignore).size(), 0u);
  EXPECT_EQ(Physics::OverlapPoint({1.5f, 0, 0}, Physics::AllLayers, QueryTriggerInteraction::Collide).size(), 1u);
  EXPECT_NEAR(near->GetComponent<Collider>()->bounds().size().y, 1, 1e-4f);
}

TEST_F(Physics3DTest, BodyTypeSwitchesAndTimeScale) {
  GameObject* g = Ball("Cube", {0, 0, 0});
  auto* rb = g->GetComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  rb->SetVelocity({3, 0, 0});
  Steps(10);
  // The velocity of 3 is kept but not acted on, so the position must be exactly unchanged.
  EXPECT_EQ(g->transform().position(), Vector3(0, 0, 0));  // kinematic: moved only by code

  rb->SetIsKinematic(false);
  EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);  // the switch keeps the velocity
  Steps(10);
  // The 0.6 units come from the ten steps after the switch alone, as the body had not moved
  // before.
  EXPECT_NEAR(g->transform().position().x, 0.6f, 1e-2f);
  EXPECT_LT(rb->velocity().y, -1.5f);

  Vector3 before = g->transform().position();
  Time::SetTimeScale(0);
  Steps(20);
  EXPECT_EQ(g->transform().position(), before);
  Time::SetTimeScale(1);
  Steps(1);
  EXPECT_NE(g->transform().position(), before);
}

TEST_F(Physics3DTest, GravityResetsOnSceneLoad) {
  struct SetsGravity : Component {
    // Start is used here, so unlike a setting made in Awake this one is read only after a step has
    // run.
    void Start() override { Physics::SetGravity({0, -50, 0}); }
  };
  engine->RegisterScene("JumpJump", [](Scene&) { GameObject::New("Cube")->AddComponent<SetsGravity>(); });
  engine->RegisterScene("LoginScene", [](Scene&) {});
  engine->LoadSceneNow("JumpJump");
  Steps(1);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -50, 0));
  // The second scene sets no gravity, so a value of -50 left over from the first would show.
  engine->LoadScene("LoginScene");
  Steps(1);
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));  // the default
}

TEST_F(Physics3DTest, PlaneBodiesThinWallsAndCarriedChildren) {
  // a ball kept in z = 0 is stopped by a bar of zero depth
  GameObject* ball = Ball("Head", {0, 0, 0}, false);
  auto* rb = ball->GetComponent<Rigidbody>();
  // Freezing z must cancel the z speed of 3 given below, or the ball would drift past the bar,
  // which has no depth to catch it.
  rb->SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation);
  Block("Bar", {0.3f, 5, 0}, {6, 0.2f, 0});
  Recorder3* rec = Record(ball);
  rb->SetVelocity({0, 5, 3});
  // Unstopped, the ball would travel 10 units. The bar's lower edge is at 4.9, so its centre can
  // get no higher than about 4.4.
  Steps(100);
  EXPECT_NEAR(ball->transform().position().z, 0, 1e-5f);
  EXPECT_LT(ball->transform().position().y, 4.6f);  // the bar held
  EXPECT_EQ(Count("Head.Enter:Bar"), 1);
  EXPECT_FALSE(rec->enters.empty());

  // a moving parent carries its child's body, velocity kept
  GameObject* platform = GameObject::New("Platform");
  // Placed at x = 20, well away from the ball and the bar, so nothing can disturb it.
  GameObject* rider = Ball("Rider", {20, 0, 0}, false);
  rider->transform().SetParent(&platform->transform());
  auto* rrb = rider->GetComponent<Rigidbody>();
  rrb->SetVelocity({0, 1, 0});
  Steps(1);
  platform->transform().SetPosition({5, 0, 0});
  Steps(1);
  // The rider keeps its offset from the parent: 20 + 5 = 25.
  EXPECT_NEAR(rrb->position().x, 25, 1e-3f);
  EXPECT_NEAR(rrb->velocity().y, 1, 1e-3f);
}

}  // namespace
