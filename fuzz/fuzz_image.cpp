// The picture decoder: PNG and JPEG files of any content are decoded within
// the size caps or refused with a reason; a decoded picture scales and
// encodes again, and decodes again reduced to a small size.
#include <cstdint>
#include <span>

#include "platform/image/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ImageLimits limits;
  limits.maxSide = 2048;  // keeps each run quick; the checks are the same
  limits.maxPixels = 1 << 20;
  platform::DecodeResult r = platform::DecodeImage(std::span<const uint8_t>(data, size), "fuzz", limits);
  if (!r) {
    if (r.error.empty()) __builtin_trap();
    return 0;
  }
  const engine::Texture2D& t = *r.texture;
  if (t.width <= 0 || t.height <= 0 || t.rgba.size() != size_t(t.width) * size_t(t.height) * 4) __builtin_trap();
  (void)platform::ScaleToLargestSide(t, 64);
  (void)platform::EncodePng(*platform::ScaleToLargestSide(t, 16));
  // Reduced as it is read (a PNG row by row, a JPEG by its scaled decode),
  // the same file decodes too, within the size asked for.
  limits.fitSide = 48;
  limits.maxDecodedBytes = 48 * 48 * 4;
  platform::DecodeResult small = platform::DecodeImage(std::span<const uint8_t>(data, size), "fuzz", limits);
  if (!small) __builtin_trap();
  if (small.texture->width > 48 || small.texture->height > 48 ||
      small.texture->rgba.size() != size_t(small.texture->width) * size_t(small.texture->height) * 4)
    __builtin_trap();
  return 0;
}
