/*
 * Drives a wheeled car by casting a ray per wheel from a Rigidbody's chassis and letting Bullet's
 * raycast vehicle turn the hits into impulses. The setters merely store steering and forces;
 * FixedUpdate hands them to Bullet, runs the vehicle and copies the outcome into wheels_, which
 * the getters read. Runtime holds the Bullet side, tied to one chassis body, and Rebuild makes it
 * anew when that body changes, a wheel is added or the component was disabled. The rays go through
 * PhysicsWorld3D::Raycast, so they meet the same colliders as other engine queries.
 */
#include "engine/physics3d/RaycastVehicle.h"

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cmath>

#include "engine/physics3d/World3D.h"

namespace engine {

namespace {

btVector3 B(Vector3 v) { return {v.x, v.y, v.z}; }

// The wheels' rays through the engine's world, against the ground layers only.
// Bullet's vehicle needs a rigid body under each wheel; ground colliders stand
// alone, so every hit reports the world's fixed body (it never moves).
struct GroundRaycaster final : btVehicleRaycaster {
  // Overwritten with groundMask before the vehicle is updated, so a change to groundMask acts at
  // the next step.
  int mask = Physics::DefaultRaycastLayers;
  std::vector<RaycastHit> hits;
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    PhysicsWorld3D* w = PhysicsWorld3D::Find();
    if (!w) return nullptr;
    const btVector3 d = to - from;
    const float len = d.length();
    // A zero length would divide by zero in the direction and in the fraction below.
    if (len <= 0) return nullptr;
    hits.clear();
    w->Raycast({from.x(), from.y(), from.z()}, {d.x() / len, d.y() / len, d.z() / len}, len, mask, false, false, hits);
    if (hits.empty()) return nullptr;
    const RaycastHit& h = hits.front();
    result.m_hitPointInWorld = B(h.point);
    result.m_hitNormalInWorld = B(h.normal);
    // Bullet wants the hit as a share of the whole ray: a hit at 0.32 on a ray 0.64 long gives
    // 0.5.
    result.m_distFraction = h.distance / len;
    return &btTypedConstraint::getFixedBody();
  }
};

}  // namespace

// The vehicle keeps a raw pointer to raycaster, which is declared first and so is destroyed after
// it.
struct RaycastVehicle::Runtime {
  GroundRaycaster raycaster;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
  btRigidBody* body = nullptr;  // the chassis the vehicle was made for
};

RaycastVehicle::RaycastVehicle() = default;
// Settings and wheels are copied, the inputs and rt_ are not: a copy starts with no steering,
// engine or brake force and makes its own Bullet vehicle at its first step.
RaycastVehicle::RaycastVehicle(const RaycastVehicle& o)
    : Component(o),
      suspensionRestLength(o.suspensionRestLength),
      suspensionStiffness(o.suspensionStiffness),
      dampingCompression(o.dampingCompression),
      dampingRelaxation(o.dampingRelaxation),
      maxSuspensionTravel(o.maxSuspensionTravel),
      maxSuspensionForce(o.maxSuspensionForce),
      frictionSlip(o.frictionSlip),
      rollInfluence(o.rollInfluence),
      groundMask(o.groundMask),
      wheels_(o.wheels_) {}
RaycastVehicle::~RaycastVehicle() = default;

void RaycastVehicle::AddWheel(Vector3 mount, float radius, bool steered, bool driven) {
  VehicleWheel w;
  w.mount = mount;
  w.radius = radius;
  w.steered = steered;
  w.driven = driven;
  w.suspensionLength = suspensionRestLength;
  wheels_.push_back(w);
  rt_->body = nullptr;  // rebuilt with the new wheel at the next step
}

void RaycastVehicle::SetSteering(float degrees) { steering_ = degrees; }
void RaycastVehicle::SetEngineForce(float newtons) { engineForce_ = newtons; }
void RaycastVehicle::SetBrakeForce(float newtons) { brakeForce_ = std::max(newtons, 0.f); }

Rigidbody* RaycastVehicle::Chassis() const { return GetComponent<Rigidbody>(); }

float RaycastVehicle::ForwardSpeed() const {
  Rigidbody* rb = Chassis();
  if (!rb) return 0;
  return Vector3::Dot(rb->velocity(), transform().forward());
}

int RaycastVehicle::WheelsOnGround() const {
  int n = 0;
  for (const VehicleWheel& w : wheels_) n += w.onGround ? 1 : 0;
  return n;
}

// With the mount at y 0.4 and a suspension length of 0.3 the centre is at y 0.1. The index is not
// checked and must be below wheels().size().
Vector3 RaycastVehicle::WheelLocalPosition(int i) const {
  const VehicleWheel& w = wheels_[static_cast<size_t>(i)];
  return w.mount + Vector3(0, -w.suspensionLength, 0);
}

Quaternion RaycastVehicle::WheelLocalRotation(int i) const {
  const VehicleWheel& w = wheels_[static_cast<size_t>(i)];
  // The product applies the spin about the axle first, then the steering about the upright axis;
  // the other way round a steered wheel would wobble as it rolls.
  return Quaternion::Euler(Vector3(0, w.steeringDegrees, 0)) * Quaternion::Euler(Vector3(w.spinDegrees, 0, 0));
}

// Rest length, travel and force limit reach Bullet here alone, so changing them later needs a
// rebuild; stiffness, damping, friction and roll influence are refreshed by FixedUpdate.
void RaycastVehicle::Rebuild(btRigidBody* body) {
  Runtime& r = *rt_;
  r.vehicle.reset();
  r.body = body;
  if (!body) return;
  r.tuning.m_suspensionStiffness = suspensionStiffness;
  r.tuning.m_suspensionCompression = dampingCompression;
  r.tuning.m_suspensionDamping = dampingRelaxation;
  // Metres to centimetres: 0.25 becomes 25.
  r.tuning.m_maxSuspensionTravelCm = maxSuspensionTravel * 100;
  r.tuning.m_frictionSlip = frictionSlip;
  r.tuning.m_maxSuspensionForce = maxSuspensionForce;
  r.vehicle = std::make_unique<btRaycastVehicle>(r.tuning, body, &r.raycaster);
  r.vehicle->setCoordinateSystem(0, 1, 2);
  // Mount points are given on the chassis object; Bullet wants them from the centre of mass.
  const Vector3 com = Chassis()->centerOfMass();
  for (const VehicleWheel& w : wheels_) {
    // Down is the ray's direction. Up (0, 1, 0) crossed with the axle (-1, 0, 0) gives +z, the
    // chassis' forward axis.
    btWheelInfo& info = r.vehicle->addWheel(B(w.mount - com), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            suspensionRestLength, w.radius, r.tuning, w.steered);
    info.m_rollInfluence = rollInfluence;
  }
}

void RaycastVehicle::FixedUpdate() {
  Rigidbody* rb = Chassis();
  if (!rb || rb->isKinematic() || wheels_.empty()) return;
  btRigidBody* body = rb->rt_->body;
  if (!body) return;
  // AddWheel clears the stored body and OnDisable clears both pointers, so either leads here.
  // Afterwards Bullet's wheels match wheels_ in number and order, which the loops below rely on.
  if (body != rt_->body || !rt_->vehicle) Rebuild(body);
  Runtime& r = *rt_;
  r.raycaster.mask = groundMask;
  const float dt = Time::fixedDeltaTime();
  int driven = 0;
  for (const VehicleWheel& w : wheels_) driven += w.driven ? 1 : 0;
  for (int i = 0; i < r.vehicle->getNumWheels(); ++i) {
    const VehicleWheel& w = wheels_[static_cast<size_t>(i)];
    btWheelInfo& info = r.vehicle->getWheelInfo(i);
    info.m_suspensionStiffness = suspensionStiffness;
    info.m_wheelsDampingCompression = dampingCompression;
    info.m_wheelsDampingRelaxation = dampingRelaxation;
    info.m_frictionSlip = frictionSlip;
    info.m_rollInfluence = rollInfluence;
    r.vehicle->setSteeringValue(w.steered ? steering_ * Mathf::Deg2Rad : 0, i);
    // 3000 N over two driven wheels gives 1500 N each.
    r.vehicle->applyEngineForce(w.driven && driven > 0 ? engineForce_ / driven : 0, i);
    // Bullet's brake is the most impulse a wheel may take off its rolling in one step.
    r.vehicle->setBrake(brakeForce_ * dt / static_cast<float>(wheels_.size()), i);
  }
  // A sleeping chassis would not move under the impulses, so it is kept awake while this component
  // runs.
  body->activate(true);
  r.vehicle->updateVehicle(dt);
  for (int i = 0; i < r.vehicle->getNumWheels(); ++i) {
    const btWheelInfo& info = r.vehicle->getWheelInfo(i);
    VehicleWheel& w = wheels_[static_cast<size_t>(i)];
    w.onGround = info.m_raycastInfo.m_isInContact;
    w.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    // Keeps the angle within one turn and its sign: 725 becomes 5, -725 becomes -5.
    w.spinDegrees = std::fmod(info.m_rotation * Mathf::Rad2Deg, 360.f);
    w.steeringDegrees = info.m_steering * Mathf::Rad2Deg;
    w.skid = info.m_skidInfo;
  }
}

void RaycastVehicle::OnDisable() {
  // The chassis' Bullet body goes when its component is disabled; make a new vehicle for the next one.
  rt_->vehicle.reset();
  rt_->body = nullptr;
}

bool RaycastVehicle::CastRay(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  static std::vector<RaycastHit> hits;  // kept, so a ray each step allocates nothing
  // Cleared first, so a miss leaves an empty hit and not the caller's last one. The static buffer
  // is shared between callers, so calls must not overlap on several threads.
  hit = RaycastHit{};
  PhysicsWorld3D* w = PhysicsWorld3D::Find();
  if (!w) return false;
  hits.clear();
  w->Raycast(origin, direction, maxDistance, layerMask, w->HitsTriggers(QueryTriggerInteraction::UseGlobal), false,
             hits);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

}  // namespace engine
