/*
 * Stateless helpers for the account screens, covering subtree search, typed text and JSON values,
 * that can be called in any order.
 */
#include "client/account/AccountCommon.h"

#include "client/core/GameManager.h"
#include "engine/ui/RichText.h"

namespace arena::account {

engine::GameObject* FindDeep(engine::GameObject* root, std::string_view name) {
  if (!root) return nullptr;
  if (root->name() == name) return root;
  for (auto& child : root->transform().children())
    if (engine::GameObject* g = FindDeep(child.get(), name)) return g;
  return nullptr;
}

std::string PlainText(std::string_view typed) { return engine::RichText::Escape(typed); }

size_t Utf16Length(std::string_view s) {
  size_t units = 0;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length, and a stray byte counts as one unit so the loop
    // moves on: a 2-byte "é" adds 1, a 4-byte emoji 2.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    units += len == 4 ? 2 : 1;  // code points above the basic plane take a surrogate pair
    i += len;
  }
  return units;
}

bool IsAbsent(const platform::JSONNode& node) { return node.IsMissing() || node.IsNull(); }

}  // namespace arena::account
