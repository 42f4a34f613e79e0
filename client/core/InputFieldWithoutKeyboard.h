#pragma once
// An input field that never opens the system keyboard, so that only the
// app's key pad (CustomKeyboard) types into it. A tap does not focus it for
// typing; it tells onSelect instead, where the scene binds the key pad.
#include "engine/ui/Action.h"
#include "engine/ui/InputField.h"

namespace arena {

class InputFieldWithoutKeyboard : public engine::InputField {
 public:
  // The system keyboard kind the field asks for; -1 lies outside the
  // platform's kinds and keeps every system keyboard closed.
  int keyboardType = 0;
  static constexpr int kNoKeyboard = -1;
  engine::ActionList<> onSelect;

  void Start() override;
  void OnPointerClick(engine::PointerEventData& e) override;
};

}  // namespace arena
