/*
 * Decides whether a failure answer leaves the spinner up: ReportFailure compares the status word
 * with the list in ShowsPopup, hands the answer on, and lowers the spinner when no popup is
 * expected. The other helpers empty a container and read a number back from a label.
 */
#include "client/lobby/LobbyCommon.h"
#include "engine/ui/Selectable.h"

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "platform/json/JSON.h"

namespace arena::lobby {

bool ShowsPopup(std::string_view body) {
  platform::JSONNode root = platform::JSON::Parse(body);
  if (!root.IsObject()) return false;
  const std::string_view s = root["status"].ValueView();
  for (const char* word : {"failed", "pending", "no_login", "not_active", "no_money", "full", "no_lives",
                           "old_version", "maintain_break", "guest_not_allowed"})
    if (s == word) return true;
  return false;
}

bool ReportFailure(ErrorHandler* handler, const std::string& body, engine::GameObject* spinner) {
  const bool shows = handler && ShowsPopup(body);
  if (handler) handler->HandleError(body);
  if (!shows) SetActive(spinner, false);
  return shows;
}

void ClearChildren(engine::GameObject* container) {
  if (!container) return;
  auto& kids = container->transform().children();
  // Runs from the last child down, so a child that leaves the list shifts none still to be
  // visited.
  for (size_t i = kids.size(); i-- > 0;) engine::Destroy(kids[i].get());
}

int IntOf(const engine::Text* t) {
  if (!t) return 0;
  platform::JSONNode n = platform::JSON::Parse(t->text);
  bool ok = false;
  const int v = n.AsInt(&ok);
  return ok ? v : 0;
}

}  // namespace arena::lobby
