/*
 * Public face of the 3D physics components and static queries: it validates and stores settings on
 * the component, then passes them to PhysicsWorld3D and the Bullet objects that world keeps.
 * Setters work at any time. Before a body or live shape exists they only fill fields, and
 * afterwards they also touch the Bullet body, reapply its settings or rebuild it. Getters prefer
 * the live Bullet state and fall back to the stored fields or the transform. Enabling goes through
 * Get(), which creates the world on demand, while disabling goes through Find(), so teardown never
 * creates one. Each collider type supplies its own shape and volume, and the queries forward to
 * the world.
 */
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <cmath>

#include "engine/physics3d/World3D.h"

namespace engine {

namespace {
btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A triangle mesh shape that owns its triangles.
struct MeshHolder {
  // Kept in a base listed before the Bullet shape, so the triangles are built first and destroyed
  // last. The shape holds only a raw pointer to them.
  std::unique_ptr<btTriangleMesh> mesh;
};
struct OwnedMeshShape final : MeshHolder, btBvhTriangleMeshShape {
  // `mesh` is the base's member, already filled at this point; `m` is empty after the move.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
      : MeshHolder{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

float MaxOf(Vector3 v) { return std::max({v.x, v.y, v.z}); }
}  // namespace

// ---------------------------------------------------------------- Collision

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? &collider->transform() : nullptr; }
// Needs a non-null collider, as do name() and layer(); they return references or values that have
// no empty form here.
const std::string& Collision::tag() const { return collider->gameObject()->tag; }
const std::string& Collision::name() const { return collider->gameObject()->name(); }
int Collision::layer() const { return collider->gameObject()->layer; }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// ---------------------------------------------------------------- Rigidbody

Rigidbody::Rigidbody() = default;
// Settings are copied, but rt_ makes a new Runtime, so the copy shares no Bullet body with its
// source. Defined here because Runtime must be a complete type.
Rigidbody::Rigidbody(const Rigidbody&) = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { PhysicsWorld3D::Get().AddBody(this); }
void Rigidbody::OnDisable() {
  if (auto* w = PhysicsWorld3D::Find()) w->RemoveBody(this);
}

void Rigidbody::SetIsKinematic(bool k) {
  if (k == kinematic_) return;
  kinematic_ = k;
  if (auto* w = PhysicsWorld3D::Find()) w->KinematicChanged(this);
}

void Rigidbody::SetMass(float m) {
  // Bullet treats zero mass as static, so the mass is held above zero: SetMass(0) stores 0.0001.
  mass_ = std::max(m, 1e-4f);
  if (rt_->body) PhysicsWorld3D::Get().RebuildBody(this);
}

Vector3 Rigidbody::velocity() const {
  // While kinematic, the stored value is the answer, since setters do not pass velocity to Bullet
  // in that state.
  if (!rt_->body || kinematic_) return velocity_;
  return V(rt_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 v) {
  velocity_ = v;
  if (rt_->body && !kinematic_) {
    // The factor multiplies per axis, so an axis whose factor is 0 gets no speed. velocity_ keeps
    // the full vector.
    rt_->body->setLinearVelocity(B(v) * rt_->body->getLinearFactor());
    // Bullet does not move a sleeping body, so a real velocity must wake it. Setting zero leaves a
    // sleeper asleep.
    if (v.sqrMagnitude() > 0) rt_->body->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (!rt_->body || kinematic_) return angularVelocity_;
  // Bullet works in radians per second; this API uses degrees, and the setter converts the other
  // way.
  return V(rt_->body->getAngularVelocity()) * Mathf::Rad2Deg;
}

void Rigidbody::SetAngularVelocity(Vector3 d) {
  angularVelocity_ = d;
  if (rt_->body && !kinematic_) {
    rt_->body->setAngularVelocity(B(d * Mathf::Deg2Rad) * rt_->body->getAngularFactor());
    if (d.sqrMagnitude() > 0) rt_->body->activate(true);
  }
}

void Rigidbody::SetUseGravity(bool g) {
  useGravity_ = g;
  if (auto* w = PhysicsWorld3D::Find(); w && rt_->body) {
    w->ApplyBodySettings(this);
    // A sleeping body would not react to the new gravity setting until something else woke it.
    if (!kinematic_) rt_->body->activate(true);
  }
}

void Rigidbody::SetDrag(float d) {
  drag_ = std::max(d, 0.f);
  if (auto* w = PhysicsWorld3D::Find()) w->ApplyBodySettings(this);
}
void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.f);
  if (auto* w = PhysicsWorld3D::Find()) w->ApplyBodySettings(this);
}
void Rigidbody::SetConstraints(int c) {
  constraints_ = c;
  if (auto* w = PhysicsWorld3D::Find()) w->ApplyBodySettings(this);
}
void Rigidbody::SetFreezeRotation(bool f) {
  // Touches only the three rotation bits (16 + 32 + 64 = 112). With constraints 2, true gives 114
  // and false gives 2 again. False also clears a rotation axis that was frozen on its own.
  SetConstraints(f ? constraints_ | RigidbodyConstraints::FreezeRotation
                   : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}
void Rigidbody::SetSleepThreshold(float e) {
  sleepThreshold_ = std::max(e, 0.f);
  if (auto* w = PhysicsWorld3D::Find()) w->ApplyBodySettings(this);
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) {
  detection_ = m;
  if (auto* w = PhysicsWorld3D::Find()) w->ApplyBodySettings(this);
}

Vector3 Rigidbody::centerOfMass() const {
  if (rt_->body) return rt_->com;
  return customCenter_ ? center_ : Vector3{};
}
void Rigidbody::SetCenterOfMass(Vector3 local) {
  customCenter_ = true;
  center_ = local;
  // A Bullet body's origin is its centre of mass, so moving the centre means rebuilding the body
  // rather than setting a value.
  if (rt_->body) PhysicsWorld3D::Get().RebuildBody(this);
}
void Rigidbody::ResetCenterOfMass() {
  customCenter_ = false;
  if (rt_->body) PhysicsWorld3D::Get().RebuildBody(this);
}
Vector3 Rigidbody::worldCenterOfMass() const {
  if (rt_->body) return V(rt_->body->getWorldTransform().getOrigin());
  return transform().TransformPoint(centerOfMass());
}

Vector3 Rigidbody::position() const {
  if (!rt_->body) return transform().position();
  const btTransform& xf = rt_->body->getWorldTransform();
  // Steps back from the centre of mass to the object's origin. With com (0, 1, 0), no rotation and
  // the Bullet origin at y = 5, the result is y = 4.
  return V(xf.getOrigin() - quatRotate(xf.getRotation(), B(rt_->com)));
}

void Rigidbody::SetPosition(Vector3 p) {
  // The transform goes first: Teleport receives no pose, only the component.
  transform().SetPosition(p);
  if (rt_->body) PhysicsWorld3D::Get().Teleport(this);
}

Quaternion Rigidbody::rotation() const {
  if (!rt_->body) return transform().rotation();
  return Q(rt_->body->getWorldTransform().getRotation());
}

void Rigidbody::SetRotation(Quaternion q) {
  transform().SetRotation(q);
  if (rt_->body) PhysicsWorld3D::Get().Teleport(this);
}

void Rigidbody::MovePosition(Vector3 p) {
  if (!rt_->body) {
    SetPosition(p);
    return;
  }
  // Only records the target for the next step; a second call before that step replaces the first.
  rt_->hasMove = true;
  rt_->moveTarget = p;
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!rt_->body) {
    SetRotation(q);
    return;
  }
  rt_->hasMoveRot = true;
  // Normalised here so that the stored target is a unit rotation.
  rt_->moveRot = q.normalized();
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) {
  btRigidBody* b = rt_->body;
  if (!b || kinematic_) return;
  btVector3 v = B(f);
  // Force and Acceleration add up until the step integrates them; the other two change velocity at
  // once. For mass 2, input 3 and a linear factor of 1, Force accelerates by 1.5, Acceleration by
  // 3, Impulse adds 1.5 to the speed and VelocityChange adds 3.
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(v); break;
    case ForceMode::Acceleration: b->applyCentralForce(v * mass_); break;
    case ForceMode::Impulse: b->applyCentralImpulse(v); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + v * b->getLinearFactor()); break;
  }
  b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) { AddForce(rotation() * f, mode); }

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 p, ForceMode mode) {
  btRigidBody* b = rt_->body;
  if (!b || kinematic_) return;
  // Bullet wants the lever arm from the centre of mass, not a world point. A force through the
  // centre gives a zero arm and so no spin.
  btVector3 rel = B(p) - b->getCenterOfMassPosition();
  btVector3 v = B(f);
  switch (mode) {
    case ForceMode::Force: b->applyForce(v, rel); break;
    case ForceMode::Acceleration: b->applyForce(v * mass_, rel); break;
    case ForceMode::Impulse: b->applyImpulse(v, rel); break;
    // Multiplying by mass cancels Bullet's division, so the linear change equals f; the spin still
    // depends on the inertia.
    case ForceMode::VelocityChange: b->applyImpulse(v * mass_, rel); break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  btRigidBody* b = rt_->body;
  if (!b || kinematic_) return;
  btVector3 v = B(t);
  switch (mode) {
    case ForceMode::Force: b->applyTorque(v); break;
    // Bullet stores the inverse inertia tensor. Inverting it gives the inertia, and inertia times
    // the wanted angular acceleration is the torque to apply.
    case ForceMode::Acceleration: b->applyTorque(b->getInvInertiaTensorWorld().inverse() * v); break;
    case ForceMode::Impulse: b->applyTorqueImpulse(v); break;
    // Here t is in radians per second, unlike SetAngularVelocity, which takes degrees.
    case ForceMode::VelocityChange: b->setAngularVelocity(b->getAngularVelocity() + v * b->getAngularFactor()); break;
  }
  b->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 p) const {
  btRigidBody* b = rt_->body;
  if (!b) return {};
  // A kinematic body reports its stored linear velocity for every point; spin is not included.
  if (kinematic_) return velocity_;
  return V(b->getVelocityInLocalPoint(B(p) - b->getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const { return rt_->body && !kinematic_ && !rt_->body->isActive(); }

void Rigidbody::Sleep() {
  btRigidBody* b = rt_->body;
  if (!b || kinematic_) return;
  // Velocities are cleared first so the body does not resume its old motion when it wakes.
  b->setLinearVelocity({0, 0, 0});
  b->setAngularVelocity({0, 0, 0});
  b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (rt_->body && !kinematic_) rt_->body->activate(true);
}

// ---------------------------------------------------------------- Collider

Collider::Collider() = default;
Collider::Collider(const Collider&) = default;
Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsWorld3D::Get().AttachCollider(this, true); }
void Collider::OnDisable() {
  if (auto* w = PhysicsWorld3D::Find()) w->DetachCollider(this, true);
}

void Collider::Rebuild() {
  // Before the collider is live, a setter only stores its value; the shape made on attaching then
  // picks it up.
  if (!rt_->live) return;
  if (auto* w = PhysicsWorld3D::Find()) w->RebuildCollider(this);
}

void Collider::SetIsTrigger(bool t) {
  if (t == isTrigger_) return;
  isTrigger_ = t;
  Rebuild();
}

void Collider::SetSharedMaterial(const PhysicMaterial& m) {
  material_ = m;
  Rebuild();
}

Rigidbody* Collider::attachedRigidbody() const { return rt_->live ? rt_->body : nullptr; }

Bounds Collider::bounds() const {
  const auto& r = *rt_;
  if (!r.live || !r.shape) return Bounds(transform().position(), Vector3::zero());
  btTransform xf;
  // A collider with its own Bullet object uses that pose directly. One that is part of a body has
  // only a placement relative to the body, so the two transforms are combined. With neither, the
  // box has zero size.
  if (r.object) xf = r.object->getWorldTransform();
  else if (r.body && r.body->rt_->body) xf = r.body->rt_->body->getWorldTransform() * r.local;
  else return Bounds(transform().position(), Vector3::zero());
  btVector3 lo, hi;
  r.shape->getAabb(xf, lo, hi);
  return Bounds::FromMinMax(V(lo), V(hi));
}

void BoxCollider::SetSize(Vector3 s) {
  size_ = s;
  Rebuild();
}
void BoxCollider::SetCenter(Vector3 c) {
  center_ = c;
  Rebuild();
}
btCollisionShape* BoxCollider::MakeShape(Vector3 scale, bool) const {
  // Floor for each half extent, 0.005, so a flat box still has thickness. Size y = 0 gives a half
  // extent of 0.005 and a margin of 0.0025; a unit cube gets 0.5 and the full 0.04. The centre is
  // not applied here, as localCenter() reports it separately.
  float m = kMinThickness * 0.5f;
  btVector3 half(std::max(std::fabs(size_.x) * scale.x * 0.5f, m), std::max(std::fabs(size_.y) * scale.y * 0.5f, m),
                 std::max(std::fabs(size_.z) * scale.z * 0.5f, m));
  auto* s = new btBoxShape(half);
  // Bullet keeps its margin inside the box; a thin wall needs a thinner margin.
  s->setMargin(std::min(0.04f, half[half.minAxis()] * 0.5f));
  return s;
}
float BoxCollider::Volume(Vector3 s) const {
  return std::fabs(size_.x * s.x * size_.y * s.y * size_.z * s.z);
}

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  Rebuild();
}
void SphereCollider::SetCenter(Vector3 c) {
  center_ = c;
  Rebuild();
}
btCollisionShape* SphereCollider::MakeShape(Vector3 scale, bool) const {
  // A sphere cannot stretch, so the largest scale axis wins: radius 0.5 at scale (1, 2, 1) becomes
  // 1.
  return new btSphereShape(std::max(std::fabs(radius_) * MaxOf(scale), kMinThickness * 0.5f));
}
float SphereCollider::Volume(Vector3 s) const {
  float r = std::fabs(radius_) * MaxOf(s);
  return 4.f / 3.f * Mathf::PI * r * r * r;
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  Rebuild();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  Rebuild();
}
void CapsuleCollider::SetDirection(int axis) {
  // Out-of-range axes are clamped, so 5 means z.
  direction_ = std::clamp(axis, 0, 2);
  Rebuild();
}
void CapsuleCollider::SetCenter(Vector3 c) {
  center_ = c;
  Rebuild();
}
btCollisionShape* CapsuleCollider::MakeShape(Vector3 s, bool) const {
  float along = direction_ == 0 ? s.x : direction_ == 1 ? s.y : s.z;
  // The radius follows the larger of the two scales across the axis, the height the scale along
  // it.
  float across = direction_ == 0 ? std::max(s.y, s.z) : direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = std::max(std::fabs(radius_) * across, kMinThickness * 0.5f);
  // Bullet takes the height without the caps. Radius 0.5, height 2, direction y and scale (1, 2,
  // 3) give r = 1.5 and body = 4 - 3 = 1. A capsule shorter than its two caps becomes a sphere.
  float body = std::max(std::fabs(height_) * along - 2 * r, 0.f);
  if (direction_ == 0) return new btCapsuleShapeX(r, body);
  if (direction_ == 2) return new btCapsuleShapeZ(r, body);
  return new btCapsuleShape(r, body);
}
float CapsuleCollider::Volume(Vector3 s) const {
  float along = direction_ == 0 ? s.x : direction_ == 1 ? s.y : s.z;
  float r = std::fabs(radius_) * MaxOf(s);
  float body = std::max(std::fabs(height_) * along - 2 * r, 0.f);
  // Cylinder plus the two caps, which together make one sphere. The default capsule at scale 1
  // gives about 0.785 + 0.524 = 1.309.
  return Mathf::PI * r * r * body + 4.f / 3.f * Mathf::PI * r * r * r;
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  Rebuild();
}
void MeshCollider::SetConvex(bool c) {
  convex_ = c;
  Rebuild();
}
btCollisionShape* MeshCollider::MakeShape(Vector3 s, bool forBody) const {
  // With no vertices yet, a tiny sphere stands in, so callers still get a valid shape.
  if (vertices_.empty()) return new btSphereShape(kMinThickness * 0.5f);
  auto scaled = [&](Vector3 v) { return btVector3(v.x * s.x, v.y * s.y, v.z * s.z); };
  // Bullet's triangle mesh shape is meant for objects that do not move, so a collider on a body
  // takes the hull even when it is not convex.
  bool exact = !convex_ && !forBody && triangles_.size() >= 3;
  if (exact) {
    auto mesh = std::make_unique<btTriangleMesh>();
    int n = static_cast<int>(vertices_.size());
    // Leftover indices that do not fill a triangle are ignored: 7 indices give 2 triangles.
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
      int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;  // a bad index is skipped, not read
      mesh->addTriangle(scaled(vertices_[a]), scaled(vertices_[b]), scaled(vertices_[c]));
    }
    // If every triangle was skipped, control falls through to the hull of the vertices.
    if (mesh->getNumTriangles() > 0) return new OwnedMeshShape(std::move(mesh));
  }
  auto* hull = new btConvexHullShape();
  // Passing false puts off the bounds update for each point, so the single recalcLocalAabb() after
  // the loop is required.
  for (const Vector3& v : vertices_) hull->addPoint(scaled(v), false);
  hull->recalcLocalAabb();
  hull->setMargin(0.01f);
  return hull;
}
float MeshCollider::Volume(Vector3 s) const {
  if (vertices_.empty()) return 0;
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // An estimate from the scaled bounding box, not the enclosed volume; a flat mesh along an axis
  // gives 0.
  Vector3 d = Vector3::Scale(hi - lo, s);
  return std::fabs(d.x * d.y * d.z);
}

// ---------------------------------------------------------------- Physics

Vector3 Physics::gravity() { return PhysicsWorld3D::Get().gravity(); }
void Physics::SetGravity(Vector3 g) { PhysicsWorld3D::Get().SetGravity(g); }
bool Physics::queriesHitTriggers() { return PhysicsWorld3D::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool v) { PhysicsWorld3D::Get().queriesHitTriggers = v; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld3D::Get().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld3D::Get().GetIgnoreLayerCollision(a, b); }

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction q) {
  auto& w = PhysicsWorld3D::Get();
  // A buffer shared by all nearest-hit calls on the world, so it must be cleared before use and
  // the result copied out.
  std::vector<RaycastHit>& out = w.nearestHits;
  out.clear();
  w.Raycast(origin, direction, maxDistance, layerMask, w.HitsTriggers(q), false, out);
  // On a miss, hit is reset to defaults, so no data from an earlier ray remains in it.
  hit = out.empty() ? RaycastHit{} : out.front();
  return !out.empty();
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, QueryTriggerInteraction q) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, q);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            QueryTriggerInteraction q) {
  auto& w = PhysicsWorld3D::Get();
  std::vector<RaycastHit> out;
  w.Raycast(origin, direction, maxDistance, layerMask, w.HitsTriggers(q), true, out);
  return out;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
  auto& w = PhysicsWorld3D::Get();
  std::vector<Collider*> out;
  w.OverlapSphere(center, radius, layerMask, w.HitsTriggers(q), out);
  return out;
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction q) {
  // Runs the full overlap query and builds its list, so it costs as much as OverlapSphere.
  return !OverlapSphere(center, radius, layerMask, q).empty();
}

std::vector<Collider*> Physics::OverlapPoint(Vector3 point, int layerMask, QueryTriggerInteraction q) {
  // A point is tested as a sphere of radius 0.001, so a collider that close to the point counts
  // too.
  return OverlapSphere(point, 1e-3f, layerMask, q);
}

}  // namespace engine
