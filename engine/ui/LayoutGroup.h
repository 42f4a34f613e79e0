#pragma once
// Layout groups arrange the active children of their object in child order
// (display order): vertically top to bottom or horizontally left to right,
// with padding and spacing. Children keep their own size on the stacking axis
// (their sizeDelta); with childControlWidth (vertical) or childControlHeight
// (horizontal) they are stretched across the group minus the padding.
// The arranged children get anchors and pivot at the group's upper-left.
//
// Layout is applied by Rebuild(), which runs in LateUpdate and whenever UI is
// collected for drawing or hit-testing (UI::UpdateLayouts). Both skip a group
// whose children, their sizes and its own rectangle are as they were after
// its last layout, so a steady screen (and a long list that only scrolls) is
// not laid out again every frame.
// A ContentSizeFitter on the same object sizes it to what its layout group needs.
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;

  virtual void Rebuild() = 0;
  // Width and height the children need along with padding and spacing.
  virtual Vector2 PreferredSize() const = 0;
  // Applies the size fitter and the layout unless nothing they read changed.
  void RebuildIfChanged();
  // Forgets the last layout, so the next pass lays the group out again.
  void SetDirty() { laidOut_ = false; }
  void Awake() override;
  void LateUpdate() override;

 protected:
  // The active children with their rectangles, in a buffer the group reuses.
  const std::vector<RectTransform*>& ActiveChildren() const;

 private:
  bool SameAsLaidOut() const;
  void Remember();
  mutable std::vector<RectTransform*> kids_;
  // What the last layout read: its own size and settings, and per child its
  // identity, activity and the rectangle fields the layout uses.
  struct Seen {
    uint64_t id;
    RectTransform* rect;  // valid while the child with this id lives
    bool active;
    Vector2 size, anchorMin, anchorMax, pivot;
  };
  std::vector<Seen> seen_;
  float seenSettings_[9] = {};
  bool laidOut_ = false;
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  void Rebuild() override;
  Vector2 PreferredSize() const override;
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  void Rebuild() override;
  Vector2 PreferredSize() const override;
};

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::PreferredSize;
  void Apply();
};

struct UI {
  // Applies every active layout group and its size fitter, innermost first.
  static void UpdateLayouts();
};

}  // namespace engine
