#pragma once
// The failures every screen's request meets besides its own answers: the
// request fails on the way, the server answers with an HTTP error, says the
// session was signed out elsewhere, or sends a body that is no JSON. Each
// names the shared popups it must leave shown (the wallet screens' list).
//
//   auto cases = ScreenCases();                    // the screen's own answers
//   for (auto& f : StandardFailures()) cases.push_back({f.name, f.answer, f.popups});
#include <string>
#include <vector>

#include "platform/http/ScriptedServer.h"

namespace arena::test {

struct StandardFailure {
  const char* name;
  platform::ScriptedAnswer answer;
  std::vector<std::string> popups;
};

inline std::vector<StandardFailure> StandardFailures() {
  return {
      {"network failure", platform::ScriptedAnswer::Network(), {"error_connectionPopup"}},
      {"http error", platform::ScriptedAnswer::Status(502), {"error_connectionPopup"}},
      {"signed out", platform::ScriptedAnswer::Json(R"({"status":"no_login"})"), {"error_loginSession"}},
      {"malformed body", platform::ScriptedAnswer::Json("not json at all"), {}},
  };
}

}  // namespace arena::test
