#pragma once
// Canvases and canvas groups.
//
// Only objects under an enabled Canvas on an active object are drawn and
// hit. Root canvases draw in ascending sortingOrder (ties in hierarchy order),
// later ones on top; a nested canvas draws in its parent's hierarchy order
// unless overrideSorting makes it sort among the roots.
//
// A CanvasGroup multiplies alpha into everything below it; interactable=false
// makes the widgets below it ignore input (they still block touches);
// blocksRaycasts=false lets touches pass through everything below it.
// ignoreParentGroups stops the walk at this group.
#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool overrideSorting = false;
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Reference resolution the scene was laid out for (the logical screen).
  Vector2 referenceResolution{720, 1280};

  bool isRootCanvas() const;
  void Awake() override;
};

// Every canvas of the live engine that has woken, so the draw list finds the
// canvases without walking the whole UI; destroyed ones drop out.
std::vector<Ref<Canvas>>& LiveCanvases();

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Clips everything below it to its rectangle, for drawing and for touches.
class RectMask2D : public Component {
 public:
  void Awake() override { EnsureRect(gameObject()); }
};

// Effective group state of an object: the product of alphas and the
// conjunction of flags of the enabled groups above it (itself included).
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};
GroupState GroupStateOf(const GameObject* go);

// The canvas an object draws under: the nearest enabled Canvas above it
// (itself included), or null when none or when a canvas above is disabled.
Canvas* CanvasOf(const GameObject* go);

}  // namespace engine
