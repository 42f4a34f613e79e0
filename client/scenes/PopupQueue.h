#pragma once
// Popups that wait their turn: while any of the `blockers` shows (the prize
// wheel, the daily-rewards calendar), a queued popup that opens is held back
// and shows once they have all closed, so popups never open stacked.
//
//   auto* q = GameObject::New("PopupQueue", canvas)->AddComponent<PopupQueue>();
//   q->blockers = {wheel, calendar};
//   q->popups = {bonusPopup};
#include <vector>

#include "engine/Engine.h"

namespace arena {

class PopupQueue : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> popups;
  std::vector<engine::Ref<engine::GameObject>> blockers;

  void LateUpdate() override;

 private:
  bool Blocked() const;
  std::vector<engine::Ref<engine::GameObject>> held_;
};

}  // namespace arena
