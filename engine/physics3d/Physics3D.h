#pragma once
// 3D physics on Bullet: bodies, colliders, contact callbacks, layer
// filtering, queries and global gravity.
//
// The world is an engine service created the first time anything here needs
// it. It steps once per fixed step, after FixedUpdate (so no step runs at time
// scale 0), and around each step it syncs with the transforms:
//   before: a body or body-less collider whose transform was moved (by code or
//           by a moving parent) is teleported there, keeping its velocity;
//           MovePosition targets are applied; layer changes refilter contacts.
//   after:  dynamic bodies write their pose back to the transform, parents
//           before children. Kinematic bodies are moved only by their
//           transform and MovePosition; their velocity is kept for a later
//           switch to dynamic.
//
// Contact events are gathered from the world after the step and dispatched
// once it is over, so a callback may destroy or deactivate anything. The order
// is fixed: first every Exit, then every Enter, then every Stay; within each
// group, pairs in the order their colliders were enabled (older first); within
// a pair, the collider on the more mobile body receives first (dynamic, then
// kinematic, then static), the older collider on a tie. Each receiver's
// enabled components that implement ICollisionHandler / ITriggerHandler are
// called in component order, on the collider's object and, when the body sits
// on another object, on the body's object as well. Stay starts on the step
// after Enter. A collider that is disabled, destroyed or deactivated drops its
// contacts silently: inactive objects raise nothing.
//
// A body's solid colliders (its own and its children's) form one compound
// shape placed when they attach; they collide by the body object's layer.
// Triggers between kinematic and static colliders fire as well. Every scene
// load puts gravity back to the default before the new scene is built, so a
// game's own setting (in its builder, Awake or Start) holds.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Bounds.h"
#include "engine/physics_shared/WorldState.h"

class btRigidBody;
class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btTriangleMesh;

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorld3D;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };
};

struct PhysicMaterial {
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0;
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // from the other collider towards the receiver
  float separation = 0;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a receiver learns about one contact; `collider`, `rigidbody` and the
// object are the other side's.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  Collider* thisCollider = nullptr;
  Vector3 relativeVelocity;  // other's velocity minus the receiver's, at contact, before the step's solve
  Vector3 impulse;           // total impulse the solver applied, along the normals
  int contactCount = 0;      // 0 on Exit
  std::array<ContactPoint, 4> contacts{};

  GameObject* gameObject() const;
  Transform* transform() const;
  const std::string& tag() const;
  const std::string& name() const;
  int layer() const;
  const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

struct ICollisionHandler {
  virtual ~ICollisionHandler() = default;
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
};
struct ITriggerHandler {
  virtual ~ITriggerHandler() = default;
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

namespace detail3d {
// Runtime state behind a pointer (it holds Bullet types), made fresh for a
// copy (Instantiate). Used only where T is complete.
template <class T>
struct Owned {
  std::unique_ptr<T> p;
  Owned() : p(std::make_unique<T>()) {}
  Owned(const Owned&) : Owned() {}
  Owned& operator=(const Owned&) { return *this; }
  T* operator->() const { return p.get(); }
  T& operator*() const { return *p; }
};
using HandlerCache = physics::HandlerCache<ICollisionHandler, ITriggerHandler>;
}  // namespace detail3d

class Rigidbody : public Component {
 public:
  Rigidbody();
  Rigidbody(const Rigidbody&);
  ~Rigidbody() override;

  bool isKinematic() const { return kinematic_; }
  void SetIsKinematic(bool k);
  float mass() const { return mass_; }
  void SetMass(float m);
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // degrees per second
  void SetAngularVelocity(Vector3 degreesPerSecond);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  int constraints() const { return constraints_; }
  void SetConstraints(int c);
  bool freezeRotation() const { return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation; }
  void SetFreezeRotation(bool f);
  // Local to the body's object; automatic (from the solid colliders) until set.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  Vector3 position() const;
  void SetPosition(Vector3 p);  // teleport, transform included
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  void MovePosition(Vector3 p);  // reached at the next step, sweeping what lies between
  void MoveRotation(Quaternion q);

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();
  // Mass-normalised kinetic energy below which a resting body may sleep; 0 never sleeps.
  float sleepThreshold() const { return sleepThreshold_; }
  void SetSleepThreshold(float e);
  RigidbodyInterpolation interpolation() const { return interpolation_; }  // Interpolate: drawn between steps (engine/media/DrawPose.h)
  void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode m);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld3D;
  friend class Collider;
  friend class RaycastVehicle;  // drives the Bullet body as a vehicle chassis
  bool kinematic_ = false;
  float mass_ = 1;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  float sleepThreshold_ = 0.005f;
  int constraints_ = 0;
  bool customCenter_ = false;
  Vector3 center_;
  Vector3 velocity_;         // held until the body exists, and while kinematic
  Vector3 angularVelocity_;  // degrees per second
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;

  struct Runtime;
  detail3d::Owned<Runtime> rt_;
};

class Collider : public Component {
 public:
  Collider();
  Collider(const Collider&);
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool t);
  const PhysicMaterial& sharedMaterial() const { return material_; }
  void SetSharedMaterial(const PhysicMaterial& m);
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider; empty (zero size at the object) while not in the world.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  static constexpr float kMinThickness = 0.01f;

 protected:
  // A new shape in the collider object's local frame, scaled by `scale`, and
  // its centre in that frame (unscaled).
  virtual btCollisionShape* MakeShape(Vector3 scale, bool forBody) const = 0;
  virtual Vector3 localCenter() const { return {}; }
  virtual float Volume(Vector3 scale) const = 0;
  void Rebuild();

 private:
  friend class PhysicsWorld3D;
  friend class Rigidbody;
  bool isTrigger_ = false;
  PhysicMaterial material_;
  struct Runtime;
  detail3d::Owned<Runtime> rt_;
};

class BoxCollider : public Collider {
 public:
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s);
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);

 protected:
  btCollisionShape* MakeShape(Vector3 scale, bool forBody) const override;
  Vector3 localCenter() const override { return center_; }
  float Volume(Vector3 scale) const override;

 private:
  Vector3 size_{1, 1, 1};
  Vector3 center_;
};

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);

 protected:
  btCollisionShape* MakeShape(Vector3 scale, bool forBody) const override;
  Vector3 localCenter() const override { return center_; }
  float Volume(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
  Vector3 center_;
};

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }  // end to end, caps included
  void SetHeight(float h);
  int direction() const { return direction_; }  // 0 x, 1 y, 2 z
  void SetDirection(int axis);
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c);

 protected:
  btCollisionShape* MakeShape(Vector3 scale, bool forBody) const override;
  Vector3 localCenter() const override { return center_; }
  float Volume(Vector3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
  Vector3 center_;
};

// A mesh given as vertices and triangle indices. Convex meshes use the hull
// of the vertices; a concave one is exact when static or a trigger, and its
// hull on a body.
class MeshCollider : public Collider {
 public:
  void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles = {});
  const std::vector<Vector3>& vertices() const { return vertices_; }
  bool convex() const { return convex_; }
  void SetConvex(bool c);

 protected:
  btCollisionShape* MakeShape(Vector3 scale, bool forBody) const override;
  float Volume(Vector3 scale) const override;

 private:
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
  bool convex_ = false;
};

struct Physics {
  static constexpr int AllLayers = -1;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr Vector3 kDefaultGravity{0, -9.81f, 0};

  static Vector3 gravity();
  static void SetGravity(Vector3 g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool v);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Closest hit along the ray; a ray starting inside a collider does not hit it.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                            int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(Vector3 center, float radius, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapPoint(Vector3 point, int layerMask = AllLayers,
                                             QueryTriggerInteraction q = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
