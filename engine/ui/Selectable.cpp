/*
 * Derives interactability from the flag, the component's own state and the canvas groups above;
 * the disabled tint wins over the pressed one.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Canvas.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupStateOf(gameObject()).interactable;
}

Color Selectable::currentTint() const {
  if (!IsInteractable()) return colors.disabledColor;
  return pressed_ ? colors.pressedColor : colors.normalColor;
}

}  // namespace engine
