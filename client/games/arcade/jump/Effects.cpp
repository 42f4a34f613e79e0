/*
 * Plays the jump game's small effects, mostly by reading an animator's state or progress each
 * frame and turning it into scale, rotation or colour. Hooks are registered by name in Awake so
 * that animation events can call them; they reset an animator parameter or hide the object. The
 * Look classes only follow the animator they are given and do nothing without one. PopText keeps
 * its own clock, restarted at each showing.
 */
#include "client/games/arcade/jump/Effects.h"

#include <algorithm>
#include <cmath>

namespace arena::jump {

using namespace engine;

// The event finds the hook by this string, so renaming the method must not change it.
void playerEyes::Awake() { RegisterMethod("stopBlinking", [this] { stopBlinking(); }); }
void playerEyes::Start() { EyesAni = GetComponent<Animator>(); }
void playerEyes::stopBlinking() {
  if (EyesAni) EyesAni->SetBool("blink", false);
}

void smile::Awake() { RegisterMethod("stopSmile", [this] { stopSmile(); }); }
void smile::Start() { smileAni = GetComponent<Animator>(); }
void smile::stopSmile() {
  if (smileAni) smileAni->SetInteger("smileLevel", 0);
}

void wave::Awake() { RegisterMethod("deactivateObject", [this] { deactivateObject(); }); }

void wave::OnEnable() {
  // Each showing plays the spread from the start.
  if (auto* a = GetComponent<Animator>()) a->Play("Wave", 0);
  // Undoes the last spread, so the ring does not appear at its old size before Update runs.
  transform().localScale = Vector3(1, 1, 1);
}

void wave::Update() {
  auto* a = GetComponent<Animator>();
  if (!a || !ring) return;
  // Read once, before the first faded colour is written, so later showings start from the full
  // colour and not from a faded one.
  if (!hasColour_ && ring->sharedMaterial) {
    colour_ = ring->sharedMaterial->color;
    hasColour_ = true;
  }
  const float t = std::clamp(a->normalizedTime(), 0.f, 1.f);
  // Halfway through, a grow of 2.2 gives a scale of 1.6 at half the opacity; height stays 1, so
  // the ring spreads flat.
  const float s = 1 + (grow - 1) * t;
  transform().localScale = Vector3(s, 1, s);
  Color c = colour_;
  c.a = colour_.a * (1 - t);
  ring->material()->color = c;
}

void wave::deactivateObject() { gameObject()->SetActive(false); }

void restart::restratGame() { SceneManager::LoadScene("main"); }

void Halo::OnEnable() {
  if (auto* r = GetComponent<Renderer>()) r->SetEnabled(true);
}
void Halo::OnDisable() {
  if (auto* r = GetComponent<Renderer>()) r->SetEnabled(false);
}

void FlipLook::Start() {
  rest_.clear();
  // An empty entry still gets a place, so that the indices of rest_ and parts match.
  for (auto& p : parts) rest_.push_back(p ? p->transform().localPosition : Vector3());
}

void FlipLook::Update() {
  if (!animator) return;
  float turns = 0;
  if (animator->IsInState("Flip")) turns = 1;
  else if (animator->IsInState("DoubleFlip")) turns = 2;
  const float t = std::clamp(animator->normalizedTime(), 0.f, 1.f);
  // Eased, so the flip starts fast and settles upright.
  const float eased = 1 - (1 - t) * (1 - t);
  // Halfway through a single flip the eased value is 0.75, so the turn is 270 degrees; the end is
  // a full turn, upright again. Outside the flips turns is 0 and the parts sit at rest.
  const Quaternion q = Quaternion::Euler(0, 0, -360.f * turns * eased);
  for (size_t i = 0; i < parts.size() && i < rest_.size(); ++i) {
    if (!parts[i]) continue;
    Transform& t = parts[i]->transform();
    t.localRotation = q;
    // Turning the resting offset as well carries the part around the centre instead of spinning it
    // in place.
    t.localPosition = q * rest_[i];
  }
}

void BlinkLook::Update() {
  if (!animator) return;
  const bool closed = animator->IsInState("Blink");
  transform().localScale.y = closed ? 0.15f : 1.f;
}

void SmileLook::Update() {
  if (!animator) return;
  const int level = animator->GetInteger("smileLevel");
  if (level == shown_) return;
  shown_ = level;
  // width, height of the mouth
  static constexpr float kShapes[3][2] = {{0.36f, 0.1f}, {0.3f, 0.04f}, {0.46f, 0.2f}};
  // Keeps the index inside the table: a level of 5 uses the last shape.
  const int i = std::clamp(level, 0, 2);
  transform().localScale = Vector3(kShapes[i][0], kShapes[i][1], 1);
}

void PopText::OnEnable() {
  // Taken at the first showing only: a later one starts from a text already risen, and reading it
  // again would move it higher each time.
  if (!based_) {
    based_ = true;
    basePos_ = transform().localPosition;
    if (auto* tm = GetComponent<TextMesh>()) baseSize_ = tm->characterSize;
    if (auto* tx = GetComponent<Text>()) baseFont_ = tx->fontSize;
  }
  age_ = 0;
}

void PopText::Update() {
  age_ += Time::deltaTime();
  // Large at first, settling to its size within a fifth of a second.
  const float pop = 1 + 0.5f * std::max(0.f, 1 - age_ / 0.2f);
  if (auto* tm = GetComponent<TextMesh>()) tm->characterSize = baseSize_ * pop;
  // Font sizes are whole numbers, so the result is rounded: 0.1 seconds in, the factor is 1.25 and
  // size 30 becomes 38.
  if (auto* tx = GetComponent<Text>()) tx->fontSize = static_cast<int>(std::lround(baseFont_ * pop));
  if (lifetime > 0) {
    transform().localPosition = basePos_ + Vector3(0, rise * std::min(1.f, age_ / lifetime), 0);
    if (age_ >= lifetime) gameObject()->SetActive(false);
  }
}

}  // namespace arena::jump
