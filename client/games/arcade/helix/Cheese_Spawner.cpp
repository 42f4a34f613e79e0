/*
 * Keeps the tower stocked with slices and turns it with the player's drag. Update adds a slice
 * while the tower has fewer than initialCheeses children; a broken slice detaches itself, which
 * lowers that count and makes room for the next. Filling goes on in every game state, while the
 * drag is read only in GAME.
 */
#include "client/games/arcade/helix/Cheese_Spawner.h"

#include "client/games/arcade/helix/Game_Controller.h"
#include "engine/input/Input.h"

namespace arena::helix {

using namespace engine;

Vector3 Cheese_Spawner::GetSpawningPosition() const {
  if (transform().childCount() == 0) return Vector3(0, initialYSpawn, 0);
  // New slices are added as the last child, so that one is the lowest: from 0 the default spacing
  // gives -2.6, then -5.2.
  const float y = transform().GetChild(transform().childCount() - 1)->position().y;
  return Vector3(0, y - distanceBetweenCheeses, 0);
}

void Cheese_Spawner::SpawnCheese(Vector3 position) {
  const std::vector<Ref<GameObject>>* list = &cheeseTemplates;
  if (list->empty()) return;
  int i = Random::RangeInclusive(0, static_cast<int>(list->size()) - 1);
  const float r = Random::Range(0, Mathf::PI);
  // Turned by 2 atan(r) about the vertical: up to about 145 degrees.
  Quaternion rotation = Quaternion(0, r, 0, 1).normalized();
  if (transform().childCount() == 0) {
    i = 0;
    rotation = Quaternion::identity();
  }
  if (Game_Controller::SCORE >= startSpawningEnemiesAt && !cheeseEnemyTemplates.empty()) {
    list = &cheeseEnemyTemplates;
    // Drawn again because the two lists may differ in length; the rotation chosen above is kept.
    i = Random::RangeInclusive(0, static_cast<int>(list->size()) - 1);
  }
  const GameObject* chosen = (*list)[static_cast<size_t>(i)].get();
  if (!chosen) return;
  GameObject* slice = Instantiate(chosen, position, rotation, &transform());
  slice->SetActive(true);
}

void Cheese_Spawner::Update() {
  if (transform().childCount() < initialCheeses) SpawnCheese(GetSpawningPosition());
  if (Game_Controller::gameState != Game_Controller::GameState::GAME) return;
  const Vector3 at = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) pressedPos = actualPos = at;
  if (Input::GetMouseButton(0)) {
    actualPos = at;
    // Turns by the movement since the last frame, as pressedPos then catches up: 10 to the right
    // at 0.5 gives -5 degrees.
    transform().Rotate(Vector3(0, -(actualPos.x - pressedPos.x) * angleModifier, 0));
    pressedPos = actualPos;
  }
  if (Input::GetMouseButtonUp(0)) pressedPos = actualPos;
}

}  // namespace arena::helix
