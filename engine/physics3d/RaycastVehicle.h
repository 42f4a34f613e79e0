#pragma once
// A wheeled vehicle on Bullet's raycast vehicle: the chassis is the Rigidbody
// on the same object, each wheel a ray cast down from its mount point against
// the ground layers, with a spring-damper suspension, engine force, brakes and
// tyre friction as Bullet's vehicle computes them.
//
//   auto* v = car->AddComponent<RaycastVehicle>();   // beside the car's Rigidbody
//   v->groundMask = 1 << kRoadLayer;
//   v->AddWheel({-0.8f, 0.4f, 1.3f}, 0.34f, true);   // front left, steered
//   ...
//   v->SetSteering(degrees);  v->SetEngineForce(newtons);  v->SetBrakeForce(newtons);
//
// The vehicle acts in FixedUpdate, before the world's step: it casts its
// rays, loads the suspension and applies the tyre impulses to the chassis.
// A kinematic or missing chassis does nothing. Wheel mount points are local
// to the chassis object (unscaled); its forward axis is +z, up +y, right +x.
#include <memory>
#include <vector>

#include "engine/physics3d/Physics3D.h"

namespace engine {

struct VehicleWheel {
  Vector3 mount;            // where the suspension is fixed, chassis-local
  float radius = 0.35f;
  bool steered = false;
  bool driven = false;      // takes the engine force
  // What the last step found.
  bool onGround = false;
  float suspensionLength = 0;  // from the mount down to the wheel's centre
  float spinDegrees = 0;       // rolling, accumulated
  float steeringDegrees = 0;
  float skid = 1;              // 1 full grip, towards 0 sliding
};

class RaycastVehicle : public Component {
 public:
  RaycastVehicle();
  RaycastVehicle(const RaycastVehicle&);
  ~RaycastVehicle() override;

  // Suspension and tyres, per wheel, as Bullet's vehicle reads them.
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 25;      // per unit of chassis mass
  float dampingCompression = 2.4f;
  float dampingRelaxation = 3.2f;
  float maxSuspensionTravel = 0.25f;   // metres
  float maxSuspensionForce = 60000;    // newtons
  float frictionSlip = 2.2f;
  float rollInfluence = 0.05f;         // 0: side forces act at the centre of mass, so the body never rolls
  int groundMask = Physics::DefaultRaycastLayers;

  // Before the first step.
  void AddWheel(Vector3 mount, float radius, bool steered, bool driven = false);

  void SetSteering(float degrees);     // on the steered wheels; positive turns right (+x)
  void SetEngineForce(float newtons);  // shared by the driven wheels; negative drives backwards
  void SetBrakeForce(float newtons);   // on every wheel

  float steering() const { return steering_; }
  float engineForce() const { return engineForce_; }
  float brakeForce() const { return brakeForce_; }
  // Speed along the chassis' forward axis.
  float ForwardSpeed() const;           // m/s
  float CurrentSpeedKmHour() const { return ForwardSpeed() * 3.6f; }
  const std::vector<VehicleWheel>& wheels() const { return wheels_; }
  int WheelsOnGround() const;
  // The wheel's centre and turn, chassis-local (for its look).
  Vector3 WheelLocalPosition(int i) const;
  Quaternion WheelLocalRotation(int i) const;

  void FixedUpdate() override;
  void OnDisable() override;

  // The closest hit along a ray, like Physics::Raycast, through a buffer that
  // is kept: sensor rays cast every step allocate nothing.
  static bool CastRay(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask);

 private:
  Rigidbody* Chassis() const;
  void Rebuild(btRigidBody* body);

  std::vector<VehicleWheel> wheels_;
  float steering_ = 0, engineForce_ = 0, brakeForce_ = 0;
  struct Runtime;
  detail3d::Owned<Runtime> rt_;
};

}  // namespace engine
