/*
 * Keeps textures in a list ordered by last use, with a map from key to list position for quick
 * lookup, and counts their pixel bytes against a budget that Put enforces by dropping entries from
 * the back.
 */
#include "platform/image/PictureCache.h"

namespace platform {

engine::TexturePtr PictureCache::Find(const std::string& key) {
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  // splice moves the node without invalidating its iterator, so index_ needs no update.
  entries_.splice(entries_.begin(), entries_, it->second);
  return it->second->texture;
}

bool PictureCache::Put(const std::string& key, engine::TexturePtr texture) {
  if (!texture) return false;
  const size_t size = texture->rgba.size();
  if (size > budget_) return false;
  if (auto it = index_.find(key); it != index_.end()) {
    bytes_ -= it->second->bytes;
    entries_.erase(it->second);
    index_.erase(it);
  }
  while (bytes_ + size > budget_ && !entries_.empty()) {
    bytes_ -= entries_.back().bytes;
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  entries_.push_front({key, std::move(texture), size});
  index_[key] = entries_.begin();
  bytes_ += size;
  return true;
}

ImageLimits PictureCache::LimitsFor(int side) const {
  ImageLimits limits;
  limits.fitSide = side;
  limits.maxDecodedBytes = budget_;
  return limits;
}

}  // namespace platform
