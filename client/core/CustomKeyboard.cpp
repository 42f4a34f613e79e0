/*
 * Edits the text of one current field and shows or hides the pad. SwitchKeyboard chooses the field
 * that GetButton and BackSpace then work on.
 */
#include "client/core/CustomKeyboard.h"

namespace arena {

void CustomKeyboard::GetButton(const std::string& label) {
  if (engine::InputField* f = inputField.get()) f->SetText(f->text() + label);
}

void CustomKeyboard::BackSpace() {
  engine::InputField* f = inputField.get();
  if (!f || f->text().empty()) return;
  std::string t = f->text();
  // Drop the whole last character, not just its last byte.
  size_t cut = t.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(t[cut]) & 0xC0) == 0x80) --cut;
  // For a trailing rupee sign, bytes E2 82 B9, `cut` steps back to E2 and all three go.
  t.erase(cut);
  f->SetText(t);
}

void CustomKeyboard::CloseKeyboard() {
  if (keyboard) keyboard->SetActive(false);
  isKeyBoardOn = false;
}

void CustomKeyboard::SwitchKeyboard(engine::InputField* field) {
  if (!field) return;
  if (field->text() == kMobilePrompt || field->text() == kAmountPrompt) field->SetText("");
  // Tapping the current field again toggles the pad; tapping another field opens it.
  if (field == inputField.get()) {
    if (keyboard) keyboard->SetActive(!isKeyBoardOn);
    isKeyBoardOn = !isKeyBoardOn;
    return;
  }
  inputField = field;
  if (keyboard) keyboard->SetActive(true);
  isKeyBoardOn = true;
}

}  // namespace arena
