#pragma once
// Small pieces the lobby screens share: analytics gated by the session's
// switch, the reaction to a failure answer, texts and flags by path.
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "platform/vendors/Analytics.h"

namespace arena {

class ErrorHandler;

namespace lobby {

// The analytics event, sent only while GameManager::IS_FLURRY_ON is set.
void LogFlurry(const std::string& name, const platform::EventParams& params = {});

// Whether the error handler shows a popup for this answer's status word; it
// shows none for "empty" or a word it does not know.
bool ShowsPopup(std::string_view body);

// Hands a failure answer to the error handler; when no popup comes of it the
// screen's spinner goes down so it is not left up for ever. Returns whether a
// popup shows.
bool ReportFailure(ErrorHandler* handler, const std::string& body, engine::GameObject* spinner);

void SetActive(engine::GameObject* g, bool on);
void SetActive(engine::GameObject* root, std::string_view path, bool on);
engine::Text* TextAt(engine::GameObject* root, std::string_view path);
void SetText(engine::GameObject* root, std::string_view path, const std::string& text);
engine::Image* ImageAt(engine::GameObject* root, std::string_view path);
// The first Text under a button (its label).
engine::Text* LabelOf(engine::GameObject* button);
// Removes every child of a container at once.
void ClearChildren(engine::GameObject* container);
// The integer of a text; 0 when it is not a whole number.
int IntOf(const engine::Text* t);

}  // namespace lobby
}  // namespace arena
