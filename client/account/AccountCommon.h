#pragma once
// Small helpers the account screens share: scene lookups, typed text and the
// reading of answer values.
//
//   account::SetChildText(popup, "Panel/txt_head", "KYC Request Pending");
#include <string>
#include <string_view>

#include "client/core/ScreenKit.h"
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "platform/json/JSON.h"

namespace arena::account {

using screen::TextAt;
using screen::SetActive;
using screen::SetChildText;
// The first object named `name` in the subtree, inactive ones included.
engine::GameObject* FindDeep(engine::GameObject* root, std::string_view name);

// Text that players typed (names, clan names), made inert for rich-text display.
std::string PlainText(std::string_view typed);
// Length in UTF-16 units, the unit the name rules count in.
size_t Utf16Length(std::string_view utf8);

// A key that is missing or holds null.
bool IsAbsent(const platform::JSONNode& node);

}  // namespace arena::account
