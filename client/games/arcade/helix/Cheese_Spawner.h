#pragma once
// The tower: it keeps itself filled with slices, one new slice a frame at the
// bottom, ordinary ones until the score reaches `startSpawningEnemiesAt`,
// and turns about its vertical axis while the player drags during play.
#include <vector>

#include "engine/Engine.h"

namespace arena::helix {

class Cheese_Spawner : public engine::Component {
 public:
  engine::Ref<engine::GameObject> player;
  std::vector<engine::Ref<engine::GameObject>> cheeseTemplates, cheeseEnemyTemplates;
  float initialYSpawn = 0;
  float distanceBetweenCheeses = 2.6f;
  int32_t initialCheeses = 8;
  int32_t startSpawningEnemiesAt = 10;
  float angleModifier = 0.5f;
  engine::Vector3 pressedPos, actualPos;

  engine::Vector3 GetSpawningPosition() const;
  void SpawnCheese(engine::Vector3 position);

  void Update() override;
};

}  // namespace arena::helix
