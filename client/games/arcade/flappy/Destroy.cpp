/*
 * Replaces an entering obstacle with a prepared extra one when the score is exactly 5 or 6. At
 * other scores the obstacle passes untouched.
 */
#include "client/games/arcade/flappy/Destroy.h"

#include "client/games/arcade/flappy/UI_Manager.h"

namespace arena::flappy {

using namespace engine;

void Destroy::Start() {
  if (!ui) ui = UI_Manager::Find();
}

void Destroy::OnTriggerEnter2D(Collider2D* other) {
  // The colliders of one obstacle may sit on child objects, so the tag and identity are taken from
  // the object that holds the body.
  Rigidbody2D* body = other->attachedRigidbody();
  GameObject* entering = body ? body->gameObject() : other->gameObject();
  if (!ui || !entering->CompareTag("Block") || (entering->GetInstanceID() == last_ && Time::fixedTime() == lastAt_)) return;
  last_ = entering->GetInstanceID();
  lastAt_ = Time::fixedTime();
  const float y = Random::Range(-1, 3.5f);
  GameObject* extra = ui->score == 5 ? Block_1.get() : ui->score == 6 ? Block_2.get() : nullptr;
  if (!extra) return;
  engine::Destroy(entering);
  extra->transform().SetPosition(Vector3(5, y, 0));
  extra->SetActive(true);
}

}  // namespace arena::flappy
