// The contact core both worlds share, driven directly: each step lists the
// touching pairs a world would report, and the log shows what was raised.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics_shared/Contacts.h"
#include "engine/physics_shared/LayerMatrix.h"
#include "engine/physics_shared/WorldState.h"

using namespace engine;
using engine::physics::ContactKind;

namespace {

// Declared ahead because hits and trigger handlers only point to a collider, whose full type needs
// FakeCache, which in turn needs both handler interfaces.
struct FakeCollider;
struct FakeHit {
  FakeCollider* other = nullptr;
  int count = 0;
  float impulse = 0;
};
struct IFakeCollision {
  virtual ~IFakeCollision() = default;
  virtual void Enter(const FakeHit&) {}
  virtual void Stay(const FakeHit&) {}
  virtual void Exit(const FakeHit&) {}
};
// Uses the same three names as IFakeCollision. The parameter type alone tells the overloads apart,
// which lets one class override both sets.
struct IFakeTrigger {
  virtual ~IFakeTrigger() = default;
  virtual void Enter(FakeCollider*) {}
  virtual void Stay(FakeCollider*) {}
  virtual void Exit(FakeCollider*) {}
};
using FakeCache = physics::HandlerCache<IFakeCollision, IFakeTrigger>;

struct FakeBody : Component {
  physics::BodyState<FakeCache> state;
  // 0 is dynamic and 1 kinematic. A collider with no body counts as 2, and of two sides the lower
  // rank hears first.
  int rank = 0;
};
struct FakeCollider : Component {
  physics::ColliderState<FakeBody, FakeCache> state;
};
struct FakePoint {
  float id = 0;
};

struct FakeTypes {
  using Collider = FakeCollider;
  using Body = FakeBody;
  using Point = FakePoint;
  using Vec = float;
  using Collision = FakeHit;
  using CollisionHandler = IFakeCollision;
  using TriggerHandler = IFakeTrigger;
  // Small on purpose: three reports of one point each already overflow it, so the capped count
  // shows up as 2.
  static constexpr int kMaxPoints = 2;
  static auto& State(FakeCollider* c) { return c->state; }
  static auto& State(FakeBody* b) { return b->state; }
  // A null body means static, so rank 2 is never stored on a body.
  static int Rank(const FakeCollider* c) { return c->state.body ? c->state.body->rank : 2; }
  static FakeHit MakeCollision(ContactKind kind, const physics::ContactPair<FakeTypes>& p, FakeCollider* self,
                               FakeCollider* other, float sign) {
    // An Exit reports zero points whatever the pair still holds. The sign turns the one stored
    // impulse into each receiver's view: 7 becomes 7 for one side and -7 for the other.
    return {other, kind == ContactKind::Exit ? 0 : p.count, p.impulse * sign};
  }
  // The order must stay Enter, Stay, Exit. The three pointers share one type, so swapping two
  // would still compile and raise the wrong callback.
  static constexpr physics::ContactCalls<IFakeCollision, const FakeHit&> kCollisionCalls{
      &IFakeCollision::Enter, &IFakeCollision::Stay, &IFakeCollision::Exit};
  static constexpr physics::ContactCalls<IFakeTrigger, FakeCollider*> kTriggerCalls{
      &IFakeTrigger::Enter, &IFakeTrigger::Stay, &IFakeTrigger::Exit};
};

// Receives both kinds of callback and writes them to a log shared by all listeners, so the order
// between objects can be checked as one list.
struct Listener : Component, IFakeCollision, IFakeTrigger {
  std::vector<std::string>* log = nullptr;
  std::string mark;  // tells two listeners on one object apart
  // Filled by collision callbacks only. Unlike the log it is not cleared by Step, so hits from
  // earlier steps stay in front.
  std::vector<FakeHit> hits;
  // Builds entries such as "Ball.Enter:Floor", receiver first, or "2:Cart.Stay:Road" when a mark
  // is set.
  void Note(const char* what, FakeCollider* other) {
    log->push_back(mark + gameObject()->name() + "." + what + ":" + other->gameObject()->name());
  }
  void Enter(const FakeHit& h) override { Note("Enter", h.other), hits.push_back(h); }
  void Stay(const FakeHit& h) override { Note("Stay", h.other), hits.push_back(h); }
  void Exit(const FakeHit& h) override { Note("Exit", h.other), hits.push_back(h); }
  void Enter(FakeCollider* o) override { Note("TriggerEnter", o); }
  void Stay(FakeCollider* o) override { Note("TriggerStay", o); }
  void Exit(FakeCollider* o) override { Note("TriggerExit", o); }
};

// One reported touch. x and y may come in either order, but the impulse is always the one on the
// pair's own a side.
struct Touch {
  FakeCollider* x;
  FakeCollider* y;
  bool trigger;
  int points = 0;
  float impulse = 0;
};

// Plays the part of a world: it hands out uids, reports touches and asks the tracker to raise the
// callbacks.
struct ContactTrackerTest : ::testing::Test {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  physics::ContactTracker<FakeTypes> tracker;
  std::vector<std::string> log;
  // Only counts up, so a lower uid means an older collider. Tests also draw from it to give a
  // collider a new life.
  uint32_t uids = 0;

  // A listening object with a collider enabled now (so later ones are
  // younger), on a body of its own unless static (rank 2).
  FakeCollider* Make(const std::string& name, int rank = 2, GameObject* parent = nullptr) {
    GameObject* g = GameObject::New(name, parent);
    g->AddComponent<Listener>()->log = &log;
    auto* c = g->AddComponent<FakeCollider>();
    c->state.live = true;
    c->state.uid = ++uids;
    // Rank 2 leaves the body null, which FakeTypes::Rank reads back as 2.
    if (rank < 2) {
      c->state.body = g->AddComponent<FakeBody>();
      c->state.body->rank = rank;
    }
    return c;
  }
  // Runs one full cycle in the order a tracker needs: Begin, a Touch per report, End, then
  // Dispatch. The log is cleared first, so the result holds this step's callbacks alone.
  std::vector<std::string> Step(const std::vector<Touch>& touches) {
    log.clear();
    tracker.Begin();
    for (const Touch& t : touches) {
      // The fields are assigned, not added to, yet repeated reports of a pair are expected to sum
      // up. Merging them is therefore the tracker's job.
      auto& p = tracker.Touch(t.x, t.y, t.trigger);
      p.count = t.points;
      p.impulse = t.impulse;  // on a
    }
    tracker.End();
    tracker.Dispatch();
    return log;
  }
};

// Uids run Floor 1, Ball 2, Zone 3, Pad 4. Floor with Ball comes before Ball with Zone although it
// is reported second, and Ball hears before the older Floor because rank goes before age.
TEST_F(ContactTrackerTest, ExitsThenEntersThenStaysOlderPairsAndMobileSidesFirst) {
  FakeCollider* floor = Make("Floor");   // static, oldest
  FakeCollider* ball = Make("Ball", 0);  // dynamic
  FakeCollider* zone = Make("Zone");     // static
  FakeCollider* pad = Make("Pad", 1);    // kinematic, youngest

  // reported in any order and either way round
  EXPECT_EQ(Step({{zone, ball, true}, {ball, floor, false, 1}}),
            (std::vector<std::string>{"Ball.Enter:Floor", "Floor.Enter:Ball", "Ball.TriggerEnter:Zone",
                                      "Zone.TriggerEnter:Ball"}));
  // Floor and Ball are now named the other way round and still count as the same contact, hence
  // Stay. The zone is no longer reported, so its Exit leads.
  EXPECT_EQ(Step({{floor, ball, false, 1}, {pad, ball, false, 1}}),
            (std::vector<std::string>{"Ball.TriggerExit:Zone", "Zone.TriggerExit:Ball", "Ball.Enter:Pad",
                                      "Pad.Enter:Ball", "Ball.Stay:Floor", "Floor.Stay:Ball"}));
  // kinematic before static; the older of two static colliders first
  EXPECT_EQ(Step({{floor, pad, false, 1}, {zone, floor, false, 1}}),
            (std::vector<std::string>{"Ball.Exit:Floor", "Floor.Exit:Ball", "Ball.Exit:Pad", "Pad.Exit:Ball",
                                      "Floor.Enter:Zone", "Zone.Enter:Floor", "Pad.Enter:Floor",
                                      "Floor.Enter:Pad"}));
  // The query takes its colliders in either order, and a pair that ended in the last step no
  // longer counts.
  EXPECT_TRUE(tracker.Touching(floor, pad));
  EXPECT_TRUE(tracker.Touching(pad, floor));
  EXPECT_FALSE(tracker.Touching(ball, floor));
}

TEST_F(ContactTrackerTest, SeveralShapesOfOnePairMakeOneContact) {
  FakeCollider* a = Make("A");
  FakeCollider* b = Make("B");
  // Three solid reports, one of them reversed, fold into one contact. The trigger report for the
  // same two colliders stays a contact of its own, so both Enter and TriggerEnter are raised.
  Step({{a, b, false, 1, 1.f}, {b, a, false, 1, 2.f}, {a, b, false, 1, 4.f}, {a, b, true}});
  EXPECT_EQ(log, (std::vector<std::string>{"A.Enter:B", "B.Enter:A", "A.TriggerEnter:B", "B.TriggerEnter:A"}));
  auto* la = a->gameObject()->GetComponent<Listener>();
  ASSERT_EQ(la->hits.size(), 1u);
  EXPECT_EQ(la->hits[0].count, 2);          // points capped at the most kept
  EXPECT_FLOAT_EQ(la->hits[0].impulse, 7);  // impulses add up, seen from a
  EXPECT_FLOAT_EQ(b->gameObject()->GetComponent<Listener>()->hits[0].impulse, -7);
  // An empty step ends both contacts, which appends the Exit to the hits kept from before.
  Step({});
  EXPECT_EQ(la->hits.back().count, 0);  // an Exit carries no points
}

TEST_F(ContactTrackerTest, CollidersThatLeaveEndTheirContactsSilently) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; they reach the
    // tracker and the uids through the fixture argument.
    void (*leave)(ContactTrackerTest&, FakeCollider* gone);
    // Checked straight after leaving, before another step could change the answer.
    bool stillTouching;
    std::vector<std::string> next;  // raised by the step after, with the pair still reported
  };
  const Case cases[] = {
      {"disabled or destroyed: the world forgets it",
       [](ContactTrackerTest& t, FakeCollider* c) {
         // The next step still reports the pair, but a collider that is not live gets no callbacks
         // and causes none.
         c->state.live = false;
         t.tracker.Forget(c);
       },
       false, {}},
      {"enabled again: a new life, a fresh Enter",
       [](ContactTrackerTest& t, FakeCollider* c) {
         // Forgetting drops the old contact, and the new uid marks a new life, so the same report
         // now gives Enter instead of Stay.
         t.tracker.Forget(c);
         c->state.uid = ++t.uids;
       },
       false, {"A.Enter:B", "B.Enter:A"}},
      {"its object inactive: it hears nothing, the other side still does",
       [](ContactTrackerTest&, FakeCollider* c) { c->gameObject()->SetActive(false); }, true, {"A.Stay:B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared first so that the old engine is gone before the new one is built; a single
    // assignment would have both alive for a moment.
    engine = nullptr;
    engine = std::make_unique<Engine>();
    tracker = {};
    FakeCollider* a = Make("A");
    FakeCollider* b = Make("B");
    Step({{a, b, false, 1}});
    c.leave(*this, b);
    EXPECT_EQ(tracker.Touching(a, b), c.stillTouching);
    EXPECT_EQ(Step({{a, b, false, 1}}), c.next);
  }
}

TEST_F(ContactTrackerTest, ABodyOnAnotherObjectHearsAfterItsCollider) {
  GameObject* cart = GameObject::New("Cart");
  cart->AddComponent<Listener>()->log = &log;
  auto* body = cart->AddComponent<FakeBody>();
  // The wheel gets no body of its own. Borrowing the cart's, whose rank is 0, makes it the mobile
  // side, so it hears before Road.
  FakeCollider* wheel = Make("Wheel", 2, cart);
  wheel->state.body = body;  // dynamic, through the cart's body
  FakeCollider* road = Make("Road");
  EXPECT_EQ(Step({{road, wheel, false, 1}}),
            (std::vector<std::string>{"Wheel.Enter:Road", "Cart.Enter:Road", "Road.Enter:Wheel"}));
  // a receiver switched off is skipped; one added since is found
  wheel->gameObject()->GetComponent<Listener>()->SetEnabled(false);
  // The cart was already a receiver in the step before, so this one is found only if the
  // remembered handlers are refreshed.
  Listener* second = cart->AddComponent<Listener>();
  second->log = &log;
  second->mark = "2:";
  EXPECT_EQ(Step({{road, wheel, false, 1}}),
            (std::vector<std::string>{"Cart.Stay:Road", "2:Cart.Stay:Road", "Road.Stay:Wheel"}));
  // one removed and another added in its place: as many components as before
  Destroy(cart->GetComponent<Listener>());
  // The cart had two listeners at the last dispatch and has two again at the next, so comparing
  // component counts alone would not notice the change.
  Listener* third = cart->AddComponent<Listener>();
  third->log = &log;
  third->mark = "3:";
  engine->Step(0.02);  // the removal takes effect
  EXPECT_EQ(Step({{road, wheel, false, 1}}),
            (std::vector<std::string>{"2:Cart.Stay:Road", "3:Cart.Stay:Road", "Road.Stay:Wheel"}));
}

// A receiver may take either side out of the world, or out and back in:
// what the old life had still to hear is dropped.
TEST_F(ContactTrackerTest, ACallbackThatRemovesTheOtherSide) {
  struct Breaker : Component, IFakeCollision {
    uint32_t* reenableWith = nullptr;  // null: the other side stays out
    void Enter(const FakeHit& h) override {
      // as the world does on its disable, and on a later enable
      h.other->state.live = reenableWith != nullptr;
      // The collider is live again but under another uid, so the Enter still due to its old life
      // must not reach it.
      if (reenableWith) h.other->state.uid = ++*reenableWith;
    }
  };
  for (bool reenable : {false, true}) {
    SCOPED_TRACE(reenable ? "disabled and enabled again" : "disabled");
    engine = nullptr;
    engine = std::make_unique<Engine>();
    tracker = {};
    FakeCollider* rock = Make("Rock");
    FakeCollider* glass = Make("Glass");
    // Rock is the older of two static colliders, so it hears first and the breaker acts before
    // Glass has had its turn. Glass's Enter is missing from the log in both cases.
    rock->gameObject()->AddComponent<Breaker>()->reenableWith = reenable ? &uids : nullptr;
    EXPECT_EQ(Step({{rock, glass, false, 1}}), (std::vector<std::string>{"Rock.Enter:Glass"}));
  }
}

TEST(LayerMatrixTest, IgnoresPairsBothWaysAndOnlyInRange) {
  physics::LayerMatrix m;
  // The return value tells whether the pair was accepted.
  EXPECT_TRUE(m.SetIgnored(8, 31, true));
  EXPECT_TRUE(m.SetIgnored(3, 3, true));
  struct Case {
    int a, b;
    bool ignored;
  };
  // Covers both orders, a layer against itself, and neighbours sharing one layer with an ignored
  // pair, which must stay unaffected.
  const Case cases[] = {{8, 31, true}, {31, 8, true}, {3, 3, true}, {8, 8, false}, {0, 31, false}, {8, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "," << c.b);
    EXPECT_EQ(m.Ignored(c.a, c.b), c.ignored);
    EXPECT_EQ(m.Collide(c.a, c.b), !c.ignored);
  }
  // out of range: refused, never ignored
  EXPECT_FALSE(m.SetIgnored(-1, 8, true));
  EXPECT_FALSE(m.SetIgnored(8, 32, true));
  EXPECT_FALSE(m.Ignored(8, 32));
  // 40 wraps to 8 modulo 32, and 8 with 31 is ignored, so a lookup without a range check could
  // wrongly answer true.
  EXPECT_FALSE(m.Ignored(8 + 32, 31));
  EXPECT_TRUE(m.Ignored(31, 8));
  // Clearing with the layers swapped lifts the pair in both directions.
  EXPECT_TRUE(m.SetIgnored(31, 8, false));
  EXPECT_FALSE(m.Ignored(8, 31));
}

}  // namespace
