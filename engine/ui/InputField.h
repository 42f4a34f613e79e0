#pragma once
// A single-line text entry. Typed text obeys the character limit (counted in
// characters, not bytes) and the content type; setting `text` from code
// applies the limit only. The display child shows the text (masked for
// passwords and pins) and the placeholder shows while the text is empty.
#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType {
    Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name, EmailAddress,
    Password, Pin, Phone
  };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  Ref<Text> textComponent;
  Ref<Graphic> placeholder;
  int characterLimit = 0;  // 0: none
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  bool readOnly = false;
  char asteriskChar = '*';
  ActionList<const std::string&> onValueChanged;
  ActionList<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Applies the limit; fires onValueChanged when the text changes.
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit: fires onEndEdit with the text when the field was focused.
  void DeactivateInputField();

  // Keyboard entry while focused: each character is checked against the
  // content type and the limit; rejected characters are dropped.
  void Type(std::string_view utf8);
  void Backspace();
  // Whether `ch` may be inserted at the end of `current` for a content type.
  static bool Accepts(ContentType type, std::string_view current, char32_t ch);
  static size_t CharCount(std::string_view utf8);

  void OnPointerClick(PointerEventData&) override {
    if (IsInteractable()) ActivateInputField();
  }
  void Start() override { Refresh(); }
  void OnDisable() override;

  // Updates the display and placeholder children.
  void Refresh();

 private:
  void Assign(std::string value, bool notify);
  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
