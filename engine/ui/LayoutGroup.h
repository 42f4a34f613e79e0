#pragma once
// Layout groups arrange the active children of their object in child order
// (display order): vertically top to bottom or horizontally left to right,
// with padding and spacing. Children keep their own size on the stacking axis
// (their sizeDelta); with childControlWidth (vertical) or childControlHeight
// (horizontal) they are stretched across the group minus the padding.
// The arranged children get anchors and pivot at the group's upper-left.
//
// Layout is applied by Rebuild(), which runs in LateUpdate and whenever UI is
// collected for drawing or hit-testing (UI::UpdateLayouts).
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
  void Awake() override;
  void LateUpdate() override;

 protected:
  std::vector<RectTransform*> ActiveChildren() const;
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
