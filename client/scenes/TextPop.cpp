/*
 * Compares the label's text with the last copy seen each LateUpdate; a change restarts a
 * countdown, and half a sine wave over it swells the font from its starting size and back.
 */
#include "client/scenes/TextPop.h"

#include <cmath>

#include "engine/ui/Graphic.h"

namespace arena {

using namespace engine;

void TextPop::Start() {
  if (auto* t = GetComponent<Text>()) {
    last_.reserve(16);
    last_ = t->text;
    baseSize_ = t->fontSize;
  }
}

void TextPop::LateUpdate() {
  auto* t = GetComponent<Text>();
  if (!t || duration <= 0) return;
  if (t->text != last_) {
    last_ = t->text;
    left_ = duration;
  }
  if (left_ <= 0) return;
  left_ = std::max(0.f, left_ - Time::deltaTime());
  const float k = std::sin(Mathf::PI * (1 - left_ / duration));
  t->fontSize = static_cast<int>(std::lround(baseSize_ * (1 + grow * k)));
}

}  // namespace arena
