/*
 * ReadPng decodes a PNG file into a Shot through libpng's simplified API, and callers then look up
 * single pixels with at().
 */
#pragma once
// Screenshots read back for tests: RGBA rows, top row first.
#include <png.h>

#include <string>
#include <vector>

namespace arena::testing {

struct Shot {
  unsigned width = 0, height = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return &px[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline Shot ReadPng(const std::string& path) {
  Shot s;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return s;
  img.format = PNG_FORMAT_RGBA;
  s.px.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, s.px.data(), 0, nullptr)) return {};
  // Set only after a full decode, so a failed read gives zero width and height.
  s.width = img.width;
  s.height = img.height;
  return s;
}

}  // namespace arena::testing
