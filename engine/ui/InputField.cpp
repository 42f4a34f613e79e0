/*
 * Edits one line of UTF-8 text under a content type and a character limit, and mirrors it into the
 * text component. Typed characters pass Accepts one by one, while SetText skips that filter; both,
 * like Backspace, end in Assign, which truncates, stores, refreshes the display and then notifies.
 * Focus is recorded both in focused_ and in InputService, and activating or deactivating updates
 * the two together.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"

namespace engine {

namespace {

// Decodes one UTF-8 character at s[i]; advances i. Malformed bytes decode as
// themselves so nothing loops forever.
char32_t Next(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // i + extra is the last byte needed: a three-byte lead at index 0 needs a size of at least 3. A
  // sequence cut short yields its lead byte alone.
  if (extra && i + size_t(extra) >= s.size()) {
    ++i;
    return c;
  }
  // Masks off the length marker, then each following byte adds six bits: C3 A9 gives 3 << 6 | 0x29
  // = 0xE9.
  char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
  i += size_t(extra) + 1;
  return cp;
}

// The reverse of Next for well-formed text: 0xE9 is written as C3 A9.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Truncate(std::string_view s, int limit) {
  // Zero or less means no limit.
  if (limit <= 0) return std::string(s);
  size_t i = 0;
  int n = 0;
  while (i < s.size() && n < limit) {
    Next(s, i);
    ++n;
  }
  // i rests on a character boundary, so no sequence is split.
  return std::string(s.substr(0, i));
}

}  // namespace

size_t InputField::CharCount(std::string_view s) {
  size_t i = 0, n = 0;
  while (i < s.size()) {
    Next(s, i);
    ++n;
  }
  return n;
}

// cur is the text before ch. Type only appends, so an empty cur means ch would come first; that is
// how a sign is held to the front.
bool InputField::Accepts(ContentType type, std::string_view cur, char32_t ch) {
  if (ch < 0x20 || ch == 0x7F) return false;  // control characters never enter a single line
  switch (type) {
    case ContentType::Standard:
    case ContentType::Autocorrected:
    case ContentType::Password:
      return true;
    case ContentType::IntegerNumber:
      return IsDigit(ch) || (ch == '-' && cur.empty());
    case ContentType::DecimalNumber:
      if (IsDigit(ch)) return true;
      if (ch == '-') return cur.empty();
      // One point at most: "1.5" passes, and a second '.' is refused.
      if (ch == '.') return cur.find('.') == std::string_view::npos;
      return false;
    case ContentType::Pin:
      return IsDigit(ch);
    case ContentType::Phone:
      return IsDigit(ch) || (ch == '+' && cur.empty());
    case ContentType::Alphanumeric:
      return IsDigit(ch) || IsAsciiLetter(ch);
    case ContentType::Name:
      if (ch == ' ') return !cur.empty() && cur.back() != ' ';
      if (ch == '\'' || ch == '-') return !cur.empty();
      // Letters beyond ASCII are let in without further classification.
      return IsAsciiLetter(ch) || ch >= 0x80;
    case ContentType::EmailAddress: {
      if (IsDigit(ch) || IsAsciiLetter(ch)) return true;
      if (ch == '@') return cur.find('@') == std::string_view::npos;
      static constexpr std::string_view extra = "!#$%&'*+-/=?^_`{|}~.";
      // The range test comes before the narrowing to char, or U+0121 would shrink to 0x21 and pass
      // as '!'.
      return ch < 0x80 && extra.find(char(ch)) != std::string_view::npos;
    }
  }
  return false;
}

void InputField::Assign(std::string value, bool notify) {
  value = Truncate(value, characterLimit);
  // Compared after truncation: with a limit of 3, setting "abcd" over "abc" changes nothing and
  // notifies no one.
  if (value == text_) return;
  text_ = std::move(value);
  Refresh();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view value) { Assign(std::string(value), true); }
void InputField::SetTextWithoutNotify(std::string_view value) { Assign(std::string(value), false); }

void InputField::Type(std::string_view utf8) {
  if (readOnly || !IsInteractable()) return;
  // Built up in a copy, so one call notifies at most once however many characters it adds.
  std::string next = text_;
  size_t count = CharCount(next);
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = Next(utf8, i);
    if (characterLimit > 0 && count >= size_t(characterLimit)) break;
    // A refused character is skipped without using up the limit: "1a2" typed into an empty integer
    // field gives "12".
    if (!Accepts(contentType, next, cp)) continue;
    Append(next, cp);
    ++count;
  }
  Assign(std::move(next), true);
}

void InputField::Backspace() {
  if (readOnly || text_.empty()) return;
  // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a whole character is
  // removed.
  size_t i = text_.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
  Assign(text_.substr(0, i), true);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  InputService::Get().SetFocused(this);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the calls below, so a listener that deactivates the field again returns at once
  // and onEndEdit fires once.
  focused_ = false;
  auto& svc = InputService::Get();
  // Another field may hold the focus by now; it must not lose it here.
  if (svc.focused() == this) svc.SetFocused(nullptr);
  // Listeners get the text as the edit ended, even if one of them changes the field.
  std::string copy = text_;
  onEndEdit.Invoke(copy);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // Hiding a field while typing ends the edit, like losing focus.
  if (focused_) DeactivateInputField();
}

void InputField::Refresh() {
  if (auto* t = textComponent.get()) {
    // One mask character per decoded character, not per byte.
    if (contentType == ContentType::Password || contentType == ContentType::Pin)
      t->text.assign(CharCount(text_), asteriskChar);
    else
      t->text = text_;
  }
  if (auto* p = placeholder.get()) {
    if (p->gameObject()->activeSelf() != text_.empty()) p->gameObject()->SetActive(text_.empty());
  }
}

}  // namespace engine
