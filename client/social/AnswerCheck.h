#pragma once
// The answer check the team, challenge and invitation requests share: a
// transport failure shows the connection popup, a status other than
// "success" goes to the error handler with the whole body.
#include "platform/http/WebResult.h"
#include "platform/json/JSON.h"

namespace arena {

class ErrorHandler;

// The parsed body of a "success" answer; nothing after reporting the failure.
std::optional<platform::JSONNode> SuccessAnswer(const platform::WebResult& r, ErrorHandler* errorHandler);

}  // namespace arena
