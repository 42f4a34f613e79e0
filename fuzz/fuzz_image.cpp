// The picture decoder: PNG and JPEG files of any content are decoded within
// the size caps or refused with a reason; a decoded picture scales and
// encodes again.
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
  return 0;
}
