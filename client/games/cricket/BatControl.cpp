/*
 * Sets the velocity of the bat's body at each physics step, either the rest swing or a chase of
 * the pointer. BatPointer stores where the press landed before it starts the drag, so the first
 * step already has a target.
 */
#include "client/games/cricket/BatControl.h"

#include "engine/input/Input.h"

namespace arena {

using namespace engine;

void BatControl::Start() {
  speedx = -12;
  speedy = -10;
  mainCam = Camera::main();
  drag = false;
}

void BatControl::PointerDown() { drag = true; }

void BatControl::PointerUp() {
  drag = false;
  speedx = -12;
  speedy = -10;
}

void BatControl::FixedUpdate() {
  if (!controlObject) return;
  if (!drag) {
    controlObject->SetVelocity(Vector2(speedx, speedy));
    return;
  }
  if (Input::touchCount() > 0) inputPosition = Input::GetTouch(0).position;
  if (!mainCam) return;
  const Vector3 w = mainCam->ScreenToWorldPoint(Vector3(inputPosition.x, inputPosition.y, 0));
  const Vector2 p = controlObject->position();
  // The velocity that would reach the pointer in one step, then capped: 1 unit away with a 0.02 s
  // step asks for 50, which maxSpeed 2 cuts to 2.
  Vector2 v = (Vector2(w.x, w.y) - p) / Time::fixedDeltaTime();
  if (v.magnitude() > maxSpeed) v = v.normalized() * maxSpeed;
  controlObject->SetVelocity(v);
}

void BatPointer::OnPointerDown(PointerEventData& e) {
  if (!bat || !bat->isActiveAndEnabled()) return;
  bat->inputPosition = e.position;
  bat->PointerDown();
}

void BatPointer::OnPointerUp(PointerEventData&) {
  if (bat) bat->PointerUp();
}

}  // namespace arena
