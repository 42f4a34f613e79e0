#pragma once
// The app's own key pad: types into whichever field the player tapped last
// (the mobile number fields of sign-in, the withdrawal amount).
//
//   key->onClick.AddListener([pad] { pad->GetButton("7"); });
//   field->onSelect.AddListener([pad, field] { pad->SwitchKeyboard(field); });
#include <string>

#include "engine/Engine.h"
#include "engine/ui/InputField.h"

namespace arena {

class CustomKeyboard : public engine::Component {
 public:
  engine::Ref<engine::InputField> inputField;  // none until a field is tapped
  engine::Ref<engine::GameObject> keyboard;    // the key pad panel
  bool isKeyBoardOn = false;

  // The initial texts of the fields the pad serves; tapping clears them.
  static constexpr const char* kMobilePrompt = "Mobile No";
  static constexpr const char* kAmountPrompt = "Amount";

  void GetButton(const std::string& label);
  void BackSpace();
  void CloseKeyboard();
  void SwitchKeyboard(engine::InputField* field);

};

}  // namespace arena
