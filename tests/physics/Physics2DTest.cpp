/*
 * Runs small 2D scenes through the whole engine and checks what game code would see: callbacks,
 * positions, velocities and query results. A test builds balls and blocks, attaches recorders to
 * those whose callbacks matter, advances a number of fixed steps, then reads the shared log or the
 * stored collisions. Recorders have to be in place before the steps that raise the callbacks. One
 * step covers 0.02 s, which the expected distances rely on: ten steps at 3 units a second make
 * 0.6.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerEvents.h"
#include "engine/media/Camera.h"
#include "engine/physics2d/Physics2D.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace {

using Recorder = physics_test::Recorder2D;

// The helpers are public so that lambdas in case tables can build objects through a fixture
// reference.
struct Physics2DTest : physics_test::PhysicsFixture<Recorder> {
  // Makes a dynamic ball one unit across. A gravity scale of 0 leaves it floating, for tests that
  // steer it by velocity alone.
  GameObject* Ball(const std::string& name, Vector2 at, float gravityScale = 1) {
    auto* g = GameObject::New(name);
    g->transform().SetPosition(at);
    g->AddComponent<Rigidbody2D>()->SetGravityScale(gravityScale);
    g->AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    return g;
  }
  // Has no body and is therefore static; tests that need it to move by velocity add a Rigidbody2D
  // themselves.
  GameObject* Block(const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
    auto* g = GameObject::New(name);
    g->transform().SetPosition(at);
    auto* c = g->AddComponent<BoxCollider2D>();
    c->SetSize(size);
    c->SetIsTrigger(trigger);
    return g;
  }
};

// The ball's underside starts at 1.5 and the floor's top is at 0.5, a drop of 1 unit. That takes
// about 0.45 s of the 2 s run, leaving plenty of steps for Stay.
TEST_F(Physics2DTest, BallOnFloorRaisesOneEnterThenStays) {
  GameObject* ball = Ball("Ball", {0, 2});
  GameObject* floor = Block("Floor", {0, 0}, {10, 1});
  Recorder* br = Record(ball);
  Record(floor);
  Steps(100);

  // Stops the test here if too little was logged, as the lines below index into the log.
  ASSERT_GE(log.size(), 4u);
  // the dynamic ball hears first, then the floor; Stay only from the next step on
  EXPECT_EQ(log[0], "Ball.Enter:Floor");
  EXPECT_EQ(log[1], "Floor.Enter:Ball");
  EXPECT_EQ(Count("Ball.Enter:Floor"), 1);
  EXPECT_EQ(Count("Floor.Enter:Ball"), 1);
  EXPECT_EQ(Count("Ball.Exit:Floor"), 0);
  // With the two Enters at the front, every later entry must be a Stay, which rules out a bounce
  // that ends and restarts the contact.
  for (size_t i = 2; i < log.size(); ++i) EXPECT_NE(log[i].find(".Stay:"), std::string::npos) << log[i];
  EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.03f);

  const Collision2D& hit = br->enters.at(0);
  // gameObject and rigidbody describe the other side, so the body is null for the static floor,
  // while otherCollider is the receiver's own.
  EXPECT_EQ(hit.gameObject(), floor);
  EXPECT_EQ(hit.tag(), "Untagged");
  EXPECT_EQ(hit.otherCollider, ball->GetComponent<Collider2D>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_GE(hit.contactCount, 1);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.f, 1e-4f);  // from the floor towards the ball
  // The contact lies on the floor's top face, half of its height of 1 above the centre.
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.05f);
  // the floor's velocity minus the ball's, as the ball arrived after a 1 m drop (sqrt(2 g))
  EXPECT_GT(hit.relativeVelocity.y, 3.8f);
  // The exact value would be about 4.43; the margin allows for speed that grows in whole steps.
  EXPECT_LT(hit.relativeVelocity.y, 4.8f);
}

// Shoots a ball at a block from four sides and compares the normal each of the two receives.
TEST_F(Physics2DTest, NormalPointsFromTheOtherColliderTowardsTheReceiver) {
  struct Case {
    const char* what;
    Vector2 start, velocity, expect;  // expected normal as the block receives it
  };
  const Case cases[] = {
      {"hit from below", {0, -2}, {0, 6}, {0, 1}},
      {"hit from above", {0, 2}, {0, -6}, {0, -1}},
      {"hit from the left side", {-2, 0}, {6, 0}, {1, 0}},
      {"hit from the right side", {2, 0}, {-6, 0}, {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    GameObject* block = Block("Block", {0, 0}, {1, 1});
    // Without gravity the ball flies straight, so the normal stays on one axis.
    GameObject* ball = Ball("Ball", c.start, 0);
    ball->GetComponent<Rigidbody2D>()->SetVelocity(c.velocity);
    Recorder* blockRec = Record(block);
    Recorder* ballRec = Record(ball);
    // The gap is 2 - 0.5 - 0.5 = 1 unit and 30 steps at speed 6 allow 3.6, so the hit falls well
    // inside the run.
    Steps(30);
    ASSERT_FALSE(blockRec->enters.empty());
    Vector2 n = blockRec->enters[0].GetContact(0).normal;
    EXPECT_NEAR(n.x, c.expect.x, 1e-4f);
    EXPECT_NEAR(n.y, c.expect.y, 1e-4f);
    ASSERT_FALSE(ballRec->enters.empty());
    // Both sides describe the same contact, so the ball must get the opposite normal.
    EXPECT_NEAR(ballRec->enters[0].GetContact(0).normal.x, -c.expect.x, 1e-4f);
    EXPECT_NEAR(ballRec->enters[0].GetContact(0).normal.y, -c.expect.y, 1e-4f);
  }
}

TEST_F(Physics2DTest, TriggersFireForCollidersMovedByTheirTransform) {
  struct Case {
    // Also selects the target below: a text containing "kinematic" gets a static block, any other
    // a ball. Keep that in mind when rewording it.
    const char* what;
    std::function<GameObject*(Physics2DTest&)> mover;  // returns the object that moves onto the ball
    std::function<void(GameObject*)> move;
    // The jump by position needs only a couple of steps. The moving zone has to close a gap of 2
    // units at speed 10, which takes 10 of its 20.
    int steps;
  };
  const Case cases[] = {
      {"a body-less trigger moved by position onto a resting body",
       [](Physics2DTest& t) { return t.Block("Zone", {5, 0}, {1, 1}, true); },
       [](GameObject* g) { g->transform().SetPosition({0, 0, 0}); }, 2},
      {"a kinematic trigger moved by velocity into a body-less collider",
       [](Physics2DTest& t) {
         GameObject* g = t.Block("Zone", {3, 0}, {1, 1}, true);
         auto* rb = g->AddComponent<Rigidbody2D>();
         // The zone needs a body to move by velocity, and a kinematic one is not pushed by
         // anything on its way.
         rb->SetBodyType(RigidbodyType2D::Kinematic);
         return g;
       },
       [](GameObject* g) { g->GetComponent<Rigidbody2D>()->SetVelocity({-10, 0}); }, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    // the target: a sleeping body in the first case, a plain static block in the second
    GameObject* target = std::string(c.what).find("kinematic") != std::string::npos
                             ? Block("Ball", {0, 0}, {1, 1})
                             : Ball("Ball", {0, 0}, 0);
    Record(target);
    GameObject* zone = c.mover(*this);
    Record(zone);
    Steps(60);  // long enough for the body to fall asleep
    // Nothing may touch before the move, or the counts below would prove nothing about it.
    EXPECT_TRUE(log.empty());
    c.move(zone);
    Steps(c.steps);
    EXPECT_EQ(Count("Ball.TriggerEnter:Zone"), 1);
    EXPECT_EQ(Count("Zone.TriggerEnter:Ball"), 1);
  }
}

// Each box is 1 unit wide, so its near face is half a unit before its centre: Zone at 1.0, Near at
// 2.5 and Far at 5.5 along the ray.
TEST_F(Physics2DTest, RaycastHonoursMaskDistanceAndTriggers) {
  GameObject* near = Block("Near", {3, 0}, {1, 1});
  near->layer = 8;
  GameObject* zone = Block("Zone", {1.5f, 0}, {1, 1}, true);
  zone->layer = 9;
  GameObject* far = Block("Far", {6, 0}, {1, 1});
  far->layer = 10;
  struct Case {
    const char* what;
    // Bit n selects layer n, so 1 << 10 leaves only Far.
    int mask;
    float distance;
    QueryTriggers2D triggers;
    const char* expect;  // null: no hit
    float expectDistance;
  };
  const Case cases[] = {
      {"nearest solid in the default mask", Physics2D::DefaultRaycastLayers, Mathf::Infinity, QueryTriggers2D::Ignore, "Near", 2.5f},
      {"triggers included", Physics2D::DefaultRaycastLayers, Mathf::Infinity, QueryTriggers2D::Collide, "Zone", 1.0f},
      {"triggers follow the global default (on)", Physics2D::DefaultRaycastLayers, Mathf::Infinity, QueryTriggers2D::UseGlobal, "Zone", 1.0f},
      {"mask skips the near layer", 1 << 10, Mathf::Infinity, QueryTriggers2D::Collide, "Far", 5.5f},
      {"too short to reach", 1 << 10, 5.0f, QueryTriggers2D::Collide, nullptr, 0},
      {"empty mask", 0, Mathf::Infinity, QueryTriggers2D::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, c.distance, c.mask, c.triggers);
    if (!c.expect) {
      EXPECT_FALSE(hit);
      // A miss has no collider to read, so the checks below are skipped.
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->name(), c.expect);
    EXPECT_NEAR(hit.distance, c.expectDistance, 1e-3f);
    // The ray starts at the origin and runs along x, which makes the hit's x equal to its
    // distance.
    EXPECT_NEAR(hit.point.x, c.expectDistance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
  }
  auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, Mathf::Infinity, Physics2D::AllLayers, QueryTriggers2D::Collide);
  // Needed before indexing. The hits come nearest first: Zone, Near, Far.
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->name(), "Zone");
  EXPECT_EQ(all[2].collider->name(), "Far");
}

TEST_F(Physics2DTest, OverlapQueriesAndPicking) {
  // an L-shaped outline: the notch at the top right is outside
  GameObject* ell = GameObject::New("Ell");
  // The shape is concave, so (1.5, 1.5) is inside its bounding box and still outside the collider.
  ell->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
  GameObject* front = Block("Front", {0.5f, 0.5f}, {0.5f, 0.5f}, true);
  // Depth makes no difference to the overlap queries, which find both objects, but it decides
  // which one picking returns.
  front->transform().localPosition.z = -1;
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0.5f}), ell->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f}, Physics2D::DefaultRaycastLayers, QueryTriggers2D::Ignore),
            ell->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.5f, 0.5f}, 0.1f).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapCircle({3, 3}, 0.5f), nullptr);
  // Front is a trigger and lies over the outline at this point; picking accepts triggers and takes
  // the one with the lower z.
  EXPECT_EQ(physics2d::PickAt({0.5f, 0.5f}), front);  // nearest the camera
  EXPECT_EQ(physics2d::PickAt({5, 5}), nullptr);
  Bounds b = ell->GetComponent<Collider2D>()->bounds();
  EXPECT_NEAR(b.min().x, 0, 1e-4f);
  EXPECT_NEAR(b.max().y, 2, 1e-4f);
}

TEST_F(Physics2DTest, PointerEventsReachTwoDimensionalObjects) {
  // Counts presses only, which is enough to tell whether the pointer reached the object.
  struct Bat : Component, IPointerDownHandler {
    int downs = 0;
    void OnPointerDown(PointerEventData&) override { ++downs; }
  };
  GameObject* camera = GameObject::New("Main Camera");
  camera->tag = "MainCamera";
  camera->transform().SetPosition({0, 0, -10});
  Camera* cam = camera->AddComponent<Camera>();
  GameObject* bat = Block("Bat", {2, 1}, {1, 1});
  Bat* handler = bat->AddComponent<Bat>();
  // Pointer input is given in screen coordinates, so the world points go through the camera first.
  Vector3 onBat = cam->WorldToScreenPoint({2, 1, 0});
  Vector3 offBat = cam->WorldToScreenPoint({-2, 1, 0});
  InputService::Get().PushMouse({offBat.x, offBat.y}, 0, true);
  // The release ends the first click, so the press on the bat later is a new one.
  InputService::Get().PushMouse({offBat.x, offBat.y}, 0, false);
  Steps(2);
  EXPECT_EQ(handler->downs, 0);
  InputService::Get().PushMouse({onBat.x, onBat.y}, 0, true);
  Steps(2);
  EXPECT_EQ(handler->downs, 1);
}

TEST_F(Physics2DTest, BodyTypeSwitchesAndTimeScale) {
  GameObject* g = Ball("Bird", {0, 0});
  auto* rb = g->GetComponent<Rigidbody2D>();
  // In 2D a kinematic body still moves by its velocity, just without gravity.
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  rb->SetVelocity({3, 0});
  Steps(10);
  EXPECT_NEAR(g->transform().position().y, 0, 1e-5f);  // kinematic: no gravity
  EXPECT_NEAR(g->transform().position().x, 0.6f, 1e-3f);

  rb->SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_NEAR(rb->velocity().x, 3, 1e-5f);  // the switch keeps the velocity
  Steps(10);
  EXPECT_NEAR(rb->velocity().x, 3, 1e-3f);
  // Ten steps of gravity add about 9.81 * 0.2 = 1.96 downwards.
  EXPECT_LT(rb->velocity().y, -1.5f);

  Vector3 before = g->transform().position();
  // The engine keeps stepping while scaled time stands still, so the position must be exactly
  // equal, not just near.
  Time::SetTimeScale(0);
  Steps(20);
  EXPECT_EQ(g->transform().position(), before);
  Time::SetTimeScale(1);
  Steps(1);
  EXPECT_NE(g->transform().position(), before);
}

TEST_F(Physics2DTest, GravityResetsOnSceneLoad) {
  struct SetsGravity : Component {
    // Awake is early enough for the check right after LoadSceneNow, with no step in between. The
    // reset must therefore come before the new scene's objects wake.
    void Awake() override { Physics2D::SetGravity({0, -50}); }
  };
  engine->RegisterScene("Jump", [](Scene&) { GameObject::New("Cube")->AddComponent<SetsGravity>(); });
  engine->RegisterScene("Lobby", [](Scene&) {});
  engine->LoadSceneNow("Jump");
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -50));  // the scene's own setting holds
  // This load is not immediate, so a step is run before the result is read.
  engine->LoadScene("Lobby");
  Steps(1);
  EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));  // the default
}

TEST_F(Physics2DTest, TransformSyncAndConstraints) {
  // a moving parent carries its child's body, velocity kept
  GameObject* platform = GameObject::New("Platform");
  GameObject* rider = Ball("Rider", {0, 0}, 0);
  rider->transform().SetParent(&platform->transform());
  auto* rb = rider->GetComponent<Rigidbody2D>();
  rb->SetVelocity({0, 1});
  Steps(1);
  // The move is made on the parent only. The rider's body must follow to x = 5 without the jump
  // showing up as velocity.
  platform->transform().SetPosition({5, 0, 0});
  Steps(1);
  EXPECT_NEAR(rb->position().x, 5, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, 1, 1e-4f);

  // frozen axes stay put whatever pushes them
  GameObject* slider = Ball("Slider", {10, 0}, 1);
  auto* srb = slider->GetComponent<Rigidbody2D>();
  srb->SetConstraints(RigidbodyConstraints2D::FreezePositionY | RigidbodyConstraints2D::FreezeRotation);
  srb->SetVelocity({2, 0});
  // Gives the rotation freeze something to hold against, as gravity does for the frozen y axis.
  // The free x axis still covers 2 * 0.2 = 0.4.
  srb->SetAngularVelocity(90);
  Steps(10);
  EXPECT_NEAR(slider->transform().position().y, 0, 1e-5f);
  EXPECT_NEAR(slider->transform().position().x, 10.4f, 1e-3f);
  EXPECT_NEAR(srb->rotation(), 0, 1e-4f);

  // a kinematic MovePosition lands exactly on its target
  GameObject* k = Ball("Mover", {-10, 0}, 0);
  auto* krb = k->GetComponent<Rigidbody2D>();
  krb->SetBodyType(RigidbodyType2D::Kinematic);
  krb->MovePosition({-9, 1});
  Steps(1);
  EXPECT_NEAR(k->transform().position().x, -9, 1e-5f);
  EXPECT_NEAR(k->transform().position().y, 1, 1e-5f);
  // The move lasts one step and leaves no velocity behind, so the body would not drift on.
  EXPECT_NEAR(krb->velocity().magnitude(), 0, 1e-5f);
}

// Follows one ball and floor through three changes, clearing the log between them so that each
// count covers its own part.
TEST_F(Physics2DTest, ColliderSwitchesAtRunTime) {
  GameObject* ball = Ball("Ball", {0, 1.5f});
  GameObject* floor = Block("Floor", {0, 0}, {4, 0});  // zero thickness: a minimal one instead
  Record(ball);
  Steps(40);
  EXPECT_GT(ball->transform().position().y, 0.4f);  // resting on the wall
  EXPECT_EQ(Count("Ball.Enter:Floor"), 1);

  // deactivating the floor raises nothing; bringing it back is a fresh contact
  ball->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  // Stops the ball in mid-air so that it is still at the same height when the floor comes back.
  ball->GetComponent<Rigidbody2D>()->SetVelocity({});
  log.clear();
  floor->SetActive(false);
  Steps(2);
  EXPECT_TRUE(log.empty());
  floor->SetActive(true);
  ball->GetComponent<Rigidbody2D>()->SetGravityScale(1);
  Steps(5);
  EXPECT_EQ(Count("Ball.Enter:Floor"), 1);

  // a floor that turns into a trigger lets the ball through: collision exit, trigger enter
  log.clear();
  // Changing the kind of contact ends one and begins another, so both callbacks are expected for
  // the same pair.
  floor->GetComponent<Collider2D>()->SetIsTrigger(true);
  Steps(2);
  EXPECT_EQ(Count("Ball.Exit:Floor"), 1);
  EXPECT_EQ(Count("Ball.TriggerEnter:Floor"), 1);
  Steps(40);
  EXPECT_LT(ball->transform().position().y, -1);
}

// The bat is 2 units long with its centre at x = 1, so the anchor at -1 puts the pivot at the
// world origin.
TEST_F(Physics2DTest, HingeWithLimitsAndMotor) {
  GameObject* bat = GameObject::New("Bat");
  bat->transform().SetPosition({1, 0, 0});
  auto* rb = bat->AddComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  bat->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
  auto* hinge = bat->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-1, 0});  // pinned to the world at its left end
  hinge->SetUseLimits(true);
  hinge->SetLimits({-30, 45});
  hinge->SetUseMotor(true);
  // The sign of the speed picks the limit that is reached: 180 turns the bat up to 45, and -180
  // later brings it down to -30.
  hinge->SetMotor({180, 1000});
  Steps(50);
  EXPECT_NEAR(hinge->jointAngle(), 45, 1.5f);
  EXPECT_NEAR(rb->rotation(), 45, 1.5f);
  Vector3 p = bat->transform().position();  // the pivot did not move
  // The centre stays 1 unit from the pivot, so its x must equal the cosine of the angle; any
  // difference means the pivot has slipped.
  EXPECT_NEAR(p.x - std::cos(rb->rotation() * Mathf::Deg2Rad), 0, 0.02f);

  hinge->SetMotor({-180, 1000});
  Steps(50);
  EXPECT_NEAR(hinge->jointAngle(), -30, 1.5f);
}

TEST_F(Physics2DTest, InstantiateGivesTheCopyItsOwnBody) {
  GameObject* tmpl = Ball("Ball", {0, 0}, 0);
  // Set on the live component before copying, to see that the copy takes over the changed value.
  tmpl->GetComponent<Rigidbody2D>()->SetMass(3);
  GameObject* copy = Instantiate(tmpl, Vector3{4, 0, 0}, Quaternion::identity());
  auto* crb = copy->GetComponent<Rigidbody2D>();
  Steps(1);
  crb->SetVelocity({1, 0});
  Steps(5);
  EXPECT_NEAR(copy->transform().position().x, 4.1f, 1e-3f);
  // Only the copy was given a velocity, so a template that moved would mean the two share a body.
  EXPECT_NEAR(tmpl->transform().position().x, 0, 1e-5f);
  EXPECT_FLOAT_EQ(crb->mass(), 3);
  // The copied collider must belong to the copied body, not to the template's.
  EXPECT_EQ(copy->GetComponent<Collider2D>()->attachedRigidbody(), crb);
}

}  // namespace
