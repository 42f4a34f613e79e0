/*
 * Keeps open panels in a vector, newest last, and compares them by pointer. Top follows every
 * change at once, while TopAtBackPress holds one answer per frame number.
 */
#include "client/core/BackStack.h"

#include <algorithm>

namespace arena {

void BackStack::Add(engine::GameObject* panel) {
  if (panel) entries_.emplace_back(panel);
}

void BackStack::Remove(engine::GameObject* panel) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [panel](const engine::Ref<engine::GameObject>& r) { return r.get() == panel; });
  // Removing A from [A, B, A] leaves [B, A], so A is still on top.
  if (it != entries_.end()) entries_.erase(it);
}

engine::GameObject* BackStack::Top() const {
  return entries_.empty() ? nullptr : entries_.back().get();
}

engine::GameObject* BackStack::TopAtBackPress() {
  const int64_t frame = engine::Time::frameCount();
  // With [B, A], a handler that closes A in frame 10 leaves later readers of that frame with A;
  // frame 11 gives B.
  if (frame != snapshotFrame_) {
    snapshotFrame_ = frame;
    snapshotTop_ = Top();
  }
  return snapshotTop_.get();
}

bool BackStack::Contains(const engine::GameObject* panel) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [panel](const engine::Ref<engine::GameObject>& r) { return r.get() == panel; });
}

engine::GameObject* BackStack::At(int index) const {
  if (index < 0 || index >= size()) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

}  // namespace arena
