/*
 * Keeps a value in range and maps it to and from positions along a bar. Pointer input becomes a
 * fraction, then a value, and passes through Set, which stores it, moves the fill and handle, and
 * then notifies.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/UIDraw.h"

namespace engine {

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.f : Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::Set(float v, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // An unchanged value ends here, so dragging within one whole-number step does not notify again.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::FromPointer(Vector2 p) {
  // read along the bar as drawn, so a turned or scaled slider follows the finger
  UIPlacement at;
  if (!UIPlacementOf(gameObject(), at)) at.rect = EnsureRect(gameObject())->worldRect();
  Vector2 q;
  if (!at.ToRect(p, q)) return;
  const Rect& r = at.rect;
  if (r.width <= 0) return;
  // On a bar starting at 100 and 200 wide, a pointer at 150 gives 0.25, or 2 in a range of 0 to 8.
  // Past the ends, Set's clamp holds the value.
  SetNormalizedValue((q.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FromPointer(e.position);
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  if (auto* f = fillRect.get()) {
    f->anchorMin = {0, 0};
    f->anchorMax = {t, 1};
    // Zero offsets leave the size to the anchors alone; the handle below keeps its own sizeDelta.
    f->sizeDelta = {};
    f->anchoredPosition = {};
  }
  if (auto* h = handleRect.get()) {
    h->anchorMin = {t, 0};
    h->anchorMax = {t, 1};
    h->anchoredPosition = {};
  }
}

}  // namespace engine
