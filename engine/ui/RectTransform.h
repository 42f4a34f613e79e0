#pragma once
// The rectangle of a UI object.
//
// Coordinates: canvas units, origin at the lower-left corner of the screen, x
// right, y up. A root canvas covers the logical screen (720 x 1280 in
// portrait). Anchors are fractions of the parent's rectangle ((0, 0) its
// lower-left, (1, 1) its upper-right); the pivot is a fraction of this
// object's own rectangle. anchoredPosition is the pivot's offset from the
// anchor reference point (the anchors' box evaluated at the pivot), and
// sizeDelta is how much larger the rectangle is than the anchors' box, so:
//   width  = (anchorMax.x - anchorMin.x) * parent.width  + sizeDelta.x
//   pivotX = parent.x + lerp(anchorMin.x, anchorMax.x, pivot.x) * parent.width + anchoredPosition.x
//   x      = pivotX - pivot.x * width
// and likewise for y. The transform's localScale is not applied.
#include "engine/Engine.h"
#include "engine/media/Rect.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100, 100};

  // Rectangle in canvas (screen) units, from the parent chain.
  Rect worldRect() const;
  // The rectangle this object has inside a parent rectangle.
  Rect RectIn(const Rect& parent) const;
  // The same rectangle relative to this object's pivot (as `rect` reads in an editor).
  Rect rect() const;
  // The rectangle of the parent (the screen for an object without a RectTransform parent).
  Rect parentRect() const;

  // Edges relative to the anchors, as an editor's left/bottom and right/top.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Sets the size along one axis keeping the anchors (as SetSizeWithCurrentAnchors).
  void SetWidth(float w);
  void SetHeight(float h);
  void SetSize(Vector2 s) { SetWidth(s.x); SetHeight(s.y); }
  // Stretches to the parent with the given inset on every side.
  void Stretch(float inset = 0);
  bool Contains(Vector2 screenPoint) const { return worldRect().Contains(screenPoint); }

  // The RectTransform of the nearest ancestor that has one.
  RectTransform* parentRectTransform() const;
};

// The RectTransform of an object, added if missing.
RectTransform* EnsureRect(GameObject* go);

}  // namespace engine
