#pragma once
// Interactive widgets share Selectable: an interactable flag (combined with
// the canvas groups above), a target graphic tinted by state, and the pressed
// state the event system sets.
#include "engine/input/PointerEvents.h"
#include "engine/ui/Action.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  } colors;

  // Interactable, enabled, active and not under a non-interactable group.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // The tint the target graphic is drawn with now.
  Color currentTint() const;
  // The same, given whether the groups above allow interaction (for walkers
  // that already know).
  Color TintUnder(bool groupsInteractable) const {
    if (!(interactable && groupsInteractable && isActiveAndEnabled())) return colors.disabledColor;
    return pressed_ ? colors.pressedColor : colors.normalColor;
  }

  void OnPointerDown(PointerEventData&) override { pressed_ = IsInteractable(); }
  void OnPointerUp(PointerEventData&) override { pressed_ = false; }
  void OnDisable() override { pressed_ = false; }
  void Awake() override { EnsureRect(gameObject()); }

 protected:
  bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  ActionList<> onClick;
  void OnPointerClick(PointerEventData&) override { Press(); }
  // Runs the click actions when interactable; returns whether it did.
  bool Press() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
  }
};

}  // namespace engine
