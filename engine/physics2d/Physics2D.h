#pragma once
// 2D physics on Box2D: bodies, colliders, the bat's hinge, contact callbacks,
// layer filtering, queries and global gravity.
//
// The world is an engine service created the first time anything here needs
// it. It steps once per fixed step, after FixedUpdate (so no step runs at time
// scale 0), and around each step it syncs with the transforms:
//   before: a body or body-less collider whose transform was moved (by code or
//           by a moving parent) is teleported there, keeping its velocity;
//           MovePosition targets are applied; layer changes refilter contacts.
//   after:  dynamic and kinematic bodies write their pose back to the
//           transform, parents before children.
//
// Contact events are gathered from the world after the step and dispatched
// once it is over, so a callback may destroy or deactivate anything. The order
// is fixed: first every Exit, then every Enter, then every Stay; within each
// group, pairs in the order their colliders were enabled (older first); within
// a pair, the collider on the more mobile body receives first (dynamic, then
// kinematic, then static), the older collider on a tie. Each receiver's
// enabled components that implement ICollisionHandler2D / ITriggerHandler2D
// are called in component order, on the collider's object and, when the body
// sits on another object, on the body's object as well. Stay starts on the
// step after Enter. A collider that is disabled, destroyed or deactivated
// drops its contacts silently: inactive objects raise nothing.
//
// A body's colliders (its own and its children's) are placed on it when they
// attach or change; they collide by their own objects' layers.
//
// Every scene load puts gravity back to the default before the new scene is
// built, so a game's own setting (in its builder, Awake or Start) holds.
//
// Bodies and colliders need at least one dynamic body to collide, as usual;
// triggers also fire between kinematic and static colliders.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Bounds.h"
#include "engine/physics_shared/WorldState.h"

class b2Body;
class b2Fixture;
class b2Joint;

namespace engine {

class Collider2D;
class Rigidbody2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse, VelocityChange };
enum class RigidbodyInterpolation2D { None, Interpolate, Extrapolate };
enum class RigidbodySleepMode2D { NeverSleep, StartAwake, StartAsleep };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class CapsuleDirection2D { Vertical, Horizontal };
// Whether a query sees trigger colliders; UseGlobal follows Physics2D::queriesHitTriggers().
enum class QueryTriggers2D { UseGlobal, Ignore, Collide };

struct RigidbodyConstraints2D {
  enum : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezeRotation = 4,
    FreezePosition = FreezePositionX | FreezePositionY,
    FreezeAll = FreezePosition | FreezeRotation,
  };
};

struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;
};

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;  // from the other collider towards the receiver
  float separation = 0;
};

// What a receiver learns about one contact. `collider` is the other collider,
// `otherCollider` the receiver's own (the usual, if odd, naming).
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;       // the other body, null for a static collider
  Rigidbody2D* otherRigidbody = nullptr;  // the receiver's body
  Vector2 relativeVelocity;               // other's velocity minus the receiver's, at contact, before the step's solve
  int contactCount = 0;                   // 0 on Exit
  std::array<ContactPoint2D, 2> contacts{};

  GameObject* gameObject() const;  // the other object
  Transform* transform() const;
  const std::string& tag() const;
  const std::string& name() const;
  int layer() const;
  const ContactPoint2D& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

// Contact receivers: inherit next to Component and override what you need.
struct ICollisionHandler2D {
  virtual ~ICollisionHandler2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionStay2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
};
struct ITriggerHandler2D {
  virtual ~ITriggerHandler2D() = default;
  virtual void OnTriggerEnter2D(Collider2D* other) {}
  virtual void OnTriggerStay2D(Collider2D* other) {}
  virtual void OnTriggerExit2D(Collider2D* other) {}
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;
  Rigidbody2D* rigidbody() const;
  Transform* transform() const;
  explicit operator bool() const { return collider != nullptr; }
};

struct JointAngleLimits2D {
  float min = 0, max = 0;  // degrees
};
struct JointMotor2D {
  float motorSpeed = 0;  // degrees per second
  float maxMotorTorque = 10000;
};

namespace detail2d {
// Runtime state that a copy (Instantiate) must not share.
template <class T>
struct Fresh {
  T v{};
  Fresh() = default;
  Fresh(const Fresh&) {}
  Fresh& operator=(const Fresh&) { return *this; }
};
using HandlerCache = physics::HandlerCache<ICollisionHandler2D, ITriggerHandler2D>;
}  // namespace detail2d

class Rigidbody2D : public Component {
 public:
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D t);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool k) { SetBodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  float mass() const { return mass_; }
  void SetMass(float m);
  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float s);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  int constraints() const { return constraints_; }
  void SetConstraints(int c);
  bool freezeRotation() const { return (constraints_ & RigidbodyConstraints2D::FreezeRotation) != 0; }
  void SetFreezeRotation(bool f);
  // Local to the body; automatic (from the colliders) until set.
  Vector2 centerOfMass() const;
  void SetCenterOfMass(Vector2 local);
  void ResetCenterOfMass();
  Vector2 worldCenterOfMass() const;
  float inertia() const;

  Vector2 position() const;
  void SetPosition(Vector2 p);  // teleport, transform included
  float rotation() const;       // degrees
  void SetRotation(float degrees);
  void MovePosition(Vector2 p);  // reached at the next step, sweeping what lies between
  void MoveRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  Vector2 GetPointVelocity(Vector2 worldPoint) const;

  bool IsSleeping() const;
  bool IsAwake() const { return !IsSleeping(); }
  void Sleep();
  void WakeUp();
  RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
  void SetSleepMode(RigidbodySleepMode2D m);
  RigidbodyInterpolation2D interpolation() const { return interpolation_; }  // Interpolate: drawn between steps (engine/media/DrawPose.h)
  void SetInterpolation(RigidbodyInterpolation2D i) { interpolation_ = i; }
  CollisionDetectionMode2D collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D m);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  friend class Collider2D;
  friend class HingeJoint2D;
  void ApplyMass();
  void ApplySettings();

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  int constraints_ = 0;
  bool customCenter_ = false;
  Vector2 center_;
  Vector2 velocity_;       // held until the body exists
  float angularVelocity_ = 0;
  RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
  RigidbodyInterpolation2D interpolation_ = RigidbodyInterpolation2D::None;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;

  struct Runtime : physics::BodyState<detail2d::HandlerCache> {
    b2Body* body = nullptr;
    Vector2 moveTarget;
    float moveAngle = 0;  // radians
    Vector2 keptVel;
    float keptAngVel = 0;
    Vector2 frozenPos;
    float frozenAngle = 0;
    Vector2 preVel;  // velocity before the step, for the contacts' relative velocity
    float preAngVel = 0;
  };
  detail2d::Fresh<Runtime> rt_;
};

class Collider2D : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool t);
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 o);
  float density() const { return density_; }
  void SetDensity(float d);
  const PhysicsMaterial2D& sharedMaterial() const { return material_; }
  void SetSharedMaterial(const PhysicsMaterial2D& m);
  float friction() const { return material_.friction; }
  float bounciness() const { return material_.bounciness; }

  Rigidbody2D* attachedRigidbody() const;
  // World-space box around the collider; empty (zero size at the object) while not in the world.
  Bounds bounds() const;
  bool OverlapPoint(Vector2 worldPoint) const;
  bool IsTouching(const Collider2D* other) const;

  void OnEnable() override;
  void OnDisable() override;

  // The smallest thickness a box or capsule gets, so a zero-thickness wall still collides.
  static constexpr float kMinThickness = 0.01f;

  // Maps collider-local points into the body's frame and records shapes.
  class ShapeSink {
   public:
    virtual ~ShapeSink() = default;
    virtual void Circle(Vector2 localCenter, float localRadius) = 0;
    virtual void Box(Vector2 localCenter, Vector2 halfSize) = 0;
    virtual void Polygon(const Vector2* localPoints, int count) = 0;
    virtual void Chain(const Vector2* localPoints, int count) = 0;
  };

 protected:
  virtual void BuildShapes(ShapeSink& sink) const = 0;
  void Rebuild();  // after a shape setting changed

 private:
  friend class PhysicsWorld2D;
  friend class Rigidbody2D;
  bool isTrigger_ = false;
  Vector2 offset_;
  float density_ = 1;
  PhysicsMaterial2D material_;

  struct Runtime : physics::ColliderState<Rigidbody2D, detail2d::HandlerCache> {
    b2Body* b2body = nullptr;  // the attached body's or the collider's own static body
    std::vector<b2Fixture*> fixtures;
  };
  detail2d::Fresh<Runtime> rt_;
};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  float radius_ = 0.5f;
};

// A closed outline; concave outlines are split into convex pieces.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> p);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// An open line of segments.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> p);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

class CapsuleCollider2D : public Collider2D {
 public:
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D d);

 protected:
  void BuildShapes(ShapeSink& sink) const override;

 private:
  Vector2 size_{0.5f, 1};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

// A pin between this object's body and `connectedBody` (or a fixed point in
// the world when none), with optional angle limits and a motor. Angles are
// measured from the pose the two bodies have when the joint is made.
class HingeJoint2D : public Component {
 public:
  Rigidbody2D* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody2D* b);
  Vector2 anchor() const { return anchor_; }  // local to this body
  void SetAnchor(Vector2 a);
  Vector2 connectedAnchor() const { return connectedAnchor_; }  // local to the connected body, or world
  void SetConnectedAnchor(Vector2 a);
  bool autoConfigureConnectedAnchor() const { return autoConnected_; }
  void SetAutoConfigureConnectedAnchor(bool v);
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool v);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool v);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(JointAngleLimits2D l);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool v);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D m);
  float jointAngle() const;  // degrees
  float jointSpeed() const;  // degrees per second

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld2D;
  void Recreate();
  void Apply();
  Ref<Rigidbody2D> connected_;
  Vector2 anchor_, connectedAnchor_;
  bool autoConnected_ = true;
  bool enableCollision_ = false;
  bool useLimits_ = false, useMotor_ = false;
  JointAngleLimits2D limits_;
  JointMotor2D motor_;
  struct Runtime {
    b2Joint* joint = nullptr;
    bool live = false;
    int index = -1;
  };
  detail2d::Fresh<Runtime> rt_;
};

struct Physics2D {
  static constexpr int AllLayers = -1;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr Vector2 kDefaultGravity{0, -9.81f};

  static Vector2 gravity();
  static void SetGravity(Vector2 g);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool v);
  // The 32 x 32 layer matrix; every pair collides until told otherwise.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // Closest hit along the ray; a ray starting inside a collider does not hit it.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                              int layerMask = DefaultRaycastLayers,
                              QueryTriggers2D triggers = QueryTriggers2D::UseGlobal);
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction,
                                              float distance = Mathf::Infinity,
                                              int layerMask = DefaultRaycastLayers,
                                              QueryTriggers2D triggers = QueryTriggers2D::UseGlobal);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = DefaultRaycastLayers,
                                  QueryTriggers2D triggers = QueryTriggers2D::UseGlobal);
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = DefaultRaycastLayers,
                                   QueryTriggers2D triggers = QueryTriggers2D::UseGlobal);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                   int layerMask = DefaultRaycastLayers,
                                                   QueryTriggers2D triggers = QueryTriggers2D::UseGlobal);
};

namespace physics2d {
// The object under a world point for pointer input: among the colliders there,
// the one nearest the camera (smallest z), the newest on a tie. Null when none.
GameObject* PickAt(Vector2 worldPoint);
}  // namespace physics2d

}  // namespace engine
