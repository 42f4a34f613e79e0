/*
 * Appends scenes to one vector and finds them by linear search, so an index stays the same once
 * given, even when a builder is replaced.
 */
#include "engine/SceneCatalog.h"

namespace engine {

void SceneCatalog::Register(std::string name, Builder builder) {
  if (int at = IndexOf(name); at >= 0) {
    scenes_[at].second = std::move(builder);
    return;
  }
  scenes_.emplace_back(std::move(name), std::move(builder));
}

int SceneCatalog::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].first == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
