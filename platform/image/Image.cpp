#include "platform/image/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_ASSERT(x) ((void)0)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace platform {

DecodeResult DecodeImage(const std::vector<uint8_t>& bytes, std::string name, ImageLimits limits) {
  DecodeResult r;
  if (bytes.empty()) {
    r.error = "no image data";
    return r;
  }
  if (bytes.size() > limits.maxBytes || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    r.error = "image data too large";
    return r;
  }
  int w = 0, h = 0, comp = 0;
  const int len = static_cast<int>(bytes.size());
  // Size check before the pixels are allocated.
  if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &comp)) {
    r.error = std::string("not a PNG or JPEG picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return r;
  }
  if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide ||
      static_cast<int64_t>(w) * h > limits.maxPixels) {
    r.error = "picture too large: " + std::to_string(w) + " x " + std::to_string(h);
    return r;
  }
  unsigned char* px = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
  if (!px) {
    r.error = std::string("cannot decode picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
    return r;
  }
  auto tex = std::make_shared<engine::Texture2D>();
  tex->width = w;
  tex->height = h;
  tex->name = std::move(name);
  tex->rgba.resize(size_t(w) * size_t(h) * 4);
  // Files store the top row first; textures keep row 0 at the bottom.
  const size_t row = size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&tex->rgba[size_t(h - 1 - y) * row], px + size_t(y) * row, row);
  stbi_image_free(px);
  r.texture = std::move(tex);
  return r;
}

engine::TexturePtr ScaleToLargestSide(const engine::Texture2D& src, int maxSide) {
  auto out = std::make_shared<engine::Texture2D>();
  out->name = src.name;
  const int sw = src.width, sh = src.height;
  if (sw <= 0 || sh <= 0 || src.rgba.size() < size_t(sw) * size_t(sh) * 4 || maxSide <= 0) return out;
  int largest = std::max(sw, sh);
  if (largest <= maxSide) {
    *out = src;
    return out;
  }
  double f = static_cast<double>(maxSide) / largest;
  int dw = std::max(1, static_cast<int>(sw * f + 0.5));
  int dh = std::max(1, static_cast<int>(sh * f + 0.5));
  dw = std::min(dw, maxSide);
  dh = std::min(dh, maxSide);
  out->width = dw;
  out->height = dh;
  out->rgba.assign(size_t(dw) * size_t(dh) * 4, 0);
  // Box filter: each target pixel averages the source pixels it covers.
  for (int y = 0; y < dh; ++y) {
    int y0 = static_cast<int>(static_cast<int64_t>(y) * sh / dh);
    int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * sh / dh));
    for (int x = 0; x < dw; ++x) {
      int x0 = static_cast<int>(static_cast<int64_t>(x) * sw / dw);
      int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * sw / dw));
      uint64_t acc[4] = {0, 0, 0, 0};
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const uint8_t* p = &src.rgba[(size_t(yy) * size_t(sw) + size_t(xx)) * 4];
          for (int c = 0; c < 4; ++c) acc[c] += p[c];
        }
      uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
      uint8_t* q = &out->rgba[(size_t(y) * size_t(dw) + size_t(x)) * 4];
      for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>((acc[c] + n / 2) / n);
    }
  }
  return out;
}

std::vector<uint8_t> EncodePng(const engine::Texture2D& t) {
  std::vector<uint8_t> out;
  if (t.width <= 0 || t.height <= 0 || t.rgba.size() < size_t(t.width) * size_t(t.height) * 4) return out;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(t.width);
  img.height = static_cast<png_uint_32>(t.height);
  img.format = PNG_FORMAT_RGBA;
  // A negative row stride writes the bottom row last, so the file is top-first.
  const png_int_32 stride = -static_cast<png_int_32>(t.width * 4);
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, t.rgba.data(), stride, nullptr)) {
    png_image_free(&img);
    return {};
  }
  out.resize(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, t.rgba.data(), stride, nullptr)) {
    png_image_free(&img);
    return {};
  }
  out.resize(size);
  png_image_free(&img);
  return out;
}

}  // namespace platform
