#pragma once
// Traffic: cars on the traffic layer, kinematic bodies driving up their lanes
// at their own speeds, pooled and placed again ahead of the player once he has
// passed them. A car told "ChangeLines" moves over to a free neighbouring lane.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics3d/Physics3D.h"

namespace arena {

class RacerTrafficPool;

class RacerTrafficCar : public engine::Component {
 public:
  int lane = 0, targetLane = 0;
  float speed = 20;  // m/s
  float x = 0, z = 0;
  engine::Ref<RacerTrafficPool> pool;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::GameObject> blinkerLeft, blinkerRight;

  void ChangeLines();
  void Awake() override;
  void Update() override;  // the blinker while changing lanes
  bool changingLanes() const { return lane != targetLane; }
};

class RacerTrafficPool : public engine::Component {
 public:
  std::vector<engine::Ref<RacerTrafficCar>> cars;
  float minSpeed = 15, maxSpeed = 28;  // m/s
  float aheadMin = 230, aheadMax = 330;  // where a car comes back, ahead of the player
  float behind = 30;
  float startGap = 70;  // nothing this close ahead of the spawn point
  float laneGap = 26;   // the least room between two cars of one lane
  float laneChangeSpeed = 3;  // m/s sideways

  // No car of that lane within `room` metres of z (but `self`).
  bool LaneFree(int lane, float z, float room, const RacerTrafficCar* self) const;
  // A lane at z that leaves the road passable, or -1.
  int PickLane(float z) const;

  void Start() override;
  void FixedUpdate() override;

 private:
  void Place(RacerTrafficCar* car, float z);
  float PlayerZ() const;
};

}  // namespace arena
