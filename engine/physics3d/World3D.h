#pragma once
// The 3D world service behind the components and Physics. Internal to the
// physics3d target; games use Physics3D.h.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics3d/Physics3D.h"
#include "engine/physics_shared/Contacts.h"
#include "engine/physics_shared/LayerMatrix.h"

namespace engine {

struct Rigidbody::Runtime : physics::BodyState<detail3d::HandlerCache> {
  btRigidBody* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<Collider*> solids;  // compound child i is solids[i]
  int layer = 0;  // its solid colliders collide by the body object's layer
  Vector3 com;    // in the body object's frame, unscaled
  Vector3 moveTarget;
  Quaternion moveRot;
  btVector3 keptVel, keptAngVel;
  Vector3 frozenPos;
  btVector3 preVel, preAngVel;
};

struct Collider::Runtime : physics::ColliderState<Rigidbody, detail3d::HandlerCache> {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers have one of their own
  btTransform local = btTransform::getIdentity();  // relative to the body's frame
};

class PhysicsWorld3D final : public EngineService {
 public:
  PhysicsWorld3D();
  ~PhysicsWorld3D() override;
  static PhysicsWorld3D& Get();
  static PhysicsWorld3D* Find();

  int order() const override { return 51; }
  void AfterFixedStep() override;
  void OnSceneUnloading(const Scene&) override;
  void OnSceneLoaded(const Scene&) override;

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g);
  bool queriesHitTriggers = true;
  // The nearest-hit query's buffer, kept so a ray cast every frame allocates nothing.
  std::vector<RaycastHit> nearestHits;
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const { return layers_.Collide(a, b); }
  bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void RebuildBody(Rigidbody* rb);  // after its colliders, mass or centre changed
  void ApplyBodySettings(Rigidbody* rb);
  void KinematicChanged(Rigidbody* rb);
  void AttachCollider(Collider* c, bool fresh);
  void DetachCollider(Collider* c, bool final);
  void RebuildCollider(Collider* c);
  void Teleport(Rigidbody* rb);

  bool HitsTriggers(QueryTriggerInteraction q) const { return physics::HitsTriggers(q, queriesHitTriggers); }
  bool Accepts(const Collider* c, int layerMask, bool triggers) const;
  void Raycast(Vector3 origin, Vector3 direction, float distance, int layerMask, bool triggers, bool all,
               std::vector<RaycastHit>& out);
  void OverlapSphere(Vector3 center, float radius, int layerMask, bool triggers, std::vector<Collider*>& out);

  static Collider* ColliderAt(const btCollisionObject* o, int childIndex);
  btTransform BodyFrame(const Rigidbody* rb) const;  // from the body object's transform and the centre of mass

 private:
  // What the shared contact core needs to know of 3D colliders and receivers.
  struct ContactTypes {
    using Collider = engine::Collider;
    using Body = Rigidbody;
    using Point = ContactPoint;
    using Vec = Vector3;
    using Collision = engine::Collision;
    using CollisionHandler = ICollisionHandler;
    using TriggerHandler = ITriggerHandler;
    static constexpr int kMaxPoints = 4;
    static Collider::Runtime& State(Collider* c) { return *c->rt_; }
    static Rigidbody::Runtime& State(Rigidbody* rb) { return *rb->rt_; }
    static int Rank(const Collider* c);
    static Collision MakeCollision(physics::ContactKind kind, const physics::ContactPair<ContactTypes>& p,
                                   Collider* self, Collider* other, float sign);
    static constexpr physics::ContactCalls<ICollisionHandler, const Collision&> kCollisionCalls{
        &ICollisionHandler::OnCollisionEnter, &ICollisionHandler::OnCollisionStay,
        &ICollisionHandler::OnCollisionExit};
    static constexpr physics::ContactCalls<ITriggerHandler, Collider*> kTriggerCalls{
        &ITriggerHandler::OnTriggerEnter, &ITriggerHandler::OnTriggerStay,
        &ITriggerHandler::OnTriggerExit};
  };
  using Pair = physics::ContactPair<ContactTypes>;

  Rigidbody* BodyFor(const Collider* c) const;
  void AddObject(btCollisionObject* o);
  void Readd(btCollisionObject* o);
  void WakeAround(btCollisionObject* o);
  void SetBodyGravity(Rigidbody* rb);
  void PlaceFollower(Collider* c);
  bool PreStep(float dt);  // whether a body is awake
  void PostStep();
  void Gather(bool carry);
  static bool Rested(const btCollisionObject* o);
  btVector3 PointVelocity(const Collider* c, const btVector3& p) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  Vector3 gravity_ = Physics::kDefaultGravity;
  physics::LayerMatrix layers_;
  uint32_t uidSeq_ = 0;

  std::vector<Rigidbody*> bodies_;
  std::vector<Rigidbody*> order_;
  bool nested_ = false;  // some body sits under another object: order_ is needed
  std::vector<Collider*> underBody_;  // AddBody's list, kept between calls
  std::vector<Collider*> colliders_;
  std::vector<Collider*> statics_;

  physics::ContactTracker<ContactTypes> contacts_;
  bool rescan_ = true;  // pairs may have gone without either side waking: look at all of them
  std::vector<Collider*> moved_;  // RemoveBody's list, kept between calls
};

}  // namespace engine
