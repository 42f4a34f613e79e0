#pragma once
// The missions' objectives, on the player: what touching each named level
// object does, the star effect, and the end of a mission.
#include <array>

#include "engine/Engine.h"
#include "engine/physics3d/Physics3D.h"

namespace arena::zombie {

class Star_Cube : public engine::Component, public engine::ITriggerHandler {
 public:
  // Mission 1: rescue the girl.
  engine::Ref<engine::GameObject> MissionOnePromptA, MissionOnePromptB, Helicopter;
  // Mission 2: plant the bomb.
  engine::Ref<engine::GameObject> BombInGround, BombInHand, BombInBuilding, MissionTwoPromptA, MissionTwoPromptB,
      BuildingMarker, CutScene;
  // Mission 3: follow the map.
  engine::Ref<engine::GameObject> MissionThreePromptA, MissionThreePromptB, MissionThreePromptC;
  std::array<engine::Ref<engine::GameObject>, 4> Maps;
  // Mission 4: key, door, end point.
  engine::Ref<engine::GameObject> MissionFourPromptA, MissionFourPromptB, MissionFourPromptC, Key, Door, EndPoint;
  engine::Ref<engine::Component> DoorAnimation;
  engine::Ref<engine::GameObject> Particale_Star;
  engine::Ref<engine::GameObject> PositionParticle;
  engine::Ref<engine::GameObject> MissionSuccessPanel;

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void Touched(engine::GameObject* touched);
  void StarEffect();
  void MissionDone();
};

}  // namespace arena::zombie
