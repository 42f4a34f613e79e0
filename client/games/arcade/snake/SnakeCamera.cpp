/*
 * Fits the orthographic view to the screen and moves it with the chain's head. The walls are sized
 * once in Start, while the view size is recomputed every LateUpdate and so follows a change of
 * screen size. The follower measures its height above the head once, then keeps that distance from
 * the physics step.
 */
#include "client/games/arcade/snake/SnakeCamera.h"

#include "client/games/arcade/snake/BallChain.h"
#include "engine/media/Screen.h"

namespace arena::snake {

using namespace engine;

void CameraAdaptSizeToKeepSameWidth::Start() {
  if (!LeftBoxCollider || !RightBoxCollider || Screen::width() == 0) return;
  // The view's full height in world units: a width of 10.8 on a 1080 x 1920 screen gives 19.2. The
  // walls, one unit thick, are then centred at -5.9 and 5.9, their inner faces at the view's
  // edges, -5.4 and 5.4.
  const float height = static_cast<float>(Screen::height()) * width / static_cast<float>(Screen::width());
  const Vector3 size(1, height, 0);
  LeftBoxCollider->SetSize(size);
  RightBoxCollider->SetSize(size);
  const float depth = cameraComponent ? -cameraComponent->transform().position().z : 0;
  LeftBoxCollider->transform().localPosition = Vector3(-width / 2 - size.x / 2, 0, depth);
  RightBoxCollider->transform().localPosition = Vector3(width / 2 + size.x / 2, 0, depth);
}

void CameraAdaptSizeToKeepSameWidth::LateUpdate() {
  if (!cameraComponent || Screen::width() == 0) return;
  cameraComponent->orthographicSize = OrthographicSizeFor(Screen::width(), Screen::height());
}

void CameraFollowController::Start() {
  BallManager* m = BallManager::Instance();
  Ball* head = m ? m->MainBall() : nullptr;
  // Before the launch the head's place is the chain's own.
  float headY = 0;
  if (head) headY = head->transform().position().y;
  else if (BallSnake* chain = BallSnake::Instance()) headY = chain->transform().position().y;
  offset = transform().position().y - headY;
}

void CameraFollowController::FixedUpdate() {
  BallManager* m = BallManager::Instance();
  Ball* head = m ? m->MainBall() : nullptr;
  if (!head) return;
  Vector3 p = transform().position();
  // Damps the height without the offset, so it converges on the head's own height. currentVelocity
  // carries the motion from step to step and must persist between calls.
  const float y = Mathf::SmoothDamp(p.y - offset, head->transform().position().y, currentVelocity, smoothTime,
                                    Time::fixedDeltaTime());
  p.y = y + offset;
  transform().SetPosition(p);
}

}  // namespace arena::snake
