#pragma once
// Decoded pictures kept by address under a byte budget, so a list that shows
// the same players again neither downloads nor decodes them twice, and a
// board of large pictures cannot fill the memory. The least recently used
// pictures go first when a new one needs the room.
//
//   PictureCache cache(8 << 20);
//   if (TexturePtr t = cache.Find(url)) ...;          // shown at once
//   ImageLimits l = cache.LimitsFor(64);              // decode at the size shown
//   cache.Put(url, decoded.texture);
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/media/Texture2D.h"
#include "platform/image/Image.h"

namespace platform {

class PictureCache {
 public:
  explicit PictureCache(size_t budgetBytes) : budget_(budgetBytes) {}
  // A copy (of a component that holds one) starts empty with the same budget.
  PictureCache(const PictureCache& o) : budget_(o.budget_) {}
  PictureCache& operator=(const PictureCache& o) {
    if (this != &o) *this = PictureCache(o.budget_);
    return *this;
  }
  PictureCache(PictureCache&&) = default;
  PictureCache& operator=(PictureCache&&) = default;

  // The picture kept for `key`, now the most recently used; null when none.
  engine::TexturePtr Find(const std::string& key);
  // Keeps the picture, letting older ones go to make room. False, keeping
  // nothing, when it alone passes the budget.
  bool Put(const std::string& key, engine::TexturePtr texture);
  // Decoder limits for a picture shown `side` units large: reduced to it, and
  // refused before decoding when it could not be kept.
  ImageLimits LimitsFor(int side) const;

  size_t bytes() const { return bytes_; }
  size_t budget() const { return budget_; }
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string key;
    engine::TexturePtr texture;
    size_t bytes;
  };
  size_t budget_;
  size_t bytes_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace platform
