/*
 * Drives one car from a few wishes: steerTarget, braking, canControl and engineRunning.
 * FixedUpdate turns them into engine, brake and steering values for the vehicle, with SteeringFor
 * working out the wheel angle, while Update makes the lights and wheel models follow.
 */
#include "client/games/arcade/racer/RacerCarController.h"

#include <cmath>

namespace arena {

using namespace engine;

float RacerCarController::speed() const { return vehicle ? vehicle->CurrentSpeedKmHour() : 0.f; }

Vector3 RacerCarController::centerOfMass() const {
  // The COM marker wins over the body's own centre, and the car's position is the last resort.
  if (COM) return COM->transform().position();
  return body ? body->worldCenterOfMass() : transform().position();
}

void RacerCarController::FlashHighBeams(float seconds) {
  highBeam = true;
  highBeamLeft_ = seconds;
}

// Starting at its own x, the car holds its line until another target is set.
void RacerCarController::Start() { steerTarget = transform().position().x; }

float RacerCarController::SteeringFor(float targetX) const {
  const Vector3 p = transform().position();
  const Vector3 fwd = transform().forward();
  // Speed in m/s, with a floor of 4 so that the division below stays sound at a standstill.
  const float v = std::max(speed() / 3.6f, 4.f);
  // Towards the goal sideways at up to 7 m/s, as a heading to hold...
  const float lateral = Mathf::Clamp(1.4f * (targetX - p.x), -7.f, 7.f);
  // With the target 2 m to the side at 20 m/s, lateral is 2.8 and the heading about 0.14 rad.
  const float wanted = std::asin(Mathf::Clamp(lateral / v, -0.45f, 0.45f));
  const float heading = std::atan2(fwd.x, fwd.z);
  // ...reached in about a quarter of a second, as a bicycle turns.
  float angle = std::atan2(wheelBase * (wanted - heading), v * 0.25f) * Mathf::Rad2Deg;
  // The steering limit moves from steerLow towards steerHigh as the speed nears topSpeed.
  const float most = Mathf::Lerp(steerLow, steerHigh, v * 3.6f / topSpeed);
  return Mathf::Clamp(angle, -most, most);
}

void RacerCarController::FixedUpdate() {
  if (!vehicle || !body || body->isKinematic()) return;
  const float kmh = speed();
  if (canControl && engineRunning) {
    const float r = Mathf::Clamp01(kmh / topSpeed);
    // The force falls with the square of the speed: 75% is left at half of topSpeed and none at
    // topSpeed.
    vehicle->SetEngineForce(braking ? 0.f : engineForce * (1 - r * r));
    vehicle->SetBrakeForce(braking ? brakeForce : 0.f);
    vehicle->SetSteering(SteeringFor(steerTarget));
  } else {
    // Rolling on, slowly losing speed, wheels straight.
    vehicle->SetEngineForce(0);
    // Proportional to speed, so the drag fades as the car slows.
    vehicle->SetBrakeForce(body->mass() * coastDrag * std::fabs(kmh / 3.6f));
    vehicle->SetSteering(canControl ? SteeringFor(steerTarget) : 0.f);
  }
}

void RacerCarController::Update() {
  if (highBeamLeft_ > 0) {
    highBeamLeft_ -= Time::deltaTime();
    if (highBeamLeft_ <= 0) highBeam = false;
  }
  // The low beams are also lit while the high beams flash.
  if (lowBeams && lowBeams->activeSelf() != (lowBeam || highBeam)) lowBeams->SetActive(lowBeam || highBeam);
  if (highBeams && highBeams->activeSelf() != highBeam) highBeams->SetActive(highBeam);
  const bool stopLights = braking && canControl;
  if (brakeLights && brakeLights->activeSelf() != stopLights) brakeLights->SetActive(stopLights);
  if (!vehicle) return;
  const auto& wheels = vehicle->wheels();
  // Stops at the shorter list, so extra models or wheels are left alone.
  for (size_t i = 0; i < wheelLooks.size() && i < wheels.size(); ++i) {
    if (!wheelLooks[i]) continue;
    Transform& t = wheelLooks[i]->transform();
    t.localPosition = vehicle->WheelLocalPosition(static_cast<int>(i));
    t.localRotation = vehicle->WheelLocalRotation(static_cast<int>(i));
  }
}

}  // namespace arena
