#pragma once
// Small pieces the lobby screens share: the reaction to a failure answer,
// clearing a list and reading a number shown in a text.
#include <string>
#include <string_view>

#include "client/core/ScreenKit.h"
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"

namespace arena {

class ErrorHandler;

namespace lobby {

// Whether the error handler shows a popup for this answer's status word; it
// shows none for "empty" or a word it does not know.
bool ShowsPopup(std::string_view body);

// Hands a failure answer to the error handler; when no popup comes of it the
// screen's spinner goes down so it is not left up for ever. Returns whether a
// popup shows.
bool ReportFailure(ErrorHandler* handler, const std::string& body, engine::GameObject* spinner);

using screen::ImageAt;
using screen::LabelOf;
using screen::SetActive;
using screen::SetChildText;
using screen::TextAt;
// Removes every child of a container at once.
void ClearChildren(engine::GameObject* container);
// The integer of a text; 0 when it is not a whole number.
int IntOf(const engine::Text* t);

}  // namespace lobby
}  // namespace arena
