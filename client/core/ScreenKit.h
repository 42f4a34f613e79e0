#pragma once
// The small helpers every screen uses: showing and hiding what the scene
// builder wired (a missing object is skipped), texts below an object, the
// request fields of the live session and strict whole-number reading.
//
//   screen::Show(panel);
//   screen::SetChildText(popup, "Panel/txt_head", "KYC Request Pending");
//   platform::Form form = screen::SessionForm();   // player_id, login_token, version_no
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

// The Text at `path` below `root` (the object itself for an empty path).
engine::Text* ChildText(engine::GameObject* root, std::string_view path);
void SetChildText(engine::GameObject* root, std::string_view path, const std::string& text);
// A button's or popup line's label: the object's own Text, else its child "Text".
engine::Text* LabelOf(engine::GameObject* g);

// "player_id", "login_token", "version_no" of the live session, in that order.
platform::Form SessionForm();

// A whole number written as digits only (an optional leading '-'), in the
// int32 range; nothing else.
std::optional<int> StrictWholeNumber(std::string_view text);

}  // namespace arena::screen
