/*
 * Gives the 2D bodies, colliders, hinge joint and static queries their behaviour on top of the
 * Box2D world held by PhysicsWorld2D. Settings live in the components' own fields, and setters
 * store first, then push the value to the Box2D object if there is one, so values set early are
 * kept. Enabling registers a component with the world, creating the world if needed; disabling
 * only looks for an existing one. Body settings and joint limits are changed in place, while
 * collider shapes and joint anchors have to be rebuilt. Angles are degrees in the components and
 * radians in Box2D, so each crossing converts.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics2d/World2D.h"

namespace engine {

namespace {
b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
Vector2 V(b2Vec2 v) { return {v.x, v.y}; }
}  // namespace

// ---------------------------------------------------------------- Collision2D

GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision2D::transform() const { return collider ? &collider->transform() : nullptr; }
// Unlike gameObject() and transform(), this and the two accessors below dereference `collider`
// unchecked, so they need a Collision2D that has one.
const std::string& Collision2D::tag() const { return collider->gameObject()->tag; }
const std::string& Collision2D::name() const { return collider->gameObject()->name(); }
int Collision2D::layer() const { return collider->gameObject()->layer; }

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit2D::transform() const { return collider ? &collider->transform() : nullptr; }

// ---------------------------------------------------------------- Rigidbody2D

void Rigidbody2D::OnEnable() { PhysicsWorld2D::Get().AddBody(this); }

void Rigidbody2D::OnDisable() {
  // Find() may return null where Get() would create the world, so a late disable does not bring a
  // new world into being.
  if (auto* w = PhysicsWorld2D::Find()) w->RemoveBody(this);
}

// Pushes the whole group of settings at once, so a setter only has to store its field and call
// this. Without a body the values simply wait in the fields.
void Rigidbody2D::ApplySettings() {
  b2Body* b = rt_.v.body;
  if (!b) return;
  b->SetGravityScale(gravityScale_);
  b->SetLinearDamping(drag_);
  b->SetAngularDamping(angularDrag_);
  // A change of this flag makes Box2D zero the spin and recompute the mass from the fixtures,
  // which discards the mass set by ApplyMass(). SetConstraints() therefore calls ApplyMass()
  // afterwards.
  b->SetFixedRotation(freezeRotation());
  b->SetBullet(detection_ == CollisionDetectionMode2D::Continuous);
  b->SetSleepingAllowed(sleepMode_ != RigidbodySleepMode2D::NeverSleep);
}

// The body's mass is the set one, whatever the colliders' areas; their
// density only shapes the centre and the inertia.
void Rigidbody2D::ApplyMass() {
  // Lets Box2D derive mass, centre and inertia from the fixtures, then rescales them to the set
  // mass. Example: the fixtures give mass 2, centre (0.5, 0) and inertia 1 about the origin, and
  // the set mass is 3 with a custom centre (1, 0). About the old centre the inertia is (1 - 2 *
  // 0.25) * 3/2 = 0.75, and what is stored is 0.75 + 3 * 1 = 3.75.
  b2Body* b = rt_.v.body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  b->ResetMassData();
  b2MassData md;
  b->GetMassData(&md);
  // A zero or negative mass is raised to this floor for Box2D, while mass() still returns the
  // value as set.
  float m = std::max(mass_, 1e-4f);
  b2Vec2 c = customCenter_ ? B(center_) : md.center;
  float iCenter;
  if (md.mass > 0 && md.I > 0) {
    iCenter = (md.I - md.mass * b2Dot(md.center, md.center)) * (m / md.mass);
  } else {
    iCenter = m * 0.05f;  // no area (edges only, or no collider): a small disc's worth
  }
  md.mass = m;
  md.center = c;
  // Box2D expects the inertia about the body's origin, not its centre of mass, so the offset term
  // is added back for the final centre.
  md.I = freezeRotation() ? 0 : iCenter + m * b2Dot(c, c);
  b->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
  if (t == bodyType_) return;
  // Stored before the call, since BodyTypeChanged() receives only the component and has to find
  // the new type there.
  bodyType_ = t;
  if (auto* w = PhysicsWorld2D::Find()) w->BodyTypeChanged(this);
}

void Rigidbody2D::SetMass(float m) {
  mass_ = m;
  ApplyMass();
}

// The live body is authoritative; velocity_ holds just the last value set and does not follow the
// simulation here.
Vector2 Rigidbody2D::velocity() const { return rt_.v.body ? V(rt_.v.body->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  velocity_ = v;
  if (b2Body* b = rt_.v.body) {
    b->SetLinearVelocity(B(v));
    // A zero velocity leaves a sleeping body asleep.
    if (v.sqrMagnitude() > 0) b->SetAwake(true);
  }
}

float Rigidbody2D::angularVelocity() const {
  return rt_.v.body ? rt_.v.body->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float d) {
  angularVelocity_ = d;
  if (b2Body* b = rt_.v.body) {
    b->SetAngularVelocity(d * Mathf::Deg2Rad);
    if (d != 0) b->SetAwake(true);
  }
}

void Rigidbody2D::SetGravityScale(float s) {
  gravityScale_ = s;
  ApplySettings();
  // Box2D does not integrate sleeping bodies, so a resting one would ignore the new gravity scale
  // until something else woke it.
  if (rt_.v.body) rt_.v.body->SetAwake(true);
}
void Rigidbody2D::SetDrag(float d) {
  // Negative damping would speed the body up, so it is clamped to zero.
  drag_ = std::max(d, 0.f);
  ApplySettings();
}
void Rigidbody2D::SetAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.f);
  ApplySettings();
}
// Of the constraint bits, only FreezeRotation is passed to Box2D here. ApplyMass() must come
// second, because changing that flag resets the mass data.
void Rigidbody2D::SetConstraints(int c) {
  constraints_ = c;
  ApplySettings();
  ApplyMass();
}
void Rigidbody2D::SetFreezeRotation(bool f) {
  // Touches the rotation bit alone: with both position bits set, 3 becomes 7 when freezing and 7
  // goes back to 3 when releasing.
  SetConstraints(f ? constraints_ | RigidbodyConstraints2D::FreezeRotation
                   : constraints_ & ~RigidbodyConstraints2D::FreezeRotation);
}
void Rigidbody2D::SetSleepMode(RigidbodySleepMode2D m) {
  sleepMode_ = m;
  ApplySettings();
}
void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D m) {
  detection_ = m;
  ApplySettings();
}

Vector2 Rigidbody2D::centerOfMass() const {
  if (rt_.v.body) return V(rt_.v.body->GetLocalCenter());
  // Without a body there are no fixtures to derive a centre from, so an automatic centre reads as
  // the origin.
  return customCenter_ ? center_ : Vector2{};
}
void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  customCenter_ = true;
  center_ = local;
  ApplyMass();
}
void Rigidbody2D::ResetCenterOfMass() {
  customCenter_ = false;
  // ApplyMass() starts by recomputing from the fixtures, so with the custom flag cleared their
  // centre takes over again.
  ApplyMass();
}
Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (rt_.v.body) return V(rt_.v.body->GetWorldCenter());
  Vector3 p = transform().TransformPoint(Vector3(centerOfMass()));
  return {p.x, p.y};
}
float Rigidbody2D::inertia() const {
  if (!rt_.v.body) return 0;
  // Box2D reports inertia about the body's origin; subtracting mass times squared centre distance
  // gives it about the centre of mass. With 3.75, mass 3 and centre (1, 0) the result is 0.75.
  return rt_.v.body->GetInertia() - rt_.v.body->GetMass() * b2Dot(rt_.v.body->GetLocalCenter(), rt_.v.body->GetLocalCenter());
}

Vector2 Rigidbody2D::position() const {
  if (rt_.v.body) return V(rt_.v.body->GetPosition());
  Vector3 p = transform().position();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
  Transform& t = transform();
  Vector3 cur = t.position();
  // Keeps the object's z, which the 2D world does not know.
  t.SetPosition({p.x, p.y, cur.z});
  if (b2Body* b = rt_.v.body) {
    b->SetTransform(B(p), b->GetAngle());
    b->SetAwake(true);
    // Records the new pose as already synced, so the sync before the next step does not take it
    // for an outside move. It is read back from the transform so that it matches what the
    // transform reports.
    rt_.v.syncedPos = t.position();
    rt_.v.syncedRot = t.rotation();
  }
}

float Rigidbody2D::rotation() const {
  if (rt_.v.body) return rt_.v.body->GetAngle() * Mathf::Rad2Deg;
  // Turns the x axis by the rotation and measures its direction: a quarter turn gives (0, 1),
  // hence 90. This stays within -180 to 180, whereas the body's own angle above keeps counting
  // past full turns.
  Vector3 r = transform().rotation() * Vector3::right();
  return std::atan2(r.y, r.x) * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = transform();
  // Replaces the whole rotation, so any tilt about x or y is lost.
  t.SetRotation(Quaternion::Euler(0, 0, degrees));
  if (b2Body* b = rt_.v.body) {
    b->SetTransform(b->GetPosition(), degrees * Mathf::Deg2Rad);
    b->SetAwake(true);
    rt_.v.syncedPos = t.position();
    rt_.v.syncedRot = t.rotation();
  }
}

// Only notes a target for the next step; a second call before then overwrites the first. With no
// body there is nothing to sweep, so it teleports at once.
void Rigidbody2D::MovePosition(Vector2 p) {
  if (!rt_.v.body) {
    SetPosition(p);
    return;
  }
  rt_.v.hasMove = true;
  rt_.v.moveTarget = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!rt_.v.body) {
    SetRotation(degrees);
    return;
  }
  rt_.v.hasMoveRot = true;
  rt_.v.moveAngle = degrees * Mathf::Deg2Rad;
}

// Ignored unless the body is dynamic. Force acts over the coming step, Impulse changes velocity at
// once divided by mass, and VelocityChange ignores mass: on a mass of 2, an impulse of 4 adds 2 to
// the speed and a velocity change of 4 adds 4.
void Rigidbody2D::AddForce(Vector2 f, ForceMode2D mode) {
  b2Body* b = rt_.v.body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  switch (mode) {
    case ForceMode2D::Force: b->ApplyForceToCenter(B(f), true); break;
    case ForceMode2D::Impulse: b->ApplyLinearImpulseToCenter(B(f), true); break;
    case ForceMode2D::VelocityChange:
      b->SetLinearVelocity(b->GetLinearVelocity() + B(f));
      b->SetAwake(true);
      break;
  }
}

void Rigidbody2D::AddForceAtPosition(Vector2 f, Vector2 p, ForceMode2D mode) {
  b2Body* b = rt_.v.body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  switch (mode) {
    case ForceMode2D::Force: b->ApplyForce(B(f), B(p), true); break;
    case ForceMode2D::Impulse: b->ApplyLinearImpulse(B(f), B(p), true); break;
    // Multiplying by the mass cancels Box2D's division, so the centre's velocity changes by
    // exactly `f`. Off centre the impulse also adds spin, which still depends on the inertia.
    case ForceMode2D::VelocityChange: b->ApplyLinearImpulse(b->GetMass() * B(f), B(p), true); break;
  }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  b2Body* b = rt_.v.body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  switch (mode) {
    case ForceMode2D::Force: b->ApplyTorque(torque, true); break;
    case ForceMode2D::Impulse: b->ApplyAngularImpulse(torque, true); break;
    case ForceMode2D::VelocityChange:
      // Only this mode takes degrees per second; the torque and angular impulse above are passed
      // on unconverted.
      b->SetAngularVelocity(b->GetAngularVelocity() + torque * Mathf::Deg2Rad);
      b->SetAwake(true);
      break;
  }
}

// Combines linear velocity with spin: a body turning in place at 180 degrees per second moves a
// point one unit to its right at about (0, 3.14).
Vector2 Rigidbody2D::GetPointVelocity(Vector2 p) const {
  if (!rt_.v.body) return {};
  return V(rt_.v.body->GetLinearVelocityFromWorldPoint(B(p)));
}

bool Rigidbody2D::IsSleeping() const { return rt_.v.body && !rt_.v.body->IsAwake(); }
void Rigidbody2D::Sleep() {
  // Box2D also zeroes a body's velocities and pending forces when it is put to sleep, so WakeUp()
  // does not resume the earlier motion.
  if (rt_.v.body) rt_.v.body->SetAwake(false);
}
void Rigidbody2D::WakeUp() {
  if (rt_.v.body) rt_.v.body->SetAwake(true);
}

// ---------------------------------------------------------------- Collider2D

void Collider2D::OnEnable() { PhysicsWorld2D::Get().AttachCollider(this, true); }

void Collider2D::OnDisable() {
  if (auto* w = PhysicsWorld2D::Find()) w->DetachCollider(this, true);
}

// Shape setters store their value and call this, since the fixtures hold copies of it. A collider
// that is not live is skipped.
void Collider2D::Rebuild() {
  if (!rt_.v.live) return;
  if (auto* w = PhysicsWorld2D::Find()) w->RebuildCollider(this);
}

void Collider2D::SetIsTrigger(bool t) {
  if (t == isTrigger_) return;
  isTrigger_ = t;
  Rebuild();
}
void Collider2D::SetOffset(Vector2 o) {
  offset_ = o;
  Rebuild();
}
void Collider2D::SetDensity(float d) {
  density_ = std::max(d, 0.f);
  Rebuild();
}
void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& m) {
  material_ = m;
  Rebuild();
}

// In a collider's runtime state `body` is the Rigidbody2D component, while in a Rigidbody2D's it
// is the Box2D body.
Rigidbody2D* Collider2D::attachedRigidbody() const { return rt_.v.live ? rt_.v.body : nullptr; }

Bounds Collider2D::bounds() const {
  if (rt_.v.fixtures.empty()) return Bounds(transform().position(), Vector3::zero());
  float inf = Mathf::Infinity;
  // Starts inside out, so the first point added sets all four sides.
  Vector2 lo{inf, inf}, hi{-inf, -inf};
  auto add = [&](b2Vec2 p, float r) {
    lo.x = std::min(lo.x, p.x - r);
    lo.y = std::min(lo.y, p.y - r);
    hi.x = std::max(hi.x, p.x + r);
    hi.y = std::max(hi.y, p.y + r);
  };
  for (b2Fixture* f : rt_.v.fixtures) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    const b2Shape* s = f->GetShape();
    switch (s->GetType()) {
      case b2Shape::e_circle: {
        auto* c = static_cast<const b2CircleShape*>(s);
        // A circle needs just its centre transformed, as rotation does not change its extent:
        // centre (2, 1) with radius 0.5 spans 1.5 to 2.5 by 0.5 to 1.5.
        add(b2Mul(xf, c->m_p), c->m_radius);
        break;
      }
      case b2Shape::e_polygon: {
        auto* p = static_cast<const b2PolygonShape*>(s);
        for (int i = 0; i < p->m_count; ++i) add(b2Mul(xf, p->m_vertices[i]), 0);
        break;
      }
      case b2Shape::e_edge: {
        auto* e = static_cast<const b2EdgeShape*>(s);
        add(b2Mul(xf, e->m_vertex1), 0);
        add(b2Mul(xf, e->m_vertex2), 0);
        break;
      }
      default: break;
    }
  }
  float z = transform().position().z;
  // The box is flat, with both z limits at the object's own z.
  return Bounds::FromMinMax({lo.x, lo.y, z}, {hi.x, hi.y, z});
}

// True if any one fixture contains the point. Edges have no interior in Box2D, so an edge collider
// never does.
bool Collider2D::OverlapPoint(Vector2 p) const {
  for (b2Fixture* f : rt_.v.fixtures)
    if (f->TestPoint(B(p))) return true;
  return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
  auto* w = PhysicsWorld2D::Find();
  return w && other && w->IsTouching(this, other);
}

void BoxCollider2D::SetSize(Vector2 s) {
  size_ = s;
  Rebuild();
}
// The sink takes half extents: size (1, 1) is passed as (0.5, 0.5).
void BoxCollider2D::BuildShapes(ShapeSink& sink) const { sink.Box(offset(), size_ * 0.5f); }

void CircleCollider2D::SetRadius(float r) {
  radius_ = r;
  Rebuild();
}
void CircleCollider2D::BuildShapes(ShapeSink& sink) const { sink.Circle(offset(), radius_); }

void PolygonCollider2D::SetPoints(std::vector<Vector2> p) {
  points_ = std::move(p);
  Rebuild();
}
void PolygonCollider2D::BuildShapes(ShapeSink& sink) const {
  // The offset goes onto a copy, so points() keeps returning the outline as it was set.
  std::vector<Vector2> p(points_);
  for (auto& v : p) v += offset();
  sink.Polygon(p.data(), static_cast<int>(p.size()));
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> p) {
  points_ = std::move(p);
  Rebuild();
}
void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
  std::vector<Vector2> p(points_);
  for (auto& v : p) v += offset();
  sink.Chain(p.data(), static_cast<int>(p.size()));
}

void CapsuleCollider2D::SetSize(Vector2 s) {
  size_ = s;
  Rebuild();
}
void CapsuleCollider2D::SetDirection(CapsuleDirection2D d) {
  direction_ = d;
  Rebuild();
}
// Builds the capsule from a box with a circle at each end. The default vertical size (0.5, 1)
// gives r = 0.25 and half = 0.5 - 0.25 = 0.25: a box of half extents (0.25, 0.25) and circles at y
// = 0.25 and -0.25, reaching from -0.5 to 0.5.
void CapsuleCollider2D::BuildShapes(ShapeSink& sink) const {
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float across = std::fabs(vertical ? size_.x : size_.y);
  float along = std::fabs(vertical ? size_.y : size_.x);
  float r = std::max(across, kMinThickness) * 0.5f;
  // When the length does not exceed the width this is zero and a single circle remains; a vertical
  // size of (1, 0.5) becomes a circle of diameter 1. The box and second circle are then skipped,
  // as the box would have no area and the circle would repeat the first.
  float half = std::max(along * 0.5f - r, 0.f);
  Vector2 axis = vertical ? Vector2{0, 1} : Vector2{1, 0};
  if (half > 0) sink.Box(offset(), vertical ? Vector2{r, half} : Vector2{half, r});
  sink.Circle(offset() + axis * half, r);
  if (half > 0) sink.Circle(offset() - axis * half, r);
}

// ---------------------------------------------------------------- HingeJoint2D

void HingeJoint2D::OnEnable() { PhysicsWorld2D::Get().AddJoint(this); }

void HingeJoint2D::OnDisable() {
  if (auto* w = PhysicsWorld2D::Find()) w->RemoveJoint(this);
}

// Box2D fixes a joint's bodies, anchors and collision flag at creation, so changing one means
// removing and adding the joint. The angle is then measured from the bodies' current pose, which
// also shifts what the limits mean.
void HingeJoint2D::Recreate() {
  if (!rt_.v.live) return;
  if (auto* w = PhysicsWorld2D::Find()) {
    w->RemoveJoint(this);
    w->AddJoint(this);
  }
}

// Updates limits and motor on the existing joint, so its zero angle is kept, unlike with
// Recreate().
void HingeJoint2D::Apply() {
  auto* j = static_cast<b2RevoluteJoint*>(rt_.v.joint);
  if (!j) return;
  // Box2D requires lower <= upper, so the limits are sorted: min 30 and max -10 give the range -10
  // to 30.
  float lo = std::min(limits_.min, limits_.max) * Mathf::Deg2Rad;
  float hi = std::max(limits_.min, limits_.max) * Mathf::Deg2Rad;
  j->SetLimits(lo, hi);
  j->EnableLimit(useLimits_);
  j->SetMotorSpeed(motor_.motorSpeed * Mathf::Deg2Rad);
  j->SetMaxMotorTorque(std::max(motor_.maxMotorTorque, 0.f));
  j->EnableMotor(useMotor_);
  // A resting body would not respond to a new motor or limit while asleep.
  j->GetBodyB()->SetAwake(true);
}

void HingeJoint2D::SetConnectedBody(Rigidbody2D* b) {
  connected_ = b;
  Recreate();
}
void HingeJoint2D::SetAnchor(Vector2 a) {
  anchor_ = a;
  Recreate();
}
void HingeJoint2D::SetConnectedAnchor(Vector2 a) {
  connectedAnchor_ = a;
  // An anchor set by hand turns automatic placement off, and this has to happen before the joint
  // is remade.
  autoConnected_ = false;
  Recreate();
}
void HingeJoint2D::SetAutoConfigureConnectedAnchor(bool v) {
  autoConnected_ = v;
  Recreate();
}
void HingeJoint2D::SetEnableCollision(bool v) {
  enableCollision_ = v;
  Recreate();
}
void HingeJoint2D::SetUseLimits(bool v) {
  useLimits_ = v;
  Apply();
}
void HingeJoint2D::SetLimits(JointAngleLimits2D l) {
  limits_ = l;
  Apply();
}
void HingeJoint2D::SetUseMotor(bool v) {
  useMotor_ = v;
  Apply();
}
void HingeJoint2D::SetMotor(JointMotor2D m) {
  motor_ = m;
  Apply();
}
float HingeJoint2D::jointAngle() const {
  auto* j = static_cast<b2RevoluteJoint*>(rt_.v.joint);
  return j ? j->GetJointAngle() * Mathf::Rad2Deg : 0.f;
}
float HingeJoint2D::jointSpeed() const {
  auto* j = static_cast<b2RevoluteJoint*>(rt_.v.joint);
  return j ? j->GetJointSpeed() * Mathf::Rad2Deg : 0.f;
}

// ---------------------------------------------------------------- Physics2D

Vector2 Physics2D::gravity() { return PhysicsWorld2D::Get().gravity(); }
// Get() creates the world on demand, so gravity can be set before any body or collider exists.
void Physics2D::SetGravity(Vector2 g) { PhysicsWorld2D::Get().SetGravity(g); }
bool Physics2D::queriesHitTriggers() { return PhysicsWorld2D::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool v) { PhysicsWorld2D::Get().queriesHitTriggers = v; }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld2D::Get().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld2D::Get().GetIgnoreLayerCollision(a, b); }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask, QueryTriggers2D q) {
  auto& w = PhysicsWorld2D::Get();
  // Borrows the world's buffer to avoid an allocation per ray. The hit is returned by value, so
  // the next ray may overwrite the buffer.
  std::vector<RaycastHit2D>& out = w.nearestHits;
  out.clear();
  w.Raycast(origin, direction, distance, layerMask, w.HitsTriggers(q), false, out);
  // A miss returns a hit without a collider, which tests false.
  return out.empty() ? RaycastHit2D{} : out.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                QueryTriggers2D q) {
  auto& w = PhysicsWorld2D::Get();
  std::vector<RaycastHit2D> out;
  w.Raycast(origin, direction, distance, layerMask, w.HitsTriggers(q), true, out);
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask, QueryTriggers2D q) {
  auto& w = PhysicsWorld2D::Get();
  // Returns the first collider found, whatever its z; PickAt() is the one that compares depth.
  std::vector<Collider2D*> out;
  w.OverlapPoint(point, layerMask, w.HitsTriggers(q), out);
  return out.empty() ? nullptr : out.front();
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask, QueryTriggers2D q) {
  // Gathers every overlap before taking the first, so it costs as much as OverlapCircleAll().
  auto all = OverlapCircleAll(center, radius, layerMask, q);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask, QueryTriggers2D q) {
  auto& w = PhysicsWorld2D::Get();
  std::vector<Collider2D*> out;
  w.OverlapCircle(center, radius, layerMask, w.HitsTriggers(q), out);
  return out;
}

GameObject* physics2d::PickAt(Vector2 worldPoint) {
  auto* w = PhysicsWorld2D::Find();
  if (!w) return nullptr;
  std::vector<Collider2D*> found;
  // Passing true lets triggers be picked whatever the global query setting; the mask leaves out
  // layer 2.
  w->OverlapPoint(worldPoint, Physics2D::DefaultRaycastLayers, true, found);
  Collider2D* best = nullptr;
  float bestZ = Mathf::Infinity;
  for (Collider2D* c : found) {  // oldest first, so `<=` keeps the newest on a tie
    float z = c->transform().position().z;
    // With z values 0, -1, -1 in order, the third is chosen: the second beats the first, and the
    // tie goes to the later one.
    if (z <= bestZ) {
      best = c;
      bestZ = z;
    }
  }
  return best ? best->gameObject() : nullptr;
}

}  // namespace engine
