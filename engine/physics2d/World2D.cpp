/*
 * Runs the 2D physics world on Box2D and keeps it in step with the engine's transforms.
 * Rigidbodies, colliders and hinge joints register here, and each Box2D object made for them
 * carries a pointer back to its component. A fixed step pushes transform and layer changes into
 * Box2D, steps it, writes the resulting poses back, then gathers touching pairs and dispatches
 * contact events. Structural changes raise a shared rescan flag that decides whether old contact
 * results may be reused. Raycasts and overlap queries read the same world and filter by layer and
 * trigger state.
 */
#include "engine/physics2d/World2D.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/media/Camera.h"
#include "engine/media/DrawPose.h"
#include "engine/physics_shared/WorldLists.h"

namespace engine {

namespace {

// Rotates the x axis by the quaternion and takes its heading in the xy plane: a quarter turn about
// z sends (1,0) to (0,1), giving pi/2. The result lies between -pi and pi, so whole turns are
// lost.
float AngleOf(const Quaternion& q) {
  Vector3 r = q * Vector3::right();
  return std::atan2(r.y, r.x);
}

// Quaternion::Euler(0, 0, degrees), the same bits, without the two turns that are zero.
Quaternion ZRotation(float degrees) {
  // A quaternion stores half the angle: 90 degrees gives h = pi/4, so z and w are both about
  // 0.707.
  const float h = degrees * Mathf::Deg2Rad * 0.5f;
  return {0, 0, std::sin(h), std::cos(h)};
}

b2Vec2 B(Vector2 v) { return {v.x, v.y}; }
Vector2 V(b2Vec2 v) { return {v.x, v.y}; }

// Twice the signed area of triangle o, a, b: positive when the turn is counter-clockwise, zero
// when the points are in line. The products are taken in double to limit cancellation on thin
// shapes.
double Cross(Vector2 o, Vector2 a, Vector2 b) {
  return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

// Shoelace formula, positive for a counter-clockwise outline. For the unit square (0,0), (1,0),
// (1,1), (0,1) the terms are 0, 1, 1, 0, so the area is 1.
double SignedArea(const std::vector<Vector2>& p) {
  double s = 0;
  for (size_t i = 0, n = p.size(); i < n; ++i) {
    const Vector2& a = p[i];
    const Vector2& b = p[(i + 1) % n];
    s += double(a.x) * b.y - double(b.x) * a.y;
  }
  return s * 0.5;
}

// Expects counter-clockwise points, since a clockwise outline turns right at its corners and fails
// at once. Corners in line give 0 and are accepted.
bool IsConvex(const std::vector<Vector2>& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
  return true;
}

// The edges count as inside, so a vertex lying exactly on a candidate ear's border also blocks
// that ear. The triangle must be counter-clockwise.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Counter-clockwise outline into triangles (ear clipping; outlines are small).
void Triangulate(std::vector<Vector2> p, std::vector<std::array<Vector2, 3>>& out) {
  // Each pass cuts one corner off, so an outline of n points ends as n - 2 triangles: 5 points
  // lose two ears and the last 3 form the third triangle.
  while (p.size() > 3) {
    size_t n = p.size();
    bool clipped = false;
    for (size_t i = 0; i < n; ++i) {
      Vector2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
      // A reflex or straight corner cannot be an ear.
      if (Cross(a, b, c) <= 0) continue;
      bool ear = true;
      for (size_t k = 0; k < n && ear; ++k) {
        if (k == i || k == (i + 1) % n || k == (i + n - 1) % n) continue;
        if (InTriangle(p[k], a, b, c)) ear = false;
      }
      if (!ear) continue;
      out.push_back({a, b, c});
      // Removing the tip joins its two neighbours. The indices have shifted, so the scan stops
      // here and starts over on the shorter outline.
      p.erase(p.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) return;  // self-intersecting outline: keep what was clipped
  }
  if (p.size() == 3) out.push_back({p[0], p[1], p[2]});
}

// Builds fixtures on `target` for one collider, mapping its local points
// through the collider's transform into the target body's frame.
class FixtureSink final : public Collider2D::ShapeSink {
 public:
  // The body's transform is read once here, so the body must already stand where the fixtures are
  // to be measured from. New fixtures are appended straight to the collider's own list.
  FixtureSink(Collider2D* c, b2Body* target, std::vector<b2Fixture*>& out) : c_(c), body_(target), out_(out) {
    const Transform& t = c->transform();
    xf_ = target->GetTransform();
    Vector3 s = t.lossyScale();
    sx_ = std::fabs(s.x);
    sy_ = std::fabs(s.y);
    // Shapes are stored in the body's frame, so only the rotation relative to the body remains: a
    // collider at 50 degrees under a body at 20 is built at 30.
    angle_ = AngleOf(t.rotation()) - target->GetAngle();
    def_.density = c->density();
    def_.friction = c->friction();
    def_.restitution = c->bounciness();
    def_.isSensor = c->isTrigger();
    // This pointer is how a fixture met in a contact, ray or query leads back to its collider.
    def_.userData.pointer = reinterpret_cast<uintptr_t>(c);
  }

  // Goes local to world through the collider's own transform, then world to body through the
  // inverse of the body's. Scale and any parents in between are thereby baked into the points.
  b2Vec2 Map(Vector2 local) const {
    Vector3 w = c_->transform().TransformPoint(Vector3(local));
    return b2MulT(xf_, b2Vec2(w.x, w.y));
  }

  void Circle(Vector2 center, float radius) override {
    b2CircleShape s;
    s.m_p = Map(center);
    // A Box2D circle cannot become an ellipse, so the larger scale wins: radius 0.5 under scale
    // (2, 1) becomes 1. The lower bound keeps a collider scaled to nothing from having no size.
    s.m_radius = std::max(radius * std::max(sx_, sy_), Collider2D::kMinThickness * 0.5f);
    Add(s);
  }

  void Box(Vector2 center, Vector2 half) override {
    b2PolygonShape s;
    // Half extents are taken without sign, so a mirrored scale still gives a valid box, and a flat
    // box keeps a minimum thickness.
    float hx = std::max(std::fabs(half.x) * sx_, Collider2D::kMinThickness * 0.5f);
    float hy = std::max(std::fabs(half.y) * sy_, Collider2D::kMinThickness * 0.5f);
    s.SetAsBox(hx, hy, Map(center), angle_);
    Add(s);
  }

  // Welds close points, fixes the winding, then adds one convex fixture or a set of triangles.
  // Outlines with fewer than 3 distinct points or almost no area add nothing.
  void Polygon(const Vector2* pts, int count) override {
    std::vector<Vector2> p;
    for (int i = 0; i < count; ++i) {
      b2Vec2 m = Map(pts[i]);
      Vector2 v{m.x, m.y};
      // Compared as squared length, so points closer than 1e-4 units merge.
      if (!p.empty() && (v - p.back()).sqrMagnitude() < 1e-8f) continue;
      p.push_back(v);
    }
    while (p.size() > 1 && (p.front() - p.back()).sqrMagnitude() < 1e-8f) p.pop_back();
    if (p.size() < 3) return;
    double area = SignedArea(p);
    if (std::fabs(area) < 1e-6) return;
    // IsConvex and Triangulate both rely on counter-clockwise order, and a mirrored transform
    // turns the outline round, so this must come before either.
    if (area < 0) std::reverse(p.begin(), p.end());
    // Box2D polygons must be convex and have at most b2_maxPolygonVertices corners. Anything else
    // goes through triangles.
    if (p.size() <= b2_maxPolygonVertices && IsConvex(p)) {
      AddPolygon(p.data(), static_cast<int>(p.size()));
      return;
    }
    std::vector<std::array<Vector2, 3>> tris;
    Triangulate(p, tris);
    // Cross gives twice the area, so 2e-6 here is the same limit as the 1e-6 used for the whole
    // outline. Slivers below it are dropped.
    for (auto& t : tris)
      if (std::fabs(Cross(t[0], t[1], t[2])) > 2e-6) AddPolygon(t.data(), 3);
  }

  // Each pair of neighbouring points becomes its own two-sided edge, so n points give up to n - 1
  // fixtures. The chain is not closed unless the last point repeats the first.
  void Chain(const Vector2* pts, int count) override {
    for (int i = 0; i + 1 < count; ++i) {
      b2Vec2 a = Map(pts[i]), b = Map(pts[i + 1]);
      // Box2D treats lengths under its linear slop as no length at all, so such segments are left
      // out.
      if (b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
      b2EdgeShape s;
      s.SetTwoSided(a, b);
      Add(s);
    }
  }

 private:
  // The buffer holds b2_maxPolygonVertices entries, so n must not exceed that. The callers pass
  // either a checked outline or 3 points.
  void AddPolygon(const Vector2* p, int n) {
    b2Vec2 v[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) v[i] = B(p[i]);
    b2PolygonShape s;
    s.Set(v, n);
    Add(s);
  }
  void Add(const b2Shape& s) {
    // CreateFixture clones the shape, which is why callers can hand over one that lives on their
    // stack.
    def_.shape = &s;
    out_.push_back(body_->CreateFixture(&def_));
  }

  Collider2D* c_;
  b2Body* body_;
  std::vector<b2Fixture*>& out_;
  b2Transform xf_;
  float sx_ = 1, sy_ = 1, angle_ = 0;
  b2FixtureDef def_;
};

// Collects what the broad phase reports. That is only a bounding box match, so a caller that needs
// real contact must test the shapes itself.
struct QueryCollect final : b2QueryCallback {
  std::vector<b2Fixture*>& out;
  explicit QueryCollect(std::vector<b2Fixture*>& o) : out(o) {}
  bool ReportFixture(b2Fixture* f) override {
    out.push_back(f);
    // True keeps the query going; false would end it at the first fixture.
    return true;
  }
};

}  // namespace

// ---------------------------------------------------------------- service

PhysicsWorld2D::PhysicsWorld2D() {
  world_ = std::make_unique<b2World>(B(gravity_));
  world_->SetContactFilter(this);
  world_->SetDestructionListener(this);
  b2BodyDef def;
  // A default body is static and sits at the origin. Without fixtures it collides with nothing and
  // serves as the other end of hinges that have no connected body.
  ground_ = world_->CreateBody(&def);
  // Pointer events reach 2D objects through the main camera.
  Input::SetWorldPicker([](Vector2 screen) -> GameObject* {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Vector3 w;
    if (cam->orthographic) {
      w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    } else {  // where the ray meets the plane z = 0
      Vector3 o, d;
      cam->ScreenPointToRay(screen, o, d);
      // A ray parallel to the plane would divide by almost zero below.
      if (std::fabs(d.z) < 1e-6f) return nullptr;
      // Solves o.z + t * d.z = 0: a camera at z = -10 looking along d.z = 0.5 reaches the plane at
      // t = 20. A negative t means the plane lies behind the camera.
      float t = -o.z / d.z;
      if (t < 0) return nullptr;
      w = o + d * t;
    }
    return physics2d::PickAt({w.x, w.y});
  });
}

PhysicsWorld2D::~PhysicsWorld2D() {
  // Components normally leave before the service; anything still here lets go.
  for (auto* rb : bodies_) rb->rt_.v.body = nullptr, rb->rt_.v.index = -1;
  // The Box2D objects die with the world, so the components' pointers and indices are cleared
  // first and a later detach finds nothing to do.
  for (auto* c : colliders_) {
    auto& r = c->rt_.v;
    r.live = false;
    r.fixtures.clear();
    r.b2body = nullptr;
    r.body = nullptr;
    r.index = r.staticIndex = -1;
  }
  for (auto* j : joints_) j->rt_.v = {};
  world_->SetDestructionListener(nullptr);
}

PhysicsWorld2D& PhysicsWorld2D::Get() { return physics::GetWorld<PhysicsWorld2D>(); }
PhysicsWorld2D* PhysicsWorld2D::Find() { return physics::FindWorld<PhysicsWorld2D>(); }

void PhysicsWorld2D::SetGravity(Vector2 g) {
  gravity_ = g;
  world_->SetGravity(B(g));
  // Sleeping bodies are not integrated, so without this they would hang where they rest under the
  // new gravity. A rigidbody is in bodies_ only while it has a body, so the pointer needs no
  // check.
  for (auto* rb : bodies_) rb->rt_.v.body->SetAwake(true);
}

void PhysicsWorld2D::OnSceneUnloading(const Scene&) {
  // Before the next scene builds, so what its builder, Awake or Start set wins,
  // and one game's gravity never leaks into the next.
  SetGravity(Physics2D::kDefaultGravity);
}

void PhysicsWorld2D::OnSceneLoaded(const Scene&) {
  // The old scene's contacts went with its objects.
  contacts_.DropForgotten();
  rescan_ = true;
}

void PhysicsWorld2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!layers_.SetIgnored(a, b, ignore)) return;
  // Refilter makes Box2D ask ShouldCollide again for contacts that already exist. Without it, a
  // pair touching now would keep its old answer.
  rescan_ = true;
  for (auto* c : colliders_)
    for (auto* f : c->rt_.v.fixtures) f->Refilter();
}

bool PhysicsWorld2D::GetIgnoreLayerCollision(int a, int b) const { return layers_.Ignored(a, b); }

// Box2D asks this before it makes a contact. The cached layer is used rather than the object's
// current one, so a layer change counts only once PreStep has copied it.
bool PhysicsWorld2D::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider2D* a = ColliderOf(fa);
  const Collider2D* b = ColliderOf(fb);
  if (!a || !b || a == b) return false;
  return LayersCollide(a->rt_.v.layer, b->rt_.v.layer);
}

// Box2D calls this for joints that vanish because one of their bodies was destroyed, not for an
// explicit DestroyJoint. The stored pointer is dropped before it can dangle.
void PhysicsWorld2D::SayGoodbye(b2Joint* joint) {
  auto* j = reinterpret_cast<HingeJoint2D*>(joint->GetUserData().pointer);
  if (!j || j->rt_.v.joint != joint) return;
  j->rt_.v.joint = nullptr;
  rescan_ = true;
  // Made again once both bodies are back.
  if (std::find(pendingJoints_.begin(), pendingJoints_.end(), j) == pendingJoints_.end())
    pendingJoints_.push_back(j);
}

// ---------------------------------------------------------------- bodies

Rigidbody2D* PhysicsWorld2D::BodyFor(const Collider2D* c) const {
  // Walks from the collider's own object up through its parents and returns the nearest rigidbody
  // that has a live body. Those without one are passed over, which RemoveBody relies on to find
  // the next body up.
  for (GameObject* g = c->gameObject(); g; g = g->parent()) {
    for (auto& comp : g->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb && rb->rt_.v.body) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld2D::AddBody(Rigidbody2D* rb) {
  auto& r = rb->rt_.v;
  if (r.body) return;
  rescan_ = true;
  Transform& t = rb->transform();
  b2BodyDef def;
  Vector3 p = t.position();
  def.position.Set(p.x, p.y);
  def.angle = AngleOf(t.rotation());
  def.type = rb->bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb->bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                       : b2_staticBody;
  // RemoveBody saves the velocities into these same fields, so a body that leaves and comes back
  // carries on with its motion.
  def.linearVelocity = B(rb->velocity_);
  def.angularVelocity = rb->angularVelocity_ * Mathf::Deg2Rad;
  def.awake = rb->sleepMode_ != RigidbodySleepMode2D::StartAsleep;
  def.allowSleep = rb->sleepMode_ != RigidbodySleepMode2D::NeverSleep;
  def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
  r.body = world_->CreateBody(&def);
  r.index = static_cast<int>(bodies_.size());
  bodies_.push_back(rb);
  // The pose just used is remembered, so the next PreStep does not take it for a move made by
  // code.
  r.syncedPos = p;
  r.syncedRot = t.rotation();
  rb->ApplySettings();

  // Colliders already in the world whose nearest body is now this one move onto it.
  rb->gameObject()->GetComponentsInChildren(underBody_);
  for (Collider2D* c : underBody_) {
    // Colliders under a nearer rigidbody stay with that one, and those already here are left
    // alone.
    if (!c->rt_.v.live || BodyFor(c) != rb || c->rt_.v.body == rb) continue;
    // Not final: the collider keeps its uid and its place in colliders_ and only changes the body
    // that carries its fixtures.
    DetachCollider(c, false);
    AttachCollider(c, false);
  }
  rb->ApplyMass();
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* rb) {
  DrawPoses::Forget(rb->gameObject());
  auto& r = rb->rt_.v;
  if (!r.body) return;
  rescan_ = true;
  // A parked ball leaves the world at every delivery: no allocation for it.
  std::vector<Collider2D*>& moved = moved_;
  moved.clear();
  // Copied to a separate list because the final detach below removes entries from colliders_,
  // which must not happen while walking it.
  for (Collider2D* c : colliders_)
    if (c->rt_.v.body == rb) moved.push_back(c);
  for (Collider2D* c : moved) {
    c->rt_.v.fixtures.clear();  // they go with the body
    c->rt_.v.b2body = nullptr;
    c->rt_.v.body = nullptr;
  }
  b2Body* body = r.body;
  // Cleared before the reattach below, so that BodyFor no longer finds this rigidbody.
  r.body = nullptr;
  rb->velocity_ = V(body->GetLinearVelocity());
  rb->angularVelocity_ = body->GetAngularVelocity() * Mathf::Rad2Deg;
  // This also destroys the joints on the body, and SayGoodbye queues each of them to be made
  // again.
  world_->DestroyBody(body);
  physics::SwapRemove(bodies_, r.index, [](Rigidbody2D* b) -> int& { return b->rt_.v.index; });
  // A collider left on an active object falls back to the next body up, or stands alone.
  for (Collider2D* c : moved)
    if (c->gameObject()->activeInHierarchy()) AttachCollider(c, false);
    else DetachCollider(c, true);
}

void PhysicsWorld2D::BodyTypeChanged(Rigidbody2D* rb) {
  auto& r = rb->rt_.v;
  if (!r.body) return;
  b2BodyType t = rb->bodyType_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                 : rb->bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                           : b2_staticBody;
  if (r.body->GetType() == t) return;
  rescan_ = true;
  b2Vec2 v = r.body->GetLinearVelocity();
  float w = r.body->GetAngularVelocity();
  r.body->SetType(t);
  if (t != b2_staticBody) {  // a switch between kinematic and dynamic keeps the motion
    r.body->SetLinearVelocity(v);
    r.body->SetAngularVelocity(w);
  }
  // SetType makes Box2D work the mass out afresh from the fixtures, so the rigidbody's own
  // settings have to be applied again afterwards.
  rb->ApplyMass();
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld2D::AttachCollider(Collider2D* c, bool fresh) {
  auto& r = c->rt_.v;
  rescan_ = true;
  // A fresh collider is new to the world and gets a uid and a list entry. Otherwise it is only
  // changing bodies and keeps both.
  if (fresh) {
    if (r.live) return;
    r.live = true;
    r.uid = ++uidSeq_;
    r.index = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    r.layer = c->gameObject()->layer;
  }
  Rigidbody2D* rb = BodyFor(c);
  r.body = rb;
  if (rb) {
    r.b2body = rb->rt_.v.body;
  } else {
    Transform& t = c->transform();
    b2BodyDef def;
    Vector3 p = t.position();
    def.position.Set(p.x, p.y);
    def.angle = AngleOf(t.rotation());
    // With no rigidbody above it, the collider owns a static body of its own. A staticIndex of 0
    // or more marks that ownership, and DetachCollider uses it to decide whether to destroy the
    // body or just the fixtures.
    r.b2body = world_->CreateBody(&def);
    r.staticIndex = static_cast<int>(statics_.size());
    statics_.push_back(c);
    r.syncedPos = p;
    r.syncedRot = t.rotation();
    // PreStep compares against these three values to notice a stand-alone collider that was moved.
    r.syncedScale = t.lossyScale();
  }
  BuildFixtures(c);
  // Creating fixtures changes the Box2D mass, so it is applied after them. A new static has no
  // mass, but sleepers beside it must wake to react to it.
  if (rb) rb->ApplyMass();
  else WakeAround(r.b2body);
}

void PhysicsWorld2D::BuildFixtures(Collider2D* c) {
  auto& r = c->rt_.v;
  FixtureSink sink(c, r.b2body, r.fixtures);
  c->BuildShapes(sink);
}

// With final false, only the Box2D side goes and the collider stays registered, ready for
// AttachCollider(c, false). With final true, it also leaves the contact records and colliders_.
void PhysicsWorld2D::DetachCollider(Collider2D* c, bool final) {
  auto& r = c->rt_.v;
  if (!r.live) return;
  rescan_ = true;
  if (r.b2body) {
    if (r.staticIndex >= 0) {
      world_->DestroyBody(r.b2body);
      physics::SwapRemove(statics_, r.staticIndex, [](Collider2D* s) -> int& { return s->rt_.v.staticIndex; });
    } else {
      // The body is shared with the rigidbody's other colliders, so only this collider's fixtures
      // go, and the mass is worked out again without them.
      for (b2Fixture* f : r.fixtures) r.b2body->DestroyFixture(f);
      if (r.body) r.body->ApplyMass();
    }
  }
  r.fixtures.clear();
  r.b2body = nullptr;
  r.body = nullptr;
  if (!final) return;
  contacts_.Forget(c);
  physics::SwapRemove(colliders_, r.index, [](Collider2D* o) -> int& { return o->rt_.v.index; });
  r.live = false;
}

void PhysicsWorld2D::RebuildCollider(Collider2D* c) {
  auto& r = c->rt_.v;
  if (!r.live || !r.b2body) return;
  rescan_ = true;
  for (b2Fixture* f : r.fixtures) r.b2body->DestroyFixture(f);
  // BuildFixtures appends, so the destroyed fixtures must be off the list first.
  r.fixtures.clear();
  BuildFixtures(c);
  if (r.body) r.body->ApplyMass();
  r.b2body->SetAwake(true);
}

// Wakes non-static bodies whose bounding boxes overlap the given body's. Boxes are looser than
// shapes, so a near neighbour may wake too, which costs little.
void PhysicsWorld2D::WakeAround(b2Body* body) {
  scratch_.clear();
  QueryCollect q(scratch_);
  for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
    for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) world_->QueryAABB(&q, f->GetAABB(i));
  for (b2Fixture* f : scratch_)
    if (f->GetBody()->GetType() != b2_staticBody) f->GetBody()->SetAwake(true);
}

bool PhysicsWorld2D::IsTouching(const Collider2D* a, const Collider2D* b) const {
  return contacts_.Touching(a, b);
}

// ---------------------------------------------------------------- joints

void PhysicsWorld2D::AddJoint(HingeJoint2D* j) {
  auto& r = j->rt_.v;
  if (r.live) return;
  r.live = true;
  r.index = static_cast<int>(joints_.size());
  joints_.push_back(j);
  // If either body is not there yet, the hinge waits in pendingJoints_ and PreStep tries again
  // each step.
  if (!CreateJoint(j)) pendingJoints_.push_back(j);
}

void PhysicsWorld2D::RemoveJoint(HingeJoint2D* j) {
  auto& r = j->rt_.v;
  if (!r.live) return;
  rescan_ = true;
  if (r.joint) world_->DestroyJoint(r.joint);
  r.joint = nullptr;
  // A hinge may still be waiting, and a pointer left in this list would be used by the next
  // PreStep.
  pendingJoints_.erase(std::remove(pendingJoints_.begin(), pendingJoints_.end(), j), pendingJoints_.end());
  physics::SwapRemove(joints_, r.index, [](HingeJoint2D* o) -> int& { return o->rt_.v.index; });
  r.live = false;
}

// Makes the Box2D joint afresh, replacing an existing one. Returns false, without a joint, while
// its own body or that of a set connected rigidbody is missing.
bool PhysicsWorld2D::CreateJoint(HingeJoint2D* j) {
  auto& r = j->rt_.v;
  if (r.joint) {
    world_->DestroyJoint(r.joint);
    r.joint = nullptr;
  }
  Rigidbody2D* self = j->GetComponent<Rigidbody2D>();
  if (!self || !self->rt_.v.body) return false;
  b2Body* other = ground_;
  if (Rigidbody2D* cb = j->connected_.get()) {
    if (!cb->rt_.v.body) return false;
    other = cb->rt_.v.body;
  }
  b2Body* mine = self->rt_.v.body;
  // The anchor goes through world space so that both bodies can express the same point in their
  // own frames.
  Vector3 wa = j->transform().TransformPoint(Vector3(j->anchor_));
  b2RevoluteJointDef def;
  def.bodyA = other;
  def.bodyB = mine;
  def.localAnchorB = mine->GetLocalPoint(b2Vec2(wa.x, wa.y));
  if (j->autoConnected_) {
    def.localAnchorA = other->GetLocalPoint(b2Vec2(wa.x, wa.y));
    // The derived anchor is stored on the component, so it shows where the hinge was actually
    // fixed on the other body.
    j->connectedAnchor_ = V(def.localAnchorA);
  } else {
    def.localAnchorA = B(j->connectedAnchor_);
  }
  // The relative rotation at creation becomes joint angle zero: with this body at 30 degrees and
  // the other at 10, a difference of 20 reads as 0.
  def.referenceAngle = mine->GetAngle() - other->GetAngle();
  def.collideConnected = j->enableCollision_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(j);
  rescan_ = true;
  r.joint = world_->CreateJoint(&def);
  j->Apply();
  return true;
}

// ---------------------------------------------------------------- step

void PhysicsWorld2D::AfterFixedStep() {
  float dt = Engine::Current()->clock.fixedDeltaTime;
  if (dt <= 0) return;
  // Whatever PreStep wakes after a body's own turn (moved statics, new layers) asks for a rescan.
  const bool moving = PreStep(dt);
  // 8 velocity and 3 position iterations for the solver.
  world_->Step(dt, 8, 3);
  PostStep();
  // Box2D looks only at contacts with a moving side: the rest are as they were,
  // unless bodies, fixtures, joints or filters changed since the last step.
  if (!moving && !rescan_) contacts_.Quiet();
  else Gather(!rescan_);
  // Cleared before Dispatch, so that bodies or colliders changed by a contact callback raise it
  // again for the next step.
  rescan_ = false;
  contacts_.Dispatch();
}

// Brings engine-side changes into Box2D before the step and returns whether a rigidbody's body is
// awake. Waiting joints come first, then rigidbodies, stand-alone colliders and layers.
bool PhysicsWorld2D::PreStep(float dt) {
  bool moving = false;
  if (!pendingJoints_.empty()) {
    for (size_t i = 0; i < pendingJoints_.size();) {
      if (CreateJoint(pendingJoints_[i])) {
        // The last entry takes the free slot and i stays put, so the swapped-in joint is tried as
        // well.
        pendingJoints_[i] = pendingJoints_.back();
        pendingJoints_.pop_back();
      } else {
        ++i;
      }
    }
  }

  nested_ = false;
  for (Rigidbody2D* rb : bodies_) {
    auto& r = rb->rt_.v;
    b2Body* body = r.body;
    Transform& t = rb->gameObject()->transform();
    // The hierarchy may change between steps, so depth is measured anew. PostStep uses it to write
    // parents before children.
    r.depth = physics::DepthOf(t);
    nested_ |= r.depth > 0;
    // a root's world pose is its local one
    Vector3 p = r.depth ? t.position() : t.localPosition;
    Quaternion q = r.depth ? t.rotation() : t.localRotation;
    if (rb->interpolation_ == RigidbodyInterpolation2D::Interpolate) DrawPoses::StepFrom(rb->gameObject(), p, q);
    // Compared exactly with the pose PostStep last stored, so any difference came from outside the
    // simulation.
    if (!(p == r.syncedPos) || !(q == r.syncedRot)) {
      // Moved by code or carried by a parent: teleport, keeping the velocity.
      body->SetTransform(b2Vec2(p.x, p.y), AngleOf(q));
      body->SetAwake(true);
      r.syncedPos = p;
      r.syncedRot = q;
    }
    b2Vec2 v = body->GetLinearVelocity();
    int cons = rb->constraints_;
    if (cons & RigidbodyConstraints2D::FreezePosition) {
      // Taken after a possible teleport, so a frozen axis holds the new place and not the old one.
      r.frozenPos = V(body->GetPosition());
      if (cons & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
      if (cons & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
      body->SetLinearVelocity(v);
    }
    if (cons & RigidbodyConstraints2D::FreezeRotation) body->SetAngularVelocity(0);
    // The velocity before the solver runs. PointVelocity uses it so that contacts report the speed
    // of approach rather than what is left after the bounce.
    r.preVel = V(v);
    r.preAngVel = body->GetAngularVelocity();
    if (r.hasMove || r.hasMoveRot) {
      r.keptVel = V(v);
      r.keptAngVel = body->GetAngularVelocity();
      // A requested move becomes the velocity that covers it in one step, so the body meets things
      // on the way: 0.5 units at dt 0.02 gives 25 units per second. PostStep puts the kept
      // velocity back.
      if (r.hasMove) body->SetLinearVelocity(B((r.moveTarget - V(body->GetPosition())) / dt));
      if (r.hasMoveRot) body->SetAngularVelocity((r.moveAngle - body->GetAngle()) / dt);
      body->SetAwake(true);
      r.preVel = V(body->GetLinearVelocity());
      r.preAngVel = body->GetAngularVelocity();
    }
    // Stores the awake state and also feeds it into the result. PostStep pairs it with the state
    // after the step to tell which bodies rested throughout.
    moving |= r.awakeBefore = body->IsAwake();
  }

  for (Collider2D* c : statics_) {
    auto& r = c->rt_.v;
    Transform& t = c->transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (p == r.syncedPos && q == r.syncedRot) continue;
    r.syncedPos = p;
    r.syncedRot = q;
    rescan_ = true;  // Box2D keeps the contacts it left with resting bodies
    Vector3 s = t.lossyScale();
    // The body moves before any rebuild, because new fixtures are measured against the body's
    // current transform.
    r.b2body->SetTransform(b2Vec2(p.x, p.y), AngleOf(q));
    if (!(s == r.syncedScale)) {
      r.syncedScale = s;
      RebuildCollider(c);
    }
    WakeAround(r.b2body);
  }

  for (Collider2D* c : colliders_) {
    auto& r = c->rt_.v;
    int layer = c->gameObject()->layer & 31;
    if (layer == r.layer) continue;
    // Set before Refilter, since ShouldCollide reads this cached layer.
    r.layer = layer;
    rescan_ = true;
    for (b2Fixture* f : r.fixtures) f->Refilter();
    if (r.b2body) r.b2body->SetAwake(r.b2body->GetType() != b2_staticBody || r.b2body->IsAwake());
  }
  return moving;
}

void PhysicsWorld2D::PostStep() {
  // Moves and frozen axes settle first, per body; the write-back follows.
  auto settle = [](Rigidbody2D* rb) {
    auto& r = rb->rt_.v;
    b2Body* body = r.body;
    int cons = rb->constraints_;
    if (r.hasMove || r.hasMoveRot) {
      // A kinematic body is placed exactly on its target. A dynamic one stays where the solver
      // left it, so obstacles can stop it short.
      if (body->GetType() == b2_kinematicBody)
        body->SetTransform(r.hasMove ? B(r.moveTarget) : body->GetPosition(),
                           r.hasMoveRot ? r.moveAngle : body->GetAngle());
      body->SetLinearVelocity(B(r.keptVel));
      body->SetAngularVelocity(r.keptAngVel);
      r.hasMove = r.hasMoveRot = false;
    }
    if (cons & RigidbodyConstraints2D::FreezePosition) {
      b2Vec2 p = body->GetPosition();
      b2Vec2 want = p;
      if (cons & RigidbodyConstraints2D::FreezePositionX) want.x = r.frozenPos.x;
      if (cons & RigidbodyConstraints2D::FreezePositionY) want.y = r.frozenPos.y;
      // Contacts can push a body along a frozen axis even when its velocity there started at zero,
      // so the coordinate is put back after the step.
      if (want.x != p.x || want.y != p.y) body->SetTransform(want, body->GetAngle());
    }
  };
  // With no body under another, each body's own turn can do both.
  if (nested_)
    for (Rigidbody2D* rb : bodies_) settle(rb);

  // A parent's write moves its children. Writing the child afterwards gives it its own simulated
  // pose; the other order would drag it off again.
  if (nested_) physics::ParentsFirst(bodies_, order_, [](const Rigidbody2D* rb) { return rb->rt_.v.depth; });
  for (Rigidbody2D* rb : nested_ ? order_ : bodies_) {
    if (!nested_) settle(rb);
    auto& r = rb->rt_.v;
    b2Body* body = r.body;
    Transform& t = rb->gameObject()->transform();
    const bool awake = body->IsAwake();
    if (body->GetType() != b2_staticBody && awake) {
      b2Vec2 p = body->GetPosition();
      Vector3 cur = t.position();
      // Box2D knows nothing of depth, so the object's own z is kept.
      t.SetPosition({p.x, p.y, cur.z});
      t.SetRotation(ZRotation(body->GetAngle() * Mathf::Rad2Deg));
      // Read back from the transform rather than copied from p, because going through a parent can
      // round. PreStep compares exactly and would take the difference for a teleport.
      r.syncedPos = t.position();
      r.syncedRot = t.rotation();
    } else if (r.depth) {  // a parent's write-back may have carried it
      r.syncedPos = t.position();
      r.syncedRot = t.rotation();
    }
    if (rb->interpolation_ == RigidbodyInterpolation2D::Interpolate) DrawPoses::StepTo(rb->gameObject(), r.syncedPos, r.syncedRot);
    r.rested = !r.awakeBefore && !awake;
  }
}

// Velocity of a point on a turning body: linear velocity plus spin times the offset turned by a
// quarter. Spinning at 2 rad/s, a point at offset (1, 0) adds (0, 2). A collider without a
// rigidbody gives zero.
Vector2 PhysicsWorld2D::PointVelocity(const Collider2D* c, Vector2 wp) const {
  const Rigidbody2D* rb = c->rt_.v.body;
  if (!rb || !rb->rt_.v.body) return {};
  const auto& r = rb->rt_.v;
  Vector2 d = wp - V(r.body->GetWorldCenter());
  return r.preVel + Vector2{-r.preAngVel * d.y, r.preAngVel * d.x};
}

// Records one touching pair and, if someone listens, its points and relative velocity. contact is
// null for pairs found by overlap test, which have no manifold.
void PhysicsWorld2D::AddTouching(Collider2D* x, Collider2D* y, b2Contact* contact) {
  Pair& p = contacts_.Touch(x, y, x->isTrigger_ || y->isTrigger_);
  if (!p.listens) return;  // nobody reads the points
  // The record may hold the two colliders in a different order from x and y, so from here on its
  // own a and b are used.
  Collider2D* ca = p.a;
  Collider2D* cb = p.b;
  // The fallback point for the relative velocity when there is no manifold; the first contact
  // point replaces it below.
  Vector2 at = V(ca->rt_.v.b2body->GetPosition());
  if (contact && !p.trigger) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int n = contact->GetManifold()->pointCount;
    // Box2D's normal runs from fixture A to fixture B; ours from b towards a.
    bool aIsFixtureA = ColliderOf(contact->GetFixtureA()) == ca;
    Vector2 normal = V(wm.normal) * (aIsFixtureA ? -1.f : 1.f);
    p.count = std::min(n, 2);
    for (int i = 0; i < p.count; ++i) p.points[i] = {V(wm.points[i]), normal, wm.separations[i]};
    if (p.count > 0) at = p.points[0].point;
  }
  // Velocity of b as seen from a: if a falls at (0, -5) onto a resting b, this is (0, 5).
  p.relVel = PointVelocity(cb, at) - PointVelocity(ca, at);
}

// True when the body cannot have changed its contacts in this step: it is static, or it slept both
// before and after.
bool PhysicsWorld2D::Rested(b2Body* b) {
  if (b->GetType() == b2_staticBody) return true;
  auto* rb = reinterpret_cast<const Rigidbody2D*>(b->GetUserData().pointer);
  return rb && rb->rt_.v.rested;
}

void PhysicsWorld2D::Gather(bool carry) {
  contacts_.Begin(carry);
  for (b2Contact* c = world_->GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching() || !c->IsEnabled()) continue;
    // A contact between two rested bodies is as it was, so it is skipped while earlier results are
    // carried over. After a rescan request it is read again.
    if (carry && Rested(c->GetFixtureA()->GetBody()) && Rested(c->GetFixtureB()->GetBody())) continue;
    Collider2D* a = ColliderOf(c->GetFixtureA());
    Collider2D* b = ColliderOf(c->GetFixtureB());
    if (a && b && a != b) AddTouching(a, b, c);
  }

  // Box2D pairs only bodies with a dynamic one among them; triggers between
  // kinematic and static (or kinematic) colliders are found here.
  for (Rigidbody2D* rb : bodies_) {
    b2Body* body = rb->rt_.v.body;
    if (body->GetType() != b2_kinematicBody) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      scratch_.clear();
      QueryCollect q(scratch_);
      // The box query only narrows the candidates; b2TestOverlap below decides on the real shapes.
      world_->QueryAABB(&q, f->GetAABB(0));
      for (b2Fixture* g : scratch_) {
        b2Body* gb = g->GetBody();
        if (gb == body || gb->GetType() == b2_dynamicBody) continue;
        if (!f->IsSensor() && !g->IsSensor()) continue;
        Collider2D* ca = ColliderOf(f);
        Collider2D* cb = ColliderOf(g);
        if (!ca || !cb || ca == cb) continue;
        // Two kinematic bodies find each other from both sides. Only the collider with the lower
        // uid reports, so 3 against 7 is recorded once, from 3.
        if (gb->GetType() == b2_kinematicBody && ca->rt_.v.uid > cb->rt_.v.uid) continue;  // seen from the other side
        // This search goes round Box2D's own contact filter, so the layer rule has to be asked for
        // here.
        if (!ShouldCollide(f, g)) continue;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(), gb->GetTransform())) continue;
        AddTouching(ca, cb, nullptr);
      }
    }
  }

  contacts_.End();
}

// ---------------------------------------------------------------- contacts

int PhysicsWorld2D::ContactTypes::Rank(const Collider2D* c) {
  const Rigidbody2D* rb = c->attachedRigidbody();
  if (!rb) return 2;
  switch (rb->bodyType()) {
    case RigidbodyType2D::Dynamic: return 0;
    case RigidbodyType2D::Kinematic: return 1;
    default: return 2;
  }
}

// Builds the view of a pair for one of its two sides. A sign of -1 turns the relative velocity and
// the normals round for the opposite side.
Collision2D PhysicsWorld2D::ContactTypes::MakeCollision(physics::ContactKind kind, const Pair& p, Collider2D* self,
                                                        Collider2D* other, float sign) {
  Collision2D col;
  col.collider = other;
  col.otherCollider = self;
  col.rigidbody = other->rt_.v.body;
  col.otherRigidbody = self->rt_.v.body;
  col.relativeVelocity = p.relVel * sign;
  // On exit the colliders no longer touch, so no contacts are announced even if the pair still
  // holds old points.
  col.contactCount = kind == physics::ContactKind::Exit ? 0 : p.count;
  for (int i = 0; i < p.count; ++i) {
    col.contacts[static_cast<size_t>(i)] = p.points[i];
    col.contacts[static_cast<size_t>(i)].normal = p.points[i].normal * sign;
  }
  return col;
}



// ---------------------------------------------------------------- queries

bool PhysicsWorld2D::Accepts(const b2Fixture* f, int layerMask, bool triggers) const {
  const Collider2D* c = ColliderOf(f);
  if (!c || !c->rt_.v.live) return false;
  if (f->IsSensor() && !triggers) return false;
  return physics::InLayerMask(layerMask, c->gameObject()->layer);
}

void PhysicsWorld2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                             bool triggers, bool all, std::vector<RaycastHit2D>& out) {
  Vector2 dir = direction.normalized();
  // Written as a negated comparison so that NaN is turned away along with zero and negative
  // distances.
  if (dir.sqrMagnitude() == 0 || !(distance > 0)) return;
  // Box2D needs a finite end point, so an endless ray is cut at a million units.
  float len = std::isfinite(distance) ? distance : 1e6f;
  struct Cb final : b2RayCastCallback {
    PhysicsWorld2D* w;
    int mask;
    bool triggers, all;
    float len;
    std::vector<RaycastHit2D>* out;
    RaycastHit2D best;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      // -1 tells Box2D to ignore this fixture and carry on with the ray unchanged.
      if (!w->Accepts(f, mask, triggers)) return -1;
      RaycastHit2D h;
      h.collider = ColliderOf(f);
      h.point = V(point);
      h.normal = V(normal);
      h.fraction = fraction;
      // The fraction is along the cast length: 0.25 of a ray of 8 units is a distance of 2.
      h.distance = fraction * len;
      if (all) {
        out->push_back(h);
        // 1 leaves the ray at full length, so fixtures farther away are reported too.
        return 1;
      }
      best = h;
      // Returning the fraction clips the ray here. Later reports can only be nearer, so the last
      // one stored is the nearest hit.
      return fraction;
    }
  } cb;
  cb.w = this;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.all = all;
  cb.len = len;
  cb.out = &out;
  world_->RayCast(&cb, B(origin), B(origin + dir * len));
  if (all) {
    // A collider made of several fixtures can be hit more than once, so only its nearest hit
    // stays.
    physics::KeepNearestPerCollider(out, [](const RaycastHit2D& h) { return h.fraction; });
  } else if (cb.best.collider) {
    out.push_back(cb.best);
  }
}

void PhysicsWorld2D::OverlapPoint(Vector2 point, int layerMask, bool triggers, std::vector<Collider2D*>& out) {
  scratch_.clear();
  QueryCollect q(scratch_);
  b2AABB box;
  // A tiny box around the point finds candidates for the exact TestPoint check. Edge fixtures have
  // no inside and fail that check, so colliders made of edges are not found by point.
  box.lowerBound = B(point - Vector2{1e-4f, 1e-4f});
  box.upperBound = B(point + Vector2{1e-4f, 1e-4f});
  world_->QueryAABB(&q, box);
  for (b2Fixture* f : scratch_) {
    if (!Accepts(f, layerMask, triggers) || !f->TestPoint(B(point))) continue;
    Collider2D* c = ColliderOf(f);
    // A concave outline consists of several triangles, and a point on a shared side lies in two of
    // them, so the collider is added only once.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  // The broad phase reports in no useful order. Sorting by uid gives the order in which the
  // colliders entered the world.
  std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->rt_.v.uid < b->rt_.v.uid; });
}

void PhysicsWorld2D::OverlapCircle(Vector2 center, float radius, int layerMask, bool triggers,
                                   std::vector<Collider2D*>& out) {
  b2CircleShape circle;
  // A negative radius counts as zero, which makes this a point test that can still meet edges.
  circle.m_radius = std::max(radius, 0.f);
  circle.m_p = B(center);
  // The centre is already in world coordinates, so the circle needs no transform of its own.
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  circle.ComputeAABB(&box, identity, 0);
  scratch_.clear();
  QueryCollect q(scratch_);
  world_->QueryAABB(&q, box);
  for (b2Fixture* f : scratch_) {
    if (!Accepts(f, layerMask, triggers)) continue;
    // The exact test; the box query above also lets through shapes that only come near the
    // circle's corners.
    if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform())) continue;
    Collider2D* c = ColliderOf(f);
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  std::sort(out.begin(), out.end(), [](const Collider2D* a, const Collider2D* b) { return a->rt_.v.uid < b->rt_.v.uid; });
}

}  // namespace engine
