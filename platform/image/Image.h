#pragma once
// Pictures: PNG/JPEG bytes into textures, scaling, and PNG out.
//   auto r = DecodeImage(bytes, "avatar");
//   if (r) image->sprite = engine::Sprite::Create(r.texture);
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/media/Texture2D.h"

namespace platform {

// PNG (libpng) and JPEG (libjpeg-turbo) only; the size is checked from the
// header before any pixel is allocated.
struct ImageLimits {
  int maxSide = 4096;                      // larger pictures are refused
  int64_t maxPixels = 4096LL * 4096;       // 64 MiB of RGBA at most
  size_t maxBytes = 16u * 1024 * 1024;     // of the file
  // When above 0, the picture is decoded reduced so its larger side is at
  // most this (the size it is shown at): JPEGs through libjpeg's scaled
  // decode, PNGs row by row as they are read, so the full-size pixels are
  // never held at once (interlaced, 16-bit and gamma-marked PNGs excepted:
  // they are read whole, one at a time on the decoder's worker, then reduced).
  int fitSide = 0;
  // A picture whose decoded pixels would pass this many bytes is refused
  // before they are allocated; 0 for no such bound.
  size_t maxDecodedBytes = 0;
};

struct DecodeResult {
  engine::TexturePtr texture;
  std::string error;
  explicit operator bool() const { return texture != nullptr; }
};

// Empty, undecodable or over-limit input fails with a reason.
DecodeResult DecodeImage(std::span<const uint8_t> bytes, std::string name = {}, ImageLimits limits = {});
DecodeResult DecodeImage(const std::vector<uint8_t>& bytes, std::string name = {}, ImageLimits limits = {});
// A copy whose larger side is at most `maxSide` (aspect kept, box filtered);
// a picture already small enough is copied as is.
engine::TexturePtr ScaleToLargestSide(const engine::Texture2D& source, int maxSide);
// PNG bytes of the texture (RGBA, 8 bits); empty on failure.
std::vector<uint8_t> EncodePng(const engine::Texture2D& texture);

}  // namespace platform
