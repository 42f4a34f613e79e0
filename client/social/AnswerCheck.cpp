/*
 * Turns a web reply into either a parsed root or nothing, so callers test one optional; a null
 * errorHandler drops the report, not the check.
 */
#include "client/social/AnswerCheck.h"

#include "client/core/ErrorHandler.h"

namespace arena {

std::optional<platform::JSONNode> SuccessAnswer(const platform::WebResult& r, ErrorHandler* errorHandler) {
  if (!r.ok()) {
    if (errorHandler) errorHandler->ShowError(r.error);
    return std::nullopt;
  }
  platform::JSONNode root = platform::JSON::Parse(r.text);
  if (root["status"].Value() != "success") {
    if (errorHandler) errorHandler->HandleError(r.text);
    return std::nullopt;
  }
  return root;
}

}  // namespace arena
