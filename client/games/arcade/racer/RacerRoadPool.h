#pragma once
// The highway as a ring of pooled road segments laid end to end along +z: a
// segment the car has left behind moves to the front, so the road never ends
// and nothing is made while driving.
#include <vector>

#include "engine/Engine.h"

namespace arena {

class RacerRoadPool : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> segments;  // in order from the back
  float segmentLength = 40;
  float keepBehind = 60;  // metres of road left behind the car
  engine::Ref<engine::GameObject> target;  // the car

  // Half-width of the carriageway (the lanes and their edge lines).
  static constexpr float kLaneWidth = 3.4f;
  static constexpr int kLanes = 4;
  static float LaneCentre(int lane) { return (lane - (kLanes - 1) * 0.5f) * kLaneWidth; }
  static constexpr float kHalfWidth = kLanes * kLaneWidth / 2;

  float FrontZ() const;  // where the road ahead ends
  void Update() override;
};

}  // namespace arena
