#pragma once
// Small helpers the account screens share: addresses, analytics events that
// obey the analytics switch, scene lookups and the reading of answer values.
//
//   auto r = co_await platform::Web().Post(account::MainAddress("get_profile"), form);
//   account::SetChildText(popup, "Panel/txt_head", "KYC Request Pending");
//   account::SendEvent("OpenWithdraw");
#include <string>
#include <string_view>

#include "client/core/ScreenKit.h"
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "platform/json/JSON.h"

namespace arena::account {

// GameManager::main_host / clan_host + endpoint; empty without a session object.
std::string MainAddress(std::string_view endpoint);
std::string ClanAddress(std::string_view endpoint);

// A parameterless analytics event, sent only while the analytics switch is on.
void SendEvent(const std::string& name);

using screen::ChildText;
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
