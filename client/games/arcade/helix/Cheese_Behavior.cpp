/*
 * Scores and breaks one tower slice once the ball has dropped past it. Start takes the ball from
 * the spawner on the parent tower, so the slice must hang under the tower by then. FixedUpdate
 * compares heights at each physics step and calls Explode, which the ball's landing code calls
 * too; didExplode lets only the first of the two score. The run of passes lives in
 * Player_Controller::cheeseCombo: raised here, cleared by landings.
 */
#include "client/games/arcade/helix/Cheese_Behavior.h"

#include "client/games/arcade/helix/Cheese_Spawner.h"
#include "client/games/arcade/helix/Game_Controller.h"
#include "client/games/arcade/helix/Player_Controller.h"
#include "client/games/arcade/helix/Scenery.h"
#include "client/results/GameOver.h"
#include "engine/media/Renderers.h"

namespace arena::helix {

using namespace engine;

void Cheese_Behavior::Start() {
  if (GameObject* tower = gameObject()->parent())
    if (auto* spawner = tower->GetComponent<Cheese_Spawner>()) player = spawner->player;
  if (GameObject* g = GameObject::Find("GameOverManager")) gameOver = g->GetComponent<arena::GameOver>();
}

void Cheese_Behavior::FixedUpdate() {
  if (didExplode || !player) return;
  if (player->transform().position().y >= transform().position().y - kPassedBelow) return;
  Perfect_Sounds_Manager::playPerfectSoundTrigger = true;
  // Raised before Explode reads it, so three passes in a row score 1, 2 and 3, six in all.
  Player_Controller::cheeseCombo += 1;
  Explode();
}

void Cheese_Behavior::Explode() {
  if (didExplode) return;  // a broken slice never scores again
  didExplode = true;
  // Out of the tower at once, so the tower adds a slice at the bottom.
  transform().SetParent(nullptr, true);
  // On a landing the ball clears the run only after this call, so breaking a slice after three
  // passes adds 3 more.
  const int points = Player_Controller::cheeseCombo;
  Game_Controller::SCORE += points;
  if (gameOver) gameOver->AdvanceScoreShadow(points);
  engine::Destroy(gameObject(), 1);
  const Vector3 centre = transform().position();
  for (int i = 0; i < transform().childCount(); ++i) {
    Transform* segment = transform().GetChild(i);
    if (segment->childCount() == 0) continue;
    GameObject* piece = segment->GetChild(0)->gameObject();
    auto* col = piece->GetComponent<MeshCollider>();
    if (!col) continue;
    col->SetIsTrigger(true);
    // Pushes each piece away from the slice's centre, harder the farther out its bounds lie.
    const Vector3 push = (col->bounds().center - centre) * forceMagnitude;
    auto* rb = piece->AddComponent<Rigidbody>();
    rb->AddForce(push, ForceMode::Force);
  }
}

void Cheese_Behavior::TurnCheeseColored(Color colour) {
  for (int i = 0; i < transform().childCount(); ++i) {
    Transform* segment = transform().GetChild(i);
    if (segment->childCount() == 0) continue;
    if (auto* r = segment->GetChild(0)->gameObject()->GetComponent<MeshRenderer>()) r->material()->color = colour;
  }
}

}  // namespace arena::helix
