#pragma once
// The contact receivers among one object's components, found once and kept
// until its component list changes. Shared by the 2D and 3D worlds; the public
// physics headers hold one per collider and body.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace engine::physics {

template <class CollisionHandler, class TriggerHandler>
struct HandlerCache {
  size_t count = SIZE_MAX;  // never a real count, so the first use fills it
  ObjectId last;
  std::vector<std::pair<Component*, CollisionHandler*>> collision;
  std::vector<std::pair<Component*, TriggerHandler*>> trigger;

  // Same length and same last component: taken as the same list (adding or
  // removing one changes either).
  void Refresh(const GameObject& g) {
    const auto& comps = g.components();
    ObjectId tail = comps.empty() ? ObjectId{} : comps.back()->GetInstanceID();
    if (comps.size() == count && tail == last) return;
    count = comps.size();
    last = tail;
    collision.clear();
    trigger.clear();
    for (auto& c : comps) {
      if (auto* h = dynamic_cast<CollisionHandler*>(c.get())) collision.emplace_back(c.get(), h);
      if (auto* h = dynamic_cast<TriggerHandler*>(c.get())) trigger.emplace_back(c.get(), h);
    }
  }
};

}  // namespace engine::physics
