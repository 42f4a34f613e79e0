/*
 * Holds popups back from LateUpdate: while a blocker is active, open popups are switched off and
 * remembered once each, then reopened oldest first.
 */
#include "client/scenes/PopupQueue.h"

#include <algorithm>

namespace arena {

bool PopupQueue::Blocked() const {
  return std::any_of(blockers.begin(), blockers.end(),
                     [](const engine::Ref<engine::GameObject>& b) { return b && b->activeInHierarchy(); });
}

void PopupQueue::LateUpdate() {
  const bool blocked = Blocked();
  if (blocked) {
    for (auto& p : popups) {
      if (!p || !p->activeSelf()) continue;
      p->SetActive(false);
      if (std::none_of(held_.begin(), held_.end(), [&](const auto& h) { return h.get() == p.get(); }))
        held_.push_back(p);
    }
    return;
  }
  if (held_.empty()) return;
  // In the order they were held, one per frame.
  engine::Ref<engine::GameObject> next = held_.front();
  held_.erase(held_.begin());
  // A popup destroyed while held is dropped, and that frame reopens nothing.
  if (next) next->SetActive(true);
}

}  // namespace arena
