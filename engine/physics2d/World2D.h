#pragma once
// The 2D world service behind the components and Physics2D. Internal to the
// physics2d target; games use Physics2D.h.
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/physics2d/Physics2D.h"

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
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const { return !((ignore_[a & 31] >> (b & 31)) & 1u); }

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
  bool HitsTriggers(QueryTriggers2D q) const {
    return q == QueryTriggers2D::UseGlobal ? queriesHitTriggers : q == QueryTriggers2D::Collide;
  }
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
  struct Pair {
    uint32_t uidA = 0, uidB = 0;  // uidA < uidB
    bool trigger = false;
    bool dead = false;
    ObjectId idA, idB;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    int count = 0;
    ContactPoint2D points[2];  // normals point from b towards a
    Vector2 relVel;            // b's velocity minus a's
  };
  enum class Kind { Enter, Stay, Exit };

  Rigidbody2D* BodyFor(const Collider2D* c) const;
  void BuildFixtures(Collider2D* c);
  void PreStep(float dt);
  void PostStep();
  void Gather();
  void AddTouching(Collider2D* a, Collider2D* b, b2Contact* contact);
  void Diff();
  void Dispatch();
  void Deliver(Kind kind, const Pair& p, bool toA);
  void MarkDead(const Collider2D* c);
  void WakeAround(b2Body* body);
  Vector2 PointVelocity(const Collider2D* c, Vector2 worldPoint) const;

  std::unique_ptr<b2World> world_;
  b2Body* ground_ = nullptr;
  Vector2 gravity_ = Physics2D::kDefaultGravity;
  uint32_t ignore_[32] = {};
  uint32_t uidSeq_ = 0;

  std::vector<Rigidbody2D*> bodies_;
  std::vector<Rigidbody2D*> order_;  // bodies_ sorted parents first, for the write-back
  std::vector<Collider2D*> colliders_;
  std::vector<Collider2D*> statics_;
  std::vector<HingeJoint2D*> joints_;
  std::vector<HingeJoint2D*> pendingJoints_;

  std::vector<Pair> prev_, cur_;
  std::vector<Pair> exits_, enters_, stays_;
  std::vector<b2Fixture*> scratch_;
};

}  // namespace engine
