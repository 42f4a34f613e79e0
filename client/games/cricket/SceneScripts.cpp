/*
 * Gives the head sprite its first texture once at start, and turns an object by frame time so its
 * speed does not depend on the frame rate.
 */
#include "client/games/cricket/SceneScripts.h"

#include "engine/media/Renderers.h"

namespace arena {

using namespace engine;

void UniformController::Start() {
  if (!head || headArr.empty()) return;
  if (auto* r = head->GetComponent<SpriteRenderer>()) r->material()->mainTexture = headArr[0];
}

void Roate_hELI::Update() { transform().Rotate(Vector3(0, 0, -Speed * Time::deltaTime())); }

}  // namespace arena
