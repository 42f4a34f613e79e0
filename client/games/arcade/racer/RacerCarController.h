#pragma once
// The player's car as the racer's rules see it: speed in km/h, a control
// switch, an engine flag, a centre-of-mass point and the beams, on top of the
// engine's raycast vehicle. With control on, the car speeds up by itself
// towards its top speed, brakes while the brake is held and steers towards a
// lateral target (the finger's), holding its line when left alone.
#include "engine/Engine.h"
#include "engine/physics3d/RaycastVehicle.h"

namespace arena {

class RacerCarController : public engine::Component {
 public:
  engine::Ref<engine::RaycastVehicle> vehicle;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::GameObject> COM;        // the centre-of-mass point
  engine::Ref<engine::GameObject> lowBeams;   // the looks of the lights
  engine::Ref<engine::GameObject> highBeams;
  engine::Ref<engine::GameObject> brakeLights;
  std::vector<engine::Ref<engine::GameObject>> wheelLooks;  // one per vehicle wheel

  // Editor-set tuning.
  float topSpeed = 230;           // km/h the engine pulls up to
  float engineForce = 9000;       // newtons at standstill
  float brakeForce = 16000;       // newtons, while the brake is held
  float coastDrag = 0.04f;        // how fast the car loses speed with the engine off (per second)
  float wheelBase = 2.6f;
  float steerLow = 30, steerHigh = 5;  // most wheel angle at rest and at top speed (degrees)

  bool canControl = true;
  bool engineRunning = true;
  bool highBeam = false;
  bool lowBeam = false;

  // Pointer input.
  float steerTarget = 0;  // world x the car steers towards
  bool braking = false;

  float speed() const;  // km/h along the car's heading
  engine::Vector3 centerOfMass() const;
  void FlashHighBeams(float seconds);
  // The target steering angle for a lateral goal, from the car's own state.
  float SteeringFor(float targetX) const;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  float highBeamLeft_ = 0;
};

}  // namespace arena
