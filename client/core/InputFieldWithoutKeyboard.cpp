/*
 * Switches the keyboard off before the base class starts and reports taps through onSelect.
 */
#include "client/core/InputFieldWithoutKeyboard.h"

namespace arena {

void InputFieldWithoutKeyboard::Start() {
  keyboardType = kNoKeyboard;
  engine::InputField::Start();
}

void InputFieldWithoutKeyboard::OnPointerClick(engine::PointerEventData& e) {
  if (!IsInteractable()) return;
  // Focus is taken only if keyboardType was changed after Start.
  if (keyboardType != kNoKeyboard) ActivateInputField();
  onSelect.Invoke();
}

}  // namespace arena
