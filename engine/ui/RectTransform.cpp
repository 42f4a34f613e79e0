/*
 * Works out UI rectangles on demand by recursing up the parents to the screen. Nothing is cached,
 * so a result reflects the current fields and each worldRect call costs a walk up the hierarchy.
 * The setters go the other way, turning edges or sizes into sizeDelta and anchoredPosition.
 */
#include "engine/ui/RectTransform.h"

#include "engine/media/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectTransform* EnsureRect(GameObject* go) {
  if (!go) return nullptr;
  if (auto* r = go->GetComponent<RectTransform>()) return r;
  return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
  for (GameObject* p = gameObject()->parent(); p; p = p->parent())
    if (auto* r = p->GetComponent<RectTransform>()) return r;
  return nullptr;
}

Rect RectTransform::parentRect() const {
  if (auto* p = parentRectTransform()) return p->worldRect();
  return Rect(0, 0, float(Screen::width()), float(Screen::height()));
}

Rect RectTransform::worldRect() const {
  Rect pr = parentRect();
  // A root canvas covers the screen whatever its own fields say.
  if (!parentRectTransform() && gameObject()->GetComponent<Canvas>()) return pr;
  return RectIn(pr);
}

// For a parent at x 0 and 200 wide, anchors 0 to 1, sizeDelta.x -20 and a centred pivot with no
// offset give width 180, pivot at 100 and left edge at 10.
Rect RectTransform::RectIn(const Rect& pr) const {
  float w = (anchorMax.x - anchorMin.x) * pr.width + sizeDelta.x;
  float h = (anchorMax.y - anchorMin.y) * pr.height + sizeDelta.y;
  float px = pr.x + Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x) * pr.width + anchoredPosition.x;
  float py = pr.y + Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y) * pr.height + anchoredPosition.y;
  return Rect(px - pivot.x * w, py - pivot.y * h, w, h);
}

Rect RectTransform::rect() const {
  Rect r = worldRect();
  return Rect(-pivot.x * r.width, -pivot.y * r.height, r.width, r.height);
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition - Vector2(sizeDelta.x * pivot.x, sizeDelta.y * pivot.y);
}
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition + Vector2(sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y));
}
// Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and position
// 0, setting -30 gives d = 20, size 80 and position 10, so the far edge stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  sizeDelta -= d;
  anchoredPosition += Vector2(d.x * (1 - pivot.x), d.y * (1 - pivot.y));
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += Vector2(d.x * pivot.x, d.y * pivot.y);
}
// Takes off the part the anchors already span: width 200 under a 300 wide parent with anchors 0 to
// 1 stores -100.
void RectTransform::SetWidth(float w) {
  sizeDelta.x = w - (anchorMax.x - anchorMin.x) * parentRect().width;
}
void RectTransform::SetHeight(float h) {
  sizeDelta.y = h - (anchorMax.y - anchorMin.y) * parentRect().height;
}
void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  anchoredPosition = {};
  sizeDelta = {-2 * inset, -2 * inset};
}

}  // namespace engine
