/*
 * Keeps a Bullet world in step with the scene's Rigidbody and Collider components. A body's solid
 * colliders become children of one compound shape, its triggers are separate objects that follow
 * it, and colliders without a body stand alone as static objects. AfterFixedStep runs the cycle:
 * PreStep carries scene changes into Bullet, the world steps, PostStep writes poses back, and
 * contacts are gathered and dispatched. The synced poses tell a move made by code from one made by
 * the simulation, and rescan_ is raised by changes that make the carried-over contacts unreliable.
 * Raycast and OverlapSphere query the same world.
 */
#include "engine/physics3d/World3D.h"

#include <algorithm>
#include <cmath>

#include "engine/media/DrawPose.h"
#include "engine/physics_shared/WorldLists.h"

namespace engine {

namespace {

// Stored as the user index of a Bullet object, these say whether its user pointer is a Rigidbody
// or a Collider. The casts from that pointer depend on the tag, so index and pointer must be set
// together.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;
// A solid pair counts as touching within this gap; triggers need overlap.
constexpr float kTouchGap = 1e-3f;

btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 V(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion B(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Q(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// The world pose of the collider's centre. A btTransform carries no scale, so size has to go into
// the shape itself, through MakeShape.
btTransform ColliderXf(const Collider* c, Vector3 localCenter) {
  const Transform& t = c->transform();
  return btTransform(B(t.rotation()), B(t.TransformPoint(localCenter)));
}

// Bullet asks this when a pair forms, not at each step. A change to anything PairAllowed reads
// therefore takes effect only once the object is added again, which is what Readd is for.
struct Filter final : btOverlapFilterCallback {
  const PhysicsWorld3D* w;
  explicit Filter(const PhysicsWorld3D* world) : w(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return w->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                          static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
};

}  // namespace

// ---------------------------------------------------------------- service

PhysicsWorld3D::PhysicsWorld3D() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<Filter>(this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(B(gravity_));
  // Bullet then refreshes the bounding boxes of active objects alone, so code that moves a static
  // or sleeping object must call updateSingleAabb, as Teleport, PlaceFollower and PreStep do.
  world_->setForceUpdateAllAabbs(false);  // moved static colliders update their own
}

// Objects and bodies leave the world first and the colliders' shapes go last, since objects and
// compounds point to them. Clearing live and body makes a later DetachCollider or RemoveBody for
// the same component return early.
PhysicsWorld3D::~PhysicsWorld3D() {
  // Components normally leave before the service; anything still here lets go.
  for (Collider* c : colliders_) {
    auto& r = *c->rt_;
    if (r.object) world_->removeCollisionObject(r.object.get());
    r.object.reset();
    r.live = false;
    r.body = nullptr;
    r.index = r.staticIndex = -1;
  }
  for (Rigidbody* rb : bodies_) {
    auto& r = *rb->rt_;
    world_->removeRigidBody(r.body);
    delete r.body;
    r.body = nullptr;
    r.solids.clear();
    r.index = -1;
  }
  for (Collider* c : colliders_) c->rt_->shape.reset();
  world_->getPairCache()->setOverlapFilterCallback(nullptr);
}

PhysicsWorld3D& PhysicsWorld3D::Get() { return physics::GetWorld<PhysicsWorld3D>(); }
PhysicsWorld3D* PhysicsWorld3D::Find() { return physics::FindWorld<PhysicsWorld3D>(); }

void PhysicsWorld3D::SetGravity(Vector3 g) {
  gravity_ = g;
  world_->setGravity(B(g));
  for (Rigidbody* rb : bodies_) {
    SetBodyGravity(rb);
    // A sleeping body would not feel the new gravity.
    if (!rb->kinematic_) rb->rt_->body->activate(true);
  }
}

// AddBody turns the world's own gravity off for the body, so this is where useGravity_ takes
// effect. It must be called again when gravity, useGravity_ or kinematic_ changes.
void PhysicsWorld3D::SetBodyGravity(Rigidbody* rb) {
  btRigidBody* b = rb->rt_->body;
  if (!b) return;
  b->setGravity(rb->useGravity_ && !rb->kinematic_ ? B(gravity_) : btVector3(0, 0, 0));
}

void PhysicsWorld3D::OnSceneUnloading(const Scene&) {
  // Before the next scene builds, so what its builder, Awake or Start set wins.
  SetGravity(Physics::kDefaultGravity);
}

void PhysicsWorld3D::OnSceneLoaded(const Scene&) {
  // The old scene's contacts went with its objects.
  contacts_.DropForgotten();
  rescan_ = true;
}

void PhysicsWorld3D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!layers_.SetIgnored(a, b, ignore)) return;
  // Pairs are filtered when they form; re-adding makes every object pair again.
  for (Rigidbody* rb : bodies_) Readd(rb->rt_->body);
  // Solid colliders under a body have no object of their own; re-adding the body above has covered
  // them.
  for (Collider* c : colliders_)
    if (c->rt_->object) Readd(c->rt_->object.get());
}

bool PhysicsWorld3D::GetIgnoreLayerCollision(int a, int b) const { return layers_.Ignored(a, b); }

// Two parts of one body never pair. Without a dynamic side, a pair is kept only if one side is a
// trigger and at least one belongs to a body: a kinematic body meets a standalone trigger, but two
// standalone triggers do not meet, nor do a kinematic body and a solid floor. What is left is
// decided by the layers.
bool PhysicsWorld3D::PairAllowed(const btCollisionObject* o0, const btCollisionObject* o1) const {
  struct Info {
    const Rigidbody* body = nullptr;
    bool trigger = false;
    // 0 is dynamic, 1 kinematic, 2 without a body.
    int rank = 2;
    int layer = 0;
  };
  auto info = [](const btCollisionObject* o) {
    Info i;
    if (o->getUserIndex() == kBodyTag) {
      auto* rb = static_cast<const Rigidbody*>(o->getUserPointer());
      i.body = rb;
      i.rank = rb->isKinematic() ? 1 : 0;
      // The stored layer, not the object's current one, so it has to be updated before Readd. A
      // compound pairs under its body's layer; Gather checks the layer of each collider again.
      i.layer = rb->rt_->layer;
    } else if (o->getUserIndex() == kColliderTag) {
      auto* c = static_cast<const Collider*>(o->getUserPointer());
      i.body = c->rt_->body;
      i.trigger = c->isTrigger();
      i.rank = i.body ? (i.body->isKinematic() ? 1 : 0) : 2;
      i.layer = c->rt_->layer;
    } else {
      return i;
    }
    return i;
  };
  Info a = info(o0), b = info(o1);
  if (o0->getUserIndex() == 0 || o1->getUserIndex() == 0) return false;
  if (a.body && a.body == b.body) return false;
  if (a.rank != 0 && b.rank != 0) {
    if (!a.trigger && !b.trigger) return false;
    if (a.rank == 2 && b.rank == 2) return false;
  }
  return LayersCollide(a.layer, b.layer);
}

// Group and mask are left wide open because the installed Filter decides about pairs in their
// place.
void PhysicsWorld3D::AddObject(btCollisionObject* o) {
  rescan_ = true;
  world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

// Removing an object drops its cached pairs, and adding it back lets them form anew under the
// current layers and flags. An object that is not in the world is left out of it.
void PhysicsWorld3D::Readd(btCollisionObject* o) {
  if (!o || !o->getBroadphaseHandle()) return;
  rescan_ = true;
  if (auto* rb = btRigidBody::upcast(o)) {
    world_->removeRigidBody(rb);
    world_->addRigidBody(rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!rb->isKinematicObject()) rb->activate(true);
  } else {
    int state = o->getActivationState();
    world_->removeCollisionObject(o);
    AddObject(o);
    // Puts back the state AttachCollider chose: asleep for a standalone collider, never sleeping
    // for a follower.
    o->forceActivationState(state);
  }
}

// Wakes the dynamic bodies whose bounding boxes meet the object's box at its current pose. Call it
// after the object was placed, or bodies sleeping there would not react to it.
void PhysicsWorld3D::WakeAround(btCollisionObject* o) {
  struct Cb final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* p) override {
      auto* obj = static_cast<btCollisionObject*>(p->m_clientObject);
      if (obj->getUserIndex() == kBodyTag && !obj->isStaticOrKinematicObject()) obj->activate(true);
      return true;
    }
  } cb;
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  broadphase_->aabbTest(lo, hi, cb);
}

// ---------------------------------------------------------------- bodies

Rigidbody* PhysicsWorld3D::BodyFor(const Collider* c) const {
  for (GameObject* g = c->gameObject(); g; g = g->parent()) {
    for (auto& comp : g->components()) {
      auto* rb = dynamic_cast<Rigidbody*>(comp.get());
      if (rb && rb->rt_->body) return rb;
    }
  }
  return nullptr;
}

// Bullet puts a body's origin at its centre of mass. For an unrotated object at y 1 with a centre
// at y -0.2, the frame is at y 0.8. PostStep undoes this offset when it writes the pose back.
btTransform PhysicsWorld3D::BodyFrame(const Rigidbody* rb) const {
  const Transform& t = rb->transform();
  btTransform obj(B(t.rotation()), B(t.position()));
  return obj * btTransform(btQuaternion::getIdentity(), B(rb->rt_->com));
}

void PhysicsWorld3D::AddBody(Rigidbody* rb) {
  auto& r = *rb->rt_;
  if (r.body) return;
  rescan_ = true;
  btRigidBody::btRigidBodyConstructionInfo ci(rb->mass_, nullptr, nullptr);
  r.body = new btRigidBody(ci);
  r.body->setUserIndex(kBodyTag);
  r.body->setUserPointer(rb);
  // Otherwise the world would set its own gravity on the body and override SetBodyGravity.
  r.body->setFlags(r.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  r.index = static_cast<int>(bodies_.size());
  bodies_.push_back(rb);
  r.layer = rb->gameObject()->layer & 31;
  // Computes the centre of mass, builds the still empty compound and adds the body to the world;
  // the colliders join further down.
  RebuildBody(rb);
  if (!rb->kinematic_) {
    r.body->setLinearVelocity(B(rb->velocity_));
    r.body->setAngularVelocity(B(rb->angularVelocity_ * Mathf::Deg2Rad));
  }
  // Colliders already in the world whose nearest body is now this one move onto it.
  rb->gameObject()->GetComponentsInChildren(underBody_);
  for (Collider* c : underBody_) {
    // Skipped are colliders not registered yet, those already on this body and those with a nearer
    // body below it. A collider taken from a body higher up is removed from that compound by
    // RebuildCollider.
    if (!c->rt_->live || c->rt_->body == rb || BodyFor(c) != rb) continue;
    RebuildCollider(c);
  }
}

void PhysicsWorld3D::RemoveBody(Rigidbody* rb) {
  DrawPoses::Forget(rb->gameObject());
  auto& r = *rb->rt_;
  if (!r.body) return;
  if (!rb->kinematic_) {
    // Kept on the component, so AddBody can give the same motion to the next Bullet body.
    rb->velocity_ = V(r.body->getLinearVelocity());
    rb->angularVelocity_ = V(r.body->getAngularVelocity()) * Mathf::Rad2Deg;
  }
  world_->removeRigidBody(r.body);  // before any shape of its compound goes
  rescan_ = true;
  std::vector<Collider*>& moved = moved_;
  // Collected first, because a final DetachCollider below removes entries from colliders_ while
  // the list is still being worked through.
  moved.clear();
  for (Collider* c : colliders_)
    if (c->rt_->body == rb) moved.push_back(c);
  for (Collider* c : moved) {
    auto& cr = *c->rt_;
    if (cr.object) {
      world_->removeCollisionObject(cr.object.get());
      cr.object.reset();
    }
    cr.shape.reset();
    // With object and body cleared, DetachCollider skips the branch that would rebuild the body
    // being deleted here.
    cr.body = nullptr;
  }
  r.solids.clear();
  // The body goes before the compound it points to.
  delete r.body;
  r.body = nullptr;
  r.compound.reset();
  physics::SwapRemove(bodies_, r.index, [](Rigidbody* b) -> int& { return b->rt_->index; });
  // A collider left on an active object falls back to the next body up, or stands alone.
  for (Collider* c : moved) {
    // BodyFor no longer finds this body, since its pointer is already null and it has left
    // bodies_.
    if (c->gameObject()->activeInHierarchy()) AttachCollider(c, false);
    else DetachCollider(c, true);
  }
}

// Makes mass, centre, compound and pose anew from the component and r.solids, and puts the body
// back into the world. It has to run whenever a solid collider joins, leaves or changes, and it
// takes the pose from the Transform, so that must be current.
void PhysicsWorld3D::RebuildBody(Rigidbody* rb) {
  rescan_ = true;
  auto& r = *rb->rt_;
  if (!r.body) return;
  const Transform& t = rb->transform();
  btTransform objXf(B(t.rotation()), B(t.position()));
  if (rb->customCenter_) {
    r.com = rb->center_;
  } else {
    // volume-weighted centre of the solid colliders
    btVector3 sum(0, 0, 0);
    float total = 0;
    for (Collider* c : r.solids) {
      Vector3 s = c->transform().lossyScale();
      // The weight is volume, with a tiny floor so that a flat collider still counts. Volumes 1 at
      // x 0 and 3 at x 2 put the centre at x 1.5; without solids it stays at the object's origin.
      float v = std::max(c->Volume({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}), 1e-6f);
      sum += objXf.invXform(ColliderXf(c, c->localCenter()).getOrigin()) * v;
      total += v;
    }
    r.com = total > 0 ? V(sum / total) : Vector3{};
  }
  btTransform frame = objXf * btTransform(btQuaternion::getIdentity(), B(r.com));
  btTransform inv = frame.inverse();
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(r.solids.size()));
  // Children are added in the order of r.solids, because ColliderAt uses Bullet's child index as
  // an index into that list.
  for (Collider* c : r.solids) {
    c->rt_->local = inv * ColliderXf(c, c->localCenter());
    compound->addChildShape(c->rt_->local, c->rt_->shape.get());
  }
  for (Collider* c : colliders_)
    if (c->rt_->body == rb && c->rt_->object) c->rt_->local = inv * ColliderXf(c, c->localCenter());

  btVector3 inertia(0, 0, 0);
  float mass = std::max(rb->mass_, 1e-4f);
  if (!rb->kinematic_) {
    if (compound->getNumChildShapes() > 0) compound->calculateLocalInertia(mass, inertia);
    else inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a small ball's worth
  }
  bool inWorld = r.body->getBroadphaseHandle() != nullptr;
  // Bullet files a body by its flags, mass and shape when it is added, so it is taken out while
  // these change.
  if (inWorld) world_->removeRigidBody(r.body);
  // The body gets the new compound before the next line frees the old one, so it never points to a
  // deleted shape.
  r.body->setCollisionShape(compound.get());
  r.compound = std::move(compound);
  // Zero mass is Bullet's mark for a body that forces do not move.
  r.body->setMassProps(rb->kinematic_ ? 0 : mass, inertia);
  if (!r.solids.empty()) {  // a body has one surface: its first solid collider's
    r.body->setFriction(r.solids[0]->material_.dynamicFriction);
    r.body->setRestitution(r.solids[0]->material_.bounciness);
  }
  r.body->updateInertiaTensor();
  r.body->setWorldTransform(frame);
  // The interpolation pose moves along, since Bullet takes a kinematic body's velocity from its
  // distance to the world pose; otherwise the jump would count as speed.
  r.body->setInterpolationWorldTransform(frame);
  r.body->setCenterOfMassTransform(frame);
  // Needs the new collision shape in place, and has to set the kinematic flag before the body is
  // added.
  ApplyBodySettings(rb);
  world_->addRigidBody(r.body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  SetBodyGravity(rb);  // addRigidBody leaves it alone, but be explicit after the re-add
  if (rb->kinematic_) {
    r.body->setActivationState(DISABLE_DEACTIVATION);
  } else {
    // A plain setActivationState does not leave DISABLE_DEACTIVATION, which a body that was
    // kinematic until now still holds.
    r.body->forceActivationState(ACTIVE_TAG);
    r.body->activate(true);
  }
  // Marks the pose as known, so the next PreStep does not take it for a move by code.
  r.syncedPos = t.position();
  r.syncedRot = t.rotation();
  for (Collider* c : colliders_)
    if (c->rt_->body == rb && c->rt_->object) PlaceFollower(c);
}

void PhysicsWorld3D::ApplyBodySettings(Rigidbody* rb) {
  rescan_ = true;
  btRigidBody* b = rb->rt_->body;
  if (!b) return;
  int flags = b->getCollisionFlags();
  if (rb->kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  else flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  b->setCollisionFlags(flags);
  // Drag as a per-step factor 1 / (1 + drag dt), in Bullet's per-second damping.
  float dt = std::max(Engine::Current()->clock.fixedDeltaTime, 1e-4f);
  auto damping = [dt](float drag) {
    // Bullet multiplies velocity by (1 - damping) to the power dt, so this solves for damping.
    // Drag 1 at dt 0.02 gives 1 - 1.02^-50, about 0.63, and one step then scales the velocity by 1
    // / 1.02. Negative drag counts as none.
    return std::clamp(1.f - std::pow(1.f + std::max(drag, 0.f) * dt, -1.f / dt), 0.f, 1.f);
  };
  b->setDamping(damping(rb->drag_), damping(rb->angularDrag_));
  // energy e = v^2 / 2 per unit mass, as a speed for Bullet's thresholds
  float sleepSpeed = std::sqrt(2.f * rb->sleepThreshold_);
  b->setSleepingThresholds(sleepSpeed, sleepSpeed);
  int c = rb->constraints_;
  // A factor of 0 keeps forces and impulses from acting along that world axis. It does not remove
  // velocity already there, which is why PreStep zeroes it as well.
  b->setLinearFactor({c & RigidbodyConstraints::FreezePositionX ? 0.f : 1.f,
                      c & RigidbodyConstraints::FreezePositionY ? 0.f : 1.f,
                      c & RigidbodyConstraints::FreezePositionZ ? 0.f : 1.f});
  b->setAngularFactor({c & RigidbodyConstraints::FreezeRotationX ? 0.f : 1.f,
                       c & RigidbodyConstraints::FreezeRotationY ? 0.f : 1.f,
                       c & RigidbodyConstraints::FreezeRotationZ ? 0.f : 1.f});
  if (rb->detection_ != CollisionDetectionMode::Discrete) {
    btVector3 lo, hi;
    b->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    float r = std::max(0.01f, (hi - lo).minAxis() == 0 ? 0.01f : (hi - lo)[(hi - lo).minAxis()] * 0.5f);
    b->setCcdMotionThreshold(r * 0.5f);
    b->setCcdSweptSphereRadius(r * 0.4f);
  } else {
    // Zero turns continuous collision off, also for a body that used it before.
    b->setCcdMotionThreshold(0);
  }
  SetBodyGravity(rb);
}

// Expects kinematic_ to hold the new value already, while the Bullet body still has its old
// motion; that is why the velocities are read before RebuildBody.
void PhysicsWorld3D::KinematicChanged(Rigidbody* rb) {
  rescan_ = true;
  auto& r = *rb->rt_;
  if (!r.body) return;
  if (rb->kinematic_) {  // keep the motion for a switch back
    rb->velocity_ = V(r.body->getLinearVelocity());
    rb->angularVelocity_ = V(r.body->getAngularVelocity()) * Mathf::Rad2Deg;
  }
  RebuildBody(rb);
  if (rb->kinematic_) {
    r.body->setLinearVelocity({0, 0, 0});
    r.body->setAngularVelocity({0, 0, 0});
  } else {
    r.body->setLinearVelocity(B(rb->velocity_));
    r.body->setAngularVelocity(B(rb->angularVelocity_ * Mathf::Deg2Rad));
  }
}

// Moves the Bullet body to the Transform's pose without changing its velocity. It needs an
// existing body, and it records the pose so that the same move is not found again at the next
// step.
void PhysicsWorld3D::Teleport(Rigidbody* rb) {
  auto& r = *rb->rt_;
  btTransform frame = BodyFrame(rb);
  r.body->setWorldTransform(frame);
  r.body->setInterpolationWorldTransform(frame);
  r.body->setCenterOfMassTransform(frame);
  if (!rb->kinematic_) r.body->activate(true);
  world_->updateSingleAabb(r.body);
  r.syncedPos = rb->transform().position();
  r.syncedRot = rb->transform().rotation();
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld3D::AttachCollider(Collider* c, bool fresh) {
  rescan_ = true;
  auto& r = *c->rt_;
  if (fresh) {
    if (r.live) return;
    r.live = true;
    // Grows with each registration and survives rebuilds, which gives OverlapSphere a stable order
    // for its results.
    r.uid = ++uidSeq_;
    r.index = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    r.layer = c->gameObject()->layer & 31;
  }
  Rigidbody* rb = BodyFor(c);
  r.body = rb;
  const Transform& t = c->transform();
  Vector3 s = t.lossyScale();
  // A mirrored object has a negative scale, but a shape needs positive sizes.
  Vector3 scale{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
  bool child = rb && !c->isTrigger_;
  r.shape.reset(c->MakeShape(scale, child));
  if (child) {
    rb->rt_->solids.push_back(c);
    RebuildBody(rb);
    return;
  }
  r.object = std::make_unique<btCollisionObject>();
  r.object->setCollisionShape(r.shape.get());
  r.object->setUserIndex(kColliderTag);
  r.object->setUserPointer(c);
  r.object->setFriction(c->material_.dynamicFriction);
  r.object->setRestitution(c->material_.bounciness);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (rb) flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  r.object->setCollisionFlags(flags);
  if (rb) {
    r.local = BodyFrame(rb).inverse() * ColliderXf(c, c->localCenter());
    PlaceFollower(c);
    AddObject(r.object.get());
    // Bullet skips a pair when both sides are inactive, so a trigger on a body stays active to go
    // on meeting sleeping bodies.
    r.object->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r.object->setWorldTransform(ColliderXf(c, c->localCenter()));
    AddObject(r.object.get());
    // Standalone colliders count as asleep, so they do not keep a pair with a sleeping body busy.
    r.object->forceActivationState(ISLAND_SLEEPING);
    r.staticIndex = static_cast<int>(statics_.size());
    statics_.push_back(c);
    r.syncedPos = t.position();
    r.syncedRot = t.rotation();
    r.syncedScale = s;
    // Sleeping bodies in its place have to notice the new collider.
    WakeAround(r.object.get());
  }
}

// Follows the Bullet body's pose rather than the Transform, so a trigger stays exact while the two
// differ within a step. AttachCollider calls this before the object is in the world, when there is
// no bounding box to update yet.
void PhysicsWorld3D::PlaceFollower(Collider* c) {
  auto& r = *c->rt_;
  if (!r.object || !r.body || !r.body->rt_->body) return;
  r.object->setWorldTransform(r.body->rt_->body->getWorldTransform() * r.local);
  if (r.object->getBroadphaseHandle()) world_->updateSingleAabb(r.object.get());
}

// With final false the collider stays in colliders_ with its uid, for AttachCollider to take up
// again; with final true it is unregistered and its contacts are forgotten.
void PhysicsWorld3D::DetachCollider(Collider* c, bool final) {
  rescan_ = true;
  auto& r = *c->rt_;
  if (!r.live) return;
  if (r.object) {
    world_->removeCollisionObject(r.object.get());
    r.object.reset();
    if (r.staticIndex >= 0)
      physics::SwapRemove(statics_, r.staticIndex, [](Collider* s) -> int& { return s->rt_->staticIndex; });
  } else if (r.body) {
    auto& solids = r.body->rt_->solids;
    // Keeps the order of the others, since the first solid collider gives the body its friction
    // and bounciness.
    solids.erase(std::remove(solids.begin(), solids.end(), c), solids.end());
    RebuildBody(r.body);  // before the shape goes
  }
  r.shape.reset();
  r.body = nullptr;
  if (!final) return;
  contacts_.Forget(c);
  physics::SwapRemove(colliders_, r.index, [](Collider* o) -> int& { return o->rt_->index; });
  r.live = false;
}

void PhysicsWorld3D::RebuildCollider(Collider* c) {
  rescan_ = true;
  if (!c->rt_->live) return;
  DetachCollider(c, false);
  AttachCollider(c, false);
}

// Turns a Bullet object and child index back into a component. With an index of -1, a body with
// one solid collider still gives that collider, while one with several gives null, so callers must
// check.
Collider* PhysicsWorld3D::ColliderAt(const btCollisionObject* o, int childIndex) {
  if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
  if (o->getUserIndex() != kBodyTag) return nullptr;
  const auto& solids = static_cast<Rigidbody*>(o->getUserPointer())->rt_->solids;
  if (childIndex >= 0 && childIndex < static_cast<int>(solids.size())) return solids[static_cast<size_t>(childIndex)];
  return solids.size() == 1 ? solids[0] : nullptr;
}

// ---------------------------------------------------------------- step

void PhysicsWorld3D::AfterFixedStep() {
  float dt = Engine::Current()->clock.fixedDeltaTime;
  if (dt <= 0) return;
  // Whatever PreStep wakes after a body's own turn (moved statics, new layers) asks for a rescan.
  const bool moving = PreStep(dt);
  // With 0 substeps Bullet advances by exactly dt, with no time saved up or interpolated.
  world_->stepSimulation(dt, 0);
  PostStep();
  // Bullet looks only at pairs with an active side: the rest are as they were,
  // unless objects, shapes or filters changed since the last step.
  if (!moving && !rescan_) contacts_.Quiet();
  else Gather(!rescan_);
  // Lowered before Dispatch, so that changes made during it raise the flag again for the next
  // step.
  rescan_ = false;
  contacts_.Dispatch();
}

// Returns whether some body is active going into the step. Within a body's turn the order matters:
// layer and pose first, then frozen axes, then the saved velocities and requested moves that build
// on them.
bool PhysicsWorld3D::PreStep(float dt) {
  bool moving = false;
  nested_ = false;
  for (Rigidbody* rb : bodies_) {
    auto& r = *rb->rt_;
    btRigidBody* b = r.body;
    Transform& t = rb->gameObject()->transform();
    r.depth = physics::DepthOf(t);
    nested_ |= r.depth > 0;
    // a root's world pose is its local one
    Vector3 p = r.depth ? t.position() : t.localPosition;
    Quaternion q = r.depth ? t.rotation() : t.localRotation;
    if (rb->interpolation_ == RigidbodyInterpolation::Interpolate) DrawPoses::StepFrom(rb->gameObject(), p, q);
    int layer = rb->gameObject()->layer & 31;
    if (layer != r.layer) {
      r.layer = layer;
      Readd(b);
    }
    // The comparison is exact. PostStep stores the pose as read back from the Transform, so an
    // untouched body compares equal.
    if (!(p == r.syncedPos) || !(q == r.syncedRot)) Teleport(rb);  // moved by code or by a parent

    int cons = rb->constraints_;
    if (!rb->kinematic_ && cons) {
      btVector3 v = b->getLinearVelocity(), w = b->getAngularVelocity();
      if (cons & RigidbodyConstraints::FreezePositionX) v.setX(0);
      if (cons & RigidbodyConstraints::FreezePositionY) v.setY(0);
      if (cons & RigidbodyConstraints::FreezePositionZ) v.setZ(0);
      if (cons & RigidbodyConstraints::FreezeRotationX) w.setX(0);
      if (cons & RigidbodyConstraints::FreezeRotationY) w.setY(0);
      if (cons & RigidbodyConstraints::FreezeRotationZ) w.setZ(0);
      b->setLinearVelocity(v);
      b->setAngularVelocity(w);
      // PostStep puts the frozen axes back to this position, in case solving contacts has shifted
      // the body along them.
      r.frozenPos = V(b->getWorldTransform().getOrigin());
    }
    // Contacts report the speed at which things met, and the solver will have changed it by the
    // time they are gathered.
    r.preVel = rb->kinematic_ ? btVector3(0, 0, 0) : b->getLinearVelocity();
    r.preAngVel = rb->kinematic_ ? btVector3(0, 0, 0) : b->getAngularVelocity();
    if (r.hasMove || r.hasMoveRot) {
      const btTransform& cur = b->getWorldTransform();
      btQuaternion targetRot = r.hasMoveRot ? B(r.moveRot) : cur.getRotation();
      // The target is meant for the object's origin, so the turned centre offset is added to get
      // Bullet's origin. With a rotation alone, the centre of mass stays where it is.
      btVector3 targetOrigin = r.hasMove ? B(r.moveTarget) + quatRotate(targetRot, B(r.com))
                                         : cur.getOrigin();
      if (rb->kinematic_) {
        // Bullet derives a kinematic body's velocity from this move over the step.
        b->setWorldTransform(btTransform(targetRot, targetOrigin));
        r.preVel = (targetOrigin - cur.getOrigin()) / dt;
      } else {
        // A dynamic body is moved by lending it the velocity that covers the distance in one step:
        // 0.1 m in 0.02 s is 5 m/s. Collisions on the way still count, and PostStep gives the kept
        // velocity back.
        r.keptVel = b->getLinearVelocity();
        r.keptAngVel = b->getAngularVelocity();
        if (r.hasMove) b->setLinearVelocity((targetOrigin - cur.getOrigin()) / dt);
        if (r.hasMoveRot) {
          btQuaternion d = targetRot * cur.getRotation().inverse();
          btVector3 axis = d.getAxis();
          btScalar angle = d.getAngle();
          // Takes the short way round: 350 degrees becomes -10.
          if (angle > SIMD_PI) angle -= SIMD_2_PI;
          b->setAngularVelocity(axis * (angle / dt));
        }
        b->activate(true);
        r.preVel = b->getLinearVelocity();
      }
    }
    // Also stored per body, because PostStep needs to know whether it was awake before the step.
    moving |= r.awakeBefore = b->isActive();
  }

  for (size_t i = 0; i < statics_.size(); ++i) {
    Collider* c = statics_[i];
    auto& r = *c->rt_;
    Transform& t = c->transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (p == r.syncedPos && q == r.syncedRot) continue;
    Vector3 s = t.lossyScale();
    if (!(s == r.syncedScale)) {
      RebuildCollider(c);  // re-registers with the new size and pose
      continue;
    }
    r.syncedPos = p;
    r.syncedRot = q;
    rescan_ = true;  // pairs it left go without waking anyone
    r.object->setWorldTransform(ColliderXf(c, c->localCenter()));
    world_->updateSingleAabb(r.object.get());
    // Wakes the bodies at the new place, which could otherwise sleep on inside the moved collider.
    WakeAround(r.object.get());
  }

  for (Collider* c : colliders_) {
    auto& r = *c->rt_;
    int layer = c->gameObject()->layer & 31;
    if (layer != r.layer) {
      r.layer = layer;
      if (r.object) Readd(r.object.get());
    }
    // Done after the bodies had their turn, so triggers start the step at the teleported or
    // requested pose.
    if (r.object && r.body) PlaceFollower(c);
  }
  return moving;
}

// Velocities and frozen axes are settled for all bodies before any Transform is written, because
// the second loop copies those final poses.
void PhysicsWorld3D::PostStep() {
  for (Rigidbody* rb : bodies_) {
    auto& r = *rb->rt_;
    btRigidBody* b = r.body;
    if (r.hasMove || r.hasMoveRot) {
      if (!rb->kinematic_) {
        b->setLinearVelocity(r.keptVel);
        b->setAngularVelocity(r.keptAngVel);
      }
    }
    int cons = rb->constraints_ & RigidbodyConstraints::FreezePosition;
    if (!rb->kinematic_ && cons) {
      btTransform xf = b->getWorldTransform();
      btVector3 o = xf.getOrigin();
      if (cons & RigidbodyConstraints::FreezePositionX) o.setX(r.frozenPos.x);
      if (cons & RigidbodyConstraints::FreezePositionY) o.setY(r.frozenPos.y);
      if (cons & RigidbodyConstraints::FreezePositionZ) o.setZ(r.frozenPos.z);
      if (o != xf.getOrigin()) {
        xf.setOrigin(o);
        b->setWorldTransform(xf);
        b->setInterpolationWorldTransform(xf);
      }
    }
  }

  // Writing a parent's Transform carries its children along, so each child has to be written after
  // its parent to end at its own simulated pose.
  if (nested_) physics::ParentsFirst(bodies_, order_, [](const Rigidbody* rb) { return rb->rt_->depth; });
  for (Rigidbody* rb : nested_ ? order_ : bodies_) {
    auto& r = *rb->rt_;
    btRigidBody* b = r.body;
    Transform& t = rb->gameObject()->transform();
    bool moved = r.hasMove || r.hasMoveRot;
    r.hasMove = r.hasMoveRot = false;
    if ((!rb->kinematic_ && b->isActive()) || (rb->kinematic_ && moved)) {
      const btTransform& xf = b->getWorldTransform();
      btQuaternion rot = xf.getRotation();
      t.SetRotation(Q(rot));
      // Takes the turned centre offset off again to get from Bullet's centre of mass to the
      // object's origin.
      t.SetPosition(V(xf.getOrigin() - quatRotate(rot, B(r.com))));
      // Read back rather than copied from Bullet: going through a parent may round the value, and
      // PreStep would then take the difference for a move by code.
      r.syncedPos = t.position();
      r.syncedRot = t.rotation();
    } else if (r.depth) {  // a parent's write-back may have carried it
      r.syncedPos = t.position();
      r.syncedRot = t.rotation();
    }
    if (rb->interpolation_ == RigidbodyInterpolation::Interpolate) DrawPoses::StepTo(rb->gameObject(), r.syncedPos, r.syncedRot);
    // Asleep both before and after the step; Gather relies on this to carry the body's contacts
    // over.
    r.rested = !r.awakeBefore && !b->isActive();
  }
  for (Collider* c : colliders_)
    if (c->rt_->object && c->rt_->body) PlaceFollower(c);
}

// The velocity before the step at a world point, turning included: spinning at 2 rad/s about y, a
// point 1 m along +x moves at 2 m/s along -z. A collider without a body gives zero.
btVector3 PhysicsWorld3D::PointVelocity(const Collider* c, const btVector3& p) const {
  const Rigidbody* rb = c->rt_->body;
  if (!rb || !rb->rt_->body) return {0, 0, 0};
  const auto& r = *rb->rt_;
  return r.preVel + r.preAngVel.cross(p - r.body->getCenterOfMassPosition());
}

bool PhysicsWorld3D::Rested(const btCollisionObject* o) {
  const Rigidbody* rb = nullptr;
  if (o->getUserIndex() == kBodyTag) rb = static_cast<const Rigidbody*>(o->getUserPointer());
  else if (o->getUserIndex() == kColliderTag) rb = static_cast<const Collider*>(o->getUserPointer())->rt_->body;
  // Something without a body counts as rested, so the other side alone decides whether the pair is
  // read again.
  return !rb || rb->rt_->rested;
}

// Reads Bullet's contact points into pairs of colliders. With carry set, pairs at rest on both
// sides are skipped and left to what Begin kept; without it, each manifold is read.
void PhysicsWorld3D::Gather(bool carry) {
  contacts_.Begin(carry);
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (carry && Rested(o0) && Rested(o1)) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      Collider* c0 = ColliderAt(o0, pt.m_index0);
      Collider* c1 = ColliderAt(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->rt_->live || !c1->rt_->live) continue;
      bool trigger = c0->isTrigger_ || c1->isTrigger_;
      // Bullet keeps points that are slightly apart, with a positive distance. A gap of 0.0005
      // still counts as touching for two solids but not for a trigger.
      if (pt.getDistance() > (trigger ? 0.f : kTouchGap)) continue;
      // The pair was let in under the body's layer, while a child collider may be on another one.
      if (!LayersCollide(c0->gameObject()->layer & 31, c1->gameObject()->layer & 31)) continue;
      Pair& p = contacts_.Touch(c0, c1, trigger);
      if (!p.listens) continue;  // nobody reads the points
      // The pair may hold the two colliders in the other order than this manifold, so the normal
      // has to be turned to match.
      bool swapped = p.a != c0;
      btVector3 at = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      // Bullet's normal points from body 1 towards body 0; ours from b towards a.
      btVector3 normal = swapped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      if (!trigger) {
        // A pair keeps a single point; a later one in the manifolds overwrites it together with
        // its impulse.
        p.count = 1;
        p.points[0].point = V(at);
        p.points[0].normal = V(normal);
        p.points[0].separation = pt.getDistance();
        p.impulse = V(normal * pt.getAppliedImpulse());
      }
      // The velocity of b as seen from a.
      p.relVel = V(PointVelocity(p.b, at) - PointVelocity(p.a, at));
    }
  }
  contacts_.End();
}

// ---------------------------------------------------------------- contacts

int PhysicsWorld3D::ContactTypes::Rank(const Collider* c) {
  const Rigidbody* rb = c->attachedRigidbody();
  if (!rb) return 2;
  return rb->isKinematic() ? 1 : 0;
}

// A pair is stored from the side of a. A sign of -1 turns velocity, impulse and normals round for
// b, whose collision then names a as the other. On exit the count is 0, as nothing touches any
// more.
Collision PhysicsWorld3D::ContactTypes::MakeCollision(physics::ContactKind kind, const Pair& p, Collider* self,
                                                      Collider* other, float sign) {
  Collision col;
  col.collider = other;
  col.rigidbody = other->rt_->body;
  col.thisCollider = self;
  col.relativeVelocity = p.relVel * sign;
  col.impulse = p.impulse * sign;
  col.contactCount = kind == physics::ContactKind::Exit ? 0 : p.count;
  for (int i = 0; i < p.count; ++i) {
    ContactPoint& cp = col.contacts[static_cast<size_t>(i)];
    cp = p.points[i];
    cp.normal = p.points[i].normal * sign;
    cp.thisCollider = self;
    cp.otherCollider = other;
  }
  return col;
}



// ---------------------------------------------------------------- queries

bool PhysicsWorld3D::Accepts(const Collider* c, int layerMask, bool triggers) const {
  if (!c || !c->rt_->live) return false;
  if (c->isTrigger() && !triggers) return false;
  return physics::InLayerMask(layerMask, c->gameObject()->layer);
}

// Appends to out without clearing it, so callers empty it first. With all false it adds at most
// the nearest hit, otherwise one per collider. The direction may have any length; the distance is
// in world units either way.
void PhysicsWorld3D::Raycast(Vector3 origin, Vector3 direction, float distance, int layerMask, bool triggers,
                             bool all, std::vector<RaycastHit>& out) {
  Vector3 dir = direction.normalized();
  // Written as a negation so that a NaN distance is turned away too.
  if (dir.sqrMagnitude() == 0 || !(distance > 0)) return;
  // Bullet needs an end point, so an infinite ray is cut at a million units.
  float len = std::isfinite(distance) ? distance : 1e6f;
  struct Cb final : btCollisionWorld::RayResultCallback {
    const PhysicsWorld3D* w;
    int mask;
    bool triggers, all;
    float len;
    btVector3 from, to;
    std::vector<RaycastHit>* out;
    RaycastHit best;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == kBodyTag) return true;  // its colliders are checked one by one
      return o->getUserIndex() == kColliderTag && w->Accepts(static_cast<const Collider*>(o->getUserPointer()), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      int child = -1;
      // For a compound, Bullet puts the child's index into m_triangleIndex and marks it with a
      // shape part of -1. In other cases the index stays -1 and ColliderAt falls back to a body's
      // single collider.
      if (r.m_localShapeInfo && r.m_localShapeInfo->m_shapePart == -1) child = r.m_localShapeInfo->m_triangleIndex;
      Collider* c = ColliderAt(r.m_collisionObject, child);
      // a ray that starts inside a collider does not hit it
      if (!w->Accepts(c, mask, triggers) || r.m_hitFraction <= 1e-7f) return m_closestHitFraction;
      btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      RaycastHit h;
      h.collider = c;
      h.point = V(from.lerp(to, r.m_hitFraction));
      h.normal = V(n.normalized());
      // The fraction counts along the whole ray: 0.25 of a length of 8 is 2.
      h.distance = r.m_hitFraction * len;
      m_collisionObject = r.m_collisionObject;
      if (all) {
        out->push_back(h);
        // The limit is not lowered, so farther hits are still reported.
        return m_closestHitFraction;
      }
      // Lowering the limit makes Bullet pass over anything farther, so the last hit kept is the
      // nearest.
      m_closestHitFraction = r.m_hitFraction;
      best = h;
      return r.m_hitFraction;
    }
  } cb;
  cb.w = this;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.all = all;
  cb.len = len;
  cb.from = B(origin);
  cb.to = B(origin + dir * len);
  cb.out = &out;
  world_->rayTest(cb.from, cb.to, cb);
  if (all) {
    physics::KeepNearestPerCollider(out, [](const RaycastHit& h) { return h.distance; });
  } else if (cb.best.collider) {
    out.push_back(cb.best);
  }
}

// Tests a temporary sphere that is never added to the world, so no lasting pairs come of it and
// PairAllowed has no say; needsCollision and Accepts do the filtering.
void PhysicsWorld3D::OverlapSphere(Vector3 center, float radius, int layerMask, bool triggers,
                                   std::vector<Collider*>& out) {
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), B(center)));
  struct Cb final : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld3D* w;
    const btCollisionObject* probe;
    int mask;
    bool triggers;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o->getUserIndex() == kBodyTag) return true;
      return o->getUserIndex() == kColliderTag && w->Accepts(static_cast<const Collider*>(o->getUserPointer()), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Bullet also reports points that are close but still apart; only real overlap counts.
      if (cp.getDistance() > 0) return 0;
      // Bullet may pass the probe as either side, and the child index has to come from the other
      // one.
      bool firstIsProbe = w0->getCollisionObject() == probe;
      const btCollisionObject* o = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
      Collider* c = ColliderAt(o, firstIsProbe ? i1 : i0);
      // One collider can yield several contact points but is listed once.
      if (w->Accepts(c, mask, triggers) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
  } cb;
  cb.w = this;
  cb.probe = &probe;
  cb.mask = layerMask;
  cb.triggers = triggers;
  cb.out = &out;
  world_->contactTest(&probe, cb);
  // Bullet's order depends on its tree, so results are put in order of registration to stay the
  // same from call to call.
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->rt_->uid < b->rt_->uid; });
}

}  // namespace engine
