/*
 * Runs the sights and sounds around the helix tower as small components that mostly work alone.
 * The pass sound is driven from outside: a passed slice sets playPerfectSoundTrigger, and the next
 * Update plays a clip picked by the ball's current run. Paint answers the ball's contacts, the
 * camera moves in LateUpdate once the frame's updates are done, and the background blends its
 * colour in a task. The rest bob, spin, vanish by chance or fill in a price.
 */
#include "client/games/arcade/helix/Scenery.h"

#include <algorithm>
#include <cmath>

#include "client/games/arcade/helix/Player_Controller.h"
#include "engine/media/DrawPose.h"
#include "platform/text/Fmt.h"

namespace arena::helix {

using namespace engine;

bool Perfect_Sounds_Manager::playPerfectSoundTrigger = false;

void Perfect_Sounds_Manager::Update() {
  if (!playPerfectSoundTrigger) return;
  // Several passes between two frames share one flag and so make one sound. If a landing has
  // cleared the run by now, the number is 0 and nothing plays.
  PlayPerfectSound(Player_Controller::cheeseCombo);
  playPerfectSoundTrigger = false;
}

void Perfect_Sounds_Manager::PlayPerfectSound(int n) {
  if (n <= 0 || perfectSounds.empty()) return;
  // Longer runs repeat the last clip: with five clips a run of 1 takes index 0 and a run of 9
  // index 4. The check above keeps n - 1 from wrapping round as an unsigned value.
  const size_t k = std::min(static_cast<size_t>(n - 1), perfectSounds.size() - 1);
  if (auto* src = GetComponent<AudioSource>()) src->PlayOneShot(perfectSounds[k]);
}

Color Paint_Management::BallColour() const {
  auto* r = GetComponent<MeshRenderer>();
  return r && r->sharedMaterial ? r->sharedMaterial->color : Color::white();
}

void Paint_Management::Start() {
  const Color c = BallColour();
  if (paintParticleSystem) paintParticleSystem->startColor = c;
  if (trailRenderer) {
    trailRenderer->startColor = c;
    // Same colour with no opacity, so the trail fades out towards its end.
    trailRenderer->endColor = Color(c.r, c.g, c.b, 0);
  }
}

void Paint_Management::OnCollisionEnter(const Collision& c) {
  GameObject* piece = c.gameObject();
  if (!piece->CompareTag("Cheese") || !paintSplashTemplate) return;
  const Vector3 ball = transform().position();
  // The ball gives the spot and the piece the height: a piece at -2.6 puts the splash at -2.78.
  const Vector3 at(ball.x, piece->transform().position().y - kSplashBelowPiece, ball.z);
  const float turn = static_cast<float>(Random::RangeInclusive(0, 359));
  GameObject* splash = Instantiate(paintSplashTemplate.get(), at, Quaternion::Euler(90, turn, 0));
  // Hung on the piece, the splash turns with the tower and goes when the slice does. The scale is
  // set afterwards, because keeping the world pose can rewrite the local one.
  splash->transform().SetParent(&piece->transform(), true);
  splash->transform().localScale = Vector3::one() * paintSplashScale;
  if (auto* s = splash->GetComponent<SpriteRenderer>()) s->color = BallColour();
  splash->SetActive(true);
  if (paintParticleSystem) paintParticleSystem->Play();
}

void Camera_Behavior::Start() {
  initialPos = transform().position();
  if (player) initialDeltaY = player->transform().position().y - initialPos.y;
}

void Camera_Behavior::LateUpdate() {
  if (!player) return;
  // The ball as it is drawn, between its physics steps, so the two move as one.
  Vector3 p = player->transform().position();
  Quaternion q = player->transform().rotation();
  DrawPoses::Adjust(player.get(), p, q);
  // Keeps the lowest height so far, so a bounce does not lift the camera. If the ball started at 2
  // and the camera at 5, the difference is -3, and a ball down at -2.6 puts the camera at 0.4 plus
  // yOffset.
  minimumPlayerY = std::min(minimumPlayerY, p.y);
  Vector3 cam = transform().position();
  cam.y = minimumPlayerY - initialDeltaY + yOffset;
  transform().SetPosition(cam);
}

void Background_Color_Change::Start() {
  if (!thisSpriteRenderer) thisSpriteRenderer = GetComponent<SpriteRenderer>();
  if (!thisMeshRenderer) thisMeshRenderer = GetComponent<MeshRenderer>();
}

Color* Background_Color_Change::Colour() {
  if (thisSpriteRenderer) return &thisSpriteRenderer->color;
  if (thisMeshRenderer) return &thisMeshRenderer->material()->color;
  return nullptr;
}

void Background_Color_Change::Update() {
  if (thisTime > changeAfter) {
    StartTask(ChangeColour());
    thisTime = 0;
  } else {
    thisTime += Time::deltaTime();
  }
}

Task Background_Color_Change::ChangeColour() {
  if (!Colour() || backgroundColors.empty()) co_return;
  const Color target =
      backgroundColors[static_cast<size_t>(Random::RangeInclusive(0, static_cast<int>(backgroundColors.size()) - 1))];
  // The colour is looked up again after each wait, as the renderer may have gone in the meantime.
  while (Colour() && !(*Colour() == target)) {
    Color& c = *Colour();
    c = Color(Mathf::Lerp(c.r, target.r, 0.1f), Mathf::Lerp(c.g, target.g, 0.1f), Mathf::Lerp(c.b, target.b, 0.1f),
              Mathf::Lerp(c.a, target.a, 0.1f));
    // A blend by a tenth of the remaining gap may not land exactly on the target, so this clock
    // also ends the loop; the exact colour is set after it.
    transitionClock += Time::deltaTime() / 2;
    if (transitionClock > 1) {
      transitionClock = 0;
      break;
    }
    co_await WaitForSeconds(Time::deltaTime() / 2);
  }
  if (Color* c = Colour()) *c = target;
  Debug::Log("Color Changed");
}

void Rotate::Start() { initialPos = transform().localPosition; }

void Rotate::Update() {
  if (doLevitate) {
    Vector3 p = transform().localPosition;
    // The sine's angle is in degrees: 180 a second makes one full bob in two seconds. Real time
    // keeps it moving while the time scale is 0.
    p.y = initialPos.y + magnitude * std::sin(Time::realtimeSinceStartup() * frequency * Mathf::Deg2Rad);
    transform().localPosition = p;
  }
  if (doRotate) {
    // The angles are a step per frame, not a speed per second.
    transform().Rotate(angles);
    Debug::Log("Rotating");
  }
}

void Diamond_Appearance::Start() {
  // With a chance of 30 the draws 31 to 100 remove the object, so 30 in 100 stay; 100 keeps it
  // every time and 0 removes it every time.
  if (Random::RangeInclusive(1, 100) > appearanceChance) engine::Destroy(gameObject());
}

void Character_Shop::Start() {
  // The label is found by its place, the first child of the first child, so the order of the
  // children matters.
  Transform* first = transform().GetChild(0);
  Transform* label = first ? first->GetChild(0) : nullptr;
  if (label) priceText = label->gameObject()->GetComponent<Text>();
  if (priceText) priceText->text = platform::Fmt::Int(price);
}

}  // namespace arena::helix
