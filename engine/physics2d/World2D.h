#pragma once
// The 2D world service behind the components and Physics2D. Internal to the
// physics2d target; games use Physics2D.h.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/physics2d/Physics2D.h"
#include "engine/physics_shared/Contacts.h"
#include "engine/physics_shared/LayerMatrix.h"

namespace engine {

class PhysicsWorld2D final : public EngineService, public b2ContactFilter, public b2DestructionListener {
 public:
  PhysicsWorld2D();
  ~PhysicsWorld2D() override;
  static PhysicsWorld2D& Get();   // creates the service on first use
  static PhysicsWorld2D* Find();  // null when no world was needed yet

  int order() const override { return 50; }
  void AfterFixedStep() override;
  void OnSceneUnloading(const Scene&) override;
  void OnSceneLoaded(const Scene&) override;

  b2World& world() { return *world_; }
  Vector2 gravity() const { return gravity_; }
  void SetGravity(Vector2 g);
  bool queriesHitTriggers = true;
  // The nearest-hit query's buffer, kept so a ray cast every frame allocates nothing.
  std::vector<RaycastHit2D> nearestHits;
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const { return layers_.Collide(a, b); }

  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void BodyTypeChanged(Rigidbody2D* rb);
  void AttachCollider(Collider2D* c, bool fresh);
  void DetachCollider(Collider2D* c, bool final);
  void RebuildCollider(Collider2D* c);
  void AddJoint(HingeJoint2D* j);
  void RemoveJoint(HingeJoint2D* j);
  bool CreateJoint(HingeJoint2D* j);
  bool IsTouching(const Collider2D* a, const Collider2D* b) const;

  // queries
  bool HitsTriggers(QueryTriggers2D q) const { return physics::HitsTriggers(q, queriesHitTriggers); }
  bool Accepts(const b2Fixture* f, int layerMask, bool triggers) const;
  void Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, bool triggers,
               bool all, std::vector<RaycastHit2D>& out);
  void OverlapCircle(Vector2 center, float radius, int layerMask, bool triggers,
                     std::vector<Collider2D*>& out);
  void OverlapPoint(Vector2 point, int layerMask, bool triggers, std::vector<Collider2D*>& out);

  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2DestructionListener
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  static Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
  }

 private:
  // What the shared contact core needs to know of 2D colliders and receivers.
  struct ContactTypes {
    using Collider = Collider2D;
    using Body = Rigidbody2D;
    using Point = ContactPoint2D;
    using Vec = Vector2;
    using Collision = Collision2D;
    using CollisionHandler = ICollisionHandler2D;
    using TriggerHandler = ITriggerHandler2D;
    static constexpr int kMaxPoints = 2;
    static Collider2D::Runtime& State(Collider2D* c) { return c->rt_.v; }
    static Rigidbody2D::Runtime& State(Rigidbody2D* rb) { return rb->rt_.v; }
    static int Rank(const Collider2D* c);
    static Collision2D MakeCollision(physics::ContactKind kind, const physics::ContactPair<ContactTypes>& p,
                                     Collider2D* self, Collider2D* other, float sign);
    static constexpr physics::ContactCalls<ICollisionHandler2D, const Collision2D&> kCollisionCalls{
        &ICollisionHandler2D::OnCollisionEnter2D, &ICollisionHandler2D::OnCollisionStay2D,
        &ICollisionHandler2D::OnCollisionExit2D};
    static constexpr physics::ContactCalls<ITriggerHandler2D, Collider2D*> kTriggerCalls{
        &ITriggerHandler2D::OnTriggerEnter2D, &ITriggerHandler2D::OnTriggerStay2D,
        &ITriggerHandler2D::OnTriggerExit2D};
  };
  using Pair = physics::ContactPair<ContactTypes>;

  Rigidbody2D* BodyFor(const Collider2D* c) const;
  void BuildFixtures(Collider2D* c);
  bool PreStep(float dt);  // whether a body is awake
  void PostStep();
  void Gather(bool carry);
  static bool Rested(b2Body* b);
  void AddTouching(Collider2D* a, Collider2D* b, b2Contact* contact);
  void WakeAround(b2Body* body);
  Vector2 PointVelocity(const Collider2D* c, Vector2 worldPoint) const;

  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  Vector2 gravity_ = Physics2D::kDefaultGravity;
  physics::LayerMatrix layers_;
  uint32_t uidSeq_ = 0;

  std::vector<Rigidbody2D*> bodies_;
  std::vector<Rigidbody2D*> order_;  // bodies_ sorted parents first, for the write-back
  bool nested_ = false;  // some body sits under another object: order_ is needed
  std::vector<Collider2D*> underBody_;  // AddBody's list, kept between calls
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> statics_;
  std::vector<HingeJoint2D*> joints_;
  std::vector<HingeJoint2D*> pendingJoints_;

  physics::ContactTracker<ContactTypes> contacts_;
  bool rescan_ = true;  // contacts may have gone without either side waking: look at all of them
  std::vector<b2Fixture*> scratch_;
  std::vector<Collider2D*> moved_;  // RemoveBody's list, kept between calls
};

}  // namespace engine
