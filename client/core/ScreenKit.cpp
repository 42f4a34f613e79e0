/*
 * Stateless helpers for scene objects, server addresses, request forms and number reading. The
 * object helpers pass a null along: a failed lookup gives null, and the setters ignore it, so
 * calls can be chained without tests in between. The address and form helpers read
 * GameManager::instance at each call and fall back to empty or zero values when there is none.
 */
#include "client/core/ScreenKit.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "client/core/GameManager.h"

namespace arena::screen {

void Show(const engine::Ref<engine::GameObject>& g) { SetActive(g.get(), true); }
void Hide(const engine::Ref<engine::GameObject>& g) { SetActive(g.get(), false); }

void SetActive(engine::GameObject* g, bool on) {
  if (g && g->activeSelf() != on) g->SetActive(on);
}

void SetActive(engine::GameObject* root, std::string_view path, bool on) {
  if (root) SetActive(root->FindChild(path), on);
}

engine::Text* TextAt(engine::GameObject* root, std::string_view path) {
  engine::GameObject* g = root ? root->FindChild(path) : nullptr;  // "" finds root itself
  return g ? g->GetComponent<engine::Text>() : nullptr;
}

engine::Image* ImageAt(engine::GameObject* root, std::string_view path) {
  engine::GameObject* g = root ? root->FindChild(path) : nullptr;
  return g ? g->GetComponent<engine::Image>() : nullptr;
}

void SetText(engine::Text* t, std::string_view text) {
  if (t && t->text != text) t->text.assign(text);
}

// Compares the pieces with the present text one after another and rewrites only on a difference. A
// piece must not be a view into this same text, which is cleared before the pieces are joined.
void SetText(engine::Text* t, std::initializer_list<std::string_view> parts) {
  if (!t) return;
  std::string& out = t->text;
  size_t at = 0;
  bool same = true;
  for (std::string_view p : parts) {
    // With "Lv " and "7" against "Lv 7", at goes from 0 to 3 to 4 and both pieces match. The size
    // test comes first because compare throws when its start lies past the end.
    same = same && at <= out.size() && out.compare(at, p.size(), p) == 0;
    at += p.size();
  }
  // The length test catches a longer old text: "Lv 71" matches both pieces but has 5 characters,
  // not 4.
  if (same && at == out.size()) return;
  out.clear();
  for (std::string_view p : parts) out.append(p);
}

void SetChildText(engine::GameObject* root, std::string_view path, std::string_view text) {
  SetText(TextAt(root, path), text);
}

void SetChildText(engine::GameObject* root, std::string_view path, std::initializer_list<std::string_view> parts) {
  SetText(TextAt(root, path), parts);
}

engine::Text* LabelOf(engine::GameObject* g) {
  if (!g) return nullptr;
  if (auto* t = g->GetComponent<engine::Text>()) return t;
  if (auto* t = TextAt(g, "Text")) return t;
  return g->GetComponentInChildren<engine::Text>(true);
}

// Nothing is put between host and endpoint, so a separator has to be part of one of them.
std::string MainAddress(std::string_view endpoint) {
  GameManager* gm = GameManager::instance;
  return gm ? gm->main_host + std::string(endpoint) : std::string();
}

std::string ClanAddress(std::string_view endpoint) {
  GameManager* gm = GameManager::instance;
  return gm ? gm->clan_host + std::string(endpoint) : std::string();
}

std::string ContestAddress(std::string_view endpoint) {
  GameManager* gm = GameManager::instance;
  return gm && gm->isTeamGame ? ClanAddress(endpoint) : MainAddress(endpoint);
}

// Without a session the three fields are still added, as 0, an empty text and 0.
platform::Form SessionForm() {
  platform::Form form;
  GameManager* gm = GameManager::instance;
  form.AddField("player_id", gm ? gm->PLAYER_ID : 0);
  form.AddField("login_token", gm ? gm->LOGIN_TOKEN : std::string());
  form.AddField("version_no", gm ? gm->VERSION_NO : 0);
  return form;
}

std::optional<int> StrictWholeNumber(std::string_view text) {
  // 11 characters is the length of "-2147483648". The limit also refuses small numbers padded with
  // many zeros, while "007" passes and gives 7.
  if (text.empty() || text.size() > 11) return std::nullopt;
  size_t i = text[0] == '-' ? 1 : 0;
  // A lone "-" has no digits.
  if (i == text.size()) return std::nullopt;
  for (size_t k = i; k < text.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(text[k]))) return std::nullopt;
  long long v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
  // "2147483648" passes the length and digit tests and fits the wider type, so it is refused only
  // here.
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace arena::screen
