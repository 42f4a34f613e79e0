#pragma once
// The lobby-wide list of open panels on which the device Back key acts. The
// last entry is the top; a panel added twice stands in it twice, and removal
// takes out the first occurrence.
//
// Back handlers read TopAtBackPress(): the first read in a frame fixes the
// top for the rest of that frame, so when one handler closes its panel the
// next handler still sees the entry that was on top when the key went down,
// and one press closes at most one panel.
#include <cstdint>
#include <vector>

#include "engine/Engine.h"

namespace arena {

class BackStack {
 public:
  void Add(engine::GameObject* panel);
  void Remove(engine::GameObject* panel);  // first occurrence; absent is fine
  engine::GameObject* Top() const;         // the live last entry, or null
  engine::GameObject* TopAtBackPress();    // the top as of the first read this frame
  bool Contains(const engine::GameObject* panel) const;
  bool empty() const { return entries_.empty(); }
  int size() const { return static_cast<int>(entries_.size()); }
  engine::GameObject* At(int index) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<engine::Ref<engine::GameObject>> entries_;
  int64_t snapshotFrame_ = -1;
  engine::Ref<engine::GameObject> snapshotTop_;
};

}  // namespace arena
