/*
 * Moves what surrounds the hero and turns drags into his moves. The chaser and the camera both
 * read the shared run status and the hero's position; the camera does so in LateUpdate, after the
 * frame's Update calls, so it follows where he is now and not where he was a frame ago.
 */
#include "client/games/arcade/runner/RunnerParts.h"

#include <cmath>

#include "client/games/arcade/runner/HeroController.h"
#include "client/games/arcade/runner/Modules.h"
#include "engine/media/Renderers.h"

namespace arena::runner {

using namespace engine;

void ChaserController::SetNearPoint() {
  Vector3 p = transform().localPosition;
  p.z = nearZ;
  transform().localPosition = p;
}

void ChaserController::Update() {
  const StatusGame s = Modules::statusGame;
  // It keeps moving after the run is over, so it can still close in on the hero; only the bobbing
  // stops then.
  if (s != StatusGame::play && s != StatusGame::over) return;
  const float dt = Time::deltaTime();
  Vector3 p = transform().localPosition;
  const float want = Modules::distanceEnemy <= 0 ? nearZ : (Modules::distanceEnemy == 1 ? closeZ : farZ);
  const float step = followSpeed * dt;
  p.z = std::fabs(want - p.z) <= step ? want : p.z + (want > p.z ? step : -step);
  if (HeroController* h = HeroController::instance) {
    const float hx = h->transform().localPosition.x;
    // Covers a share of the sideways gap per frame, 8% at 0.02 s; the cap at 1 prevents
    // overshooting when a frame lasts longer than 0.25 s.
    p.x += (hx - p.x) * std::min(1.f, dt * 4);
  }
  phase_ += dt * 12;
  p.y = s == StatusGame::play ? 0.05f * std::fabs(std::sin(phase_)) : 0;
  transform().localPosition = p;
}

void CameraController::LateUpdate() {
  const float dt = Time::deltaTime();
  const bool playing = Modules::statusGame != StatusGame::menu;
  blend_ = playing ? std::min(1.f, blend_ + dt * 1.6f) : 0;
  // Eases both ends of the move, which takes 0.625 s: a blend of 0.25 gives about 0.16, and 0.5
  // gives 0.5. In the menu the blend is set to 0, so the view returns there without easing.
  const float t = blend_ * blend_ * (3 - 2 * blend_);
  Vector3 at = target ? target->transform().localPosition : Vector3();
  at.y = 0;  // the view does not jump with the hero
  at.x *= 0.6f;
  const Vector3 offset = menuOffset + (playOffset - menuOffset) * t;
  transform().localPosition = at + offset;
  transform().localRotation = Quaternion::Euler(menuPitch + (playPitch - menuPitch) * t, menuYaw * (1 - t), 0);
}

void SwipeControl::OnPointerDown(PointerEventData& e) {
  pressed_ = true;
  fired_ = false;
  from_ = e.position;
}

void SwipeControl::OnDrag(PointerEventData& e) {
  if (!pressed_ || fired_ || !hero) return;
  const Vector2 d = e.position - from_;
  if (std::fabs(d.x) < threshold && std::fabs(d.y) < threshold) return;
  // One press gives at most one move, however far the drag goes on.
  fired_ = true;
  // A tie counts as sideways; a drag of (-45, 30) is Left.
  if (std::fabs(d.x) >= std::fabs(d.y)) hero->Move(d.x < 0 ? SwipeDirection::Left : SwipeDirection::Right);
  else hero->Move(d.y > 0 ? SwipeDirection::Up : SwipeDirection::Down);
}

void SwipeControl::OnPointerUp(PointerEventData& e) {
  // The release is checked as a last drag, so a flick that passed the threshold only at its end
  // still counts. This must come before pressed_ is cleared, or OnDrag would return at once.
  OnDrag(e);
  pressed_ = false;
}

void RotateSkyBox::Update() {
  if (Modules::reducedEffect > 1) return;
  // The angle comes from the total time, so it does not depend on the frame rate.
  const float r = Time::time() * speed;
  if (skyMaterial) skyMaterial->SetFloat("_Rotation", r);
  if (clouds) clouds->transform().localRotation = Quaternion::Euler(0, 0, r);
}

// Start's Invoke looks the method up by this name, so it has to be registered first.
void SCORE::Awake() { RegisterMethod("DESTORY", [this] { DESTORY(); }); }
void SCORE::Start() { Invoke("DESTORY", 5); }
void SCORE::Update() {
  Vector3 p = transform().localPosition;
  p.y += Time::deltaTime() * 1.5f;
  transform().localPosition = p;
}
void SCORE::DESTORY() { Destroy(gameObject()); }

void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }

}  // namespace arena::runner
