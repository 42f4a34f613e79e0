#pragma once
// The 3D world service behind the components and Physics. Internal to the
// physics3d target; games use Physics3D.h.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics3d/Physics3D.h"

namespace engine {

struct Rigidbody::Runtime {
  btRigidBody* body = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<Collider*> solids;  // compound child i is solids[i]
  int index = -1;
  int depth = 0;
  int layer = 0;
  Vector3 com;  // in the body object's frame, unscaled
  Vector3 syncedPos;
  Quaternion syncedRot;
  bool hasMove = false, hasMoveRot = false;
  Vector3 moveTarget;
  Quaternion moveRot;
  btVector3 keptVel, keptAngVel;
  Vector3 frozenPos;
  btVector3 preVel, preAngVel;
  detail3d::HandlerCache handlers;
};

struct Collider::Runtime {
  bool live = false;
  uint32_t uid = 0;
  Rigidbody* body = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers have one of their own
  btTransform local = btTransform::getIdentity();  // relative to the body's frame
  int index = -1;        // in the world's collider list
  int staticIndex = -1;  // in the world's list of body-less colliders
  int layer = 0;
  Vector3 syncedPos;
  Quaternion syncedRot;
  Vector3 syncedScale;
  detail3d::HandlerCache handlers;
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
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  bool LayersCollide(int a, int b) const { return !((ignore_[a & 31] >> (b & 31)) & 1u); }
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

  bool HitsTriggers(QueryTriggerInteraction q) const {
    return q == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers : q == QueryTriggerInteraction::Collide;
  }
  bool Accepts(const Collider* c, int layerMask, bool triggers) const;
  void Raycast(Vector3 origin, Vector3 direction, float distance, int layerMask, bool triggers, bool all,
               std::vector<RaycastHit>& out);
  void OverlapSphere(Vector3 center, float radius, int layerMask, bool triggers, std::vector<Collider*>& out);

  static Collider* ColliderAt(const btCollisionObject* o, int childIndex);
  btTransform BodyFrame(const Rigidbody* rb) const;  // from the body object's transform and the centre of mass

 private:
  struct Pair {
    uint32_t uidA = 0, uidB = 0;
    bool trigger = false;
    bool dead = false;
    ObjectId idA, idB;
    Collider* a = nullptr;
    Collider* b = nullptr;
    int count = 0;
    ContactPoint points[4];  // normals from b towards a
    Vector3 relVel;          // b's velocity minus a's
    Vector3 impulse;         // on a
  };
  enum class Kind { Enter, Stay, Exit };

  Rigidbody* BodyFor(const Collider* c) const;
  void AddObject(btCollisionObject* o);
  void Readd(btCollisionObject* o);
  void WakeAround(btCollisionObject* o);
  void SetBodyGravity(Rigidbody* rb);
  void PlaceFollower(Collider* c);
  void PreStep(float dt);
  void PostStep();
  void Gather();
  void Diff();
  void Dispatch();
  void Deliver(Kind kind, const Pair& p, bool toA);
  void MarkDead(const Collider* c);
  btVector3 PointVelocity(const Collider* c, const btVector3& p) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  Vector3 gravity_ = Physics::kDefaultGravity;
  uint32_t ignore_[32] = {};
  uint32_t uidSeq_ = 0;

  std::vector<Rigidbody*> bodies_;
  std::vector<Rigidbody*> order_;
  std::vector<Collider*> colliders_;
  std::vector<Collider*> statics_;

  std::vector<Pair> prev_, cur_;
  std::vector<Pair> exits_, enters_, stays_;
};

}  // namespace engine
