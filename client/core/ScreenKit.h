#pragma once
// The small helpers every screen uses: showing and hiding what the scene
// builder wired (a missing object is skipped), texts below an object, the
// server addresses and request fields of the live session and strict
// whole-number reading.
//
//   auto r = co_await platform::Web().Post(screen::MainAddress("get_profile"), form);
//   screen::Show(panel);
//   screen::SetChildText(popup, "Panel/txt_head", "KYC Request Pending");
//   platform::Form form = screen::SessionForm();   // player_id, login_token, version_no
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "platform/http/Form.h"

namespace arena::screen {

void Show(const engine::Ref<engine::GameObject>& g);
void Hide(const engine::Ref<engine::GameObject>& g);
// SetActive only when the state changes, so no show or hide hook runs twice.
void SetActive(engine::GameObject* g, bool on);
void SetActive(engine::GameObject* root, std::string_view path, bool on);

// The Text (Image) at `path` below `root` (the object itself for an empty path).
engine::Text* TextAt(engine::GameObject* root, std::string_view path);
engine::Image* ImageAt(engine::GameObject* root, std::string_view path);
// Texts are compared before they are set, and a text given in pieces is
// joined in the text's own storage: a row rebound as its list scrolls sets
// its texts without heap work once each has held one as long.
void SetChildText(engine::GameObject* root, std::string_view path, std::string_view text);
void SetChildText(engine::GameObject* root, std::string_view path, std::initializer_list<std::string_view> parts);
void SetText(engine::Text* t, std::string_view text);
void SetText(engine::Text* t, std::initializer_list<std::string_view> parts);
// A button's or popup line's label: the object's own Text, else its child
// "Text", else the first Text below it (inactive ones included).
engine::Text* LabelOf(engine::GameObject* g);

// GameManager::main_host / clan_host + endpoint; empty without a session
// object, so no request goes out to a bare endpoint name.
std::string MainAddress(std::string_view endpoint);
std::string ClanAddress(std::string_view endpoint);
// The clan address while a team contest is being entered, else the main one.
std::string ContestAddress(std::string_view endpoint);

// "player_id", "login_token", "version_no" of the live session, in that order.
platform::Form SessionForm();

// A whole number written as digits only (an optional leading '-'), in the
// int32 range; nothing else.
std::optional<int> StrictWholeNumber(std::string_view text);

}  // namespace arena::screen
