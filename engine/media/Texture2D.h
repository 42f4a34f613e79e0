#pragma once
// Images as plain state: a texture is a block of RGBA pixels with a name; a
// sprite is a rectangle of a texture. Both are shared assets (handed around as
// shared pointers), not scene objects. Pixel (0, 0) is the lower-left one.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/media/Rect.h"

namespace engine {

struct Texture2D {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 at the bottom
  std::string name;
  // Bumped by Apply after the pixels change in place, so a front end that
  // keeps an uploaded copy uploads again.
  uint32_t version = 0;
  void Apply() { ++version; }

  Texture2D() = default;
  Texture2D(int w, int h, std::string n = {}, Color fill = Color::clear())
      : width(w > 0 ? w : 0), height(h > 0 ? h : 0), rgba(size_t(width) * size_t(height) * 4), name(std::move(n)) {
    if (fill.r != 0 || fill.g != 0 || fill.b != 0 || fill.a != 0) Fill(fill);  // the pixels start clear
  }
  bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // Out-of-range reads give clear; out-of-range writes are ignored.
  Color GetPixel(int x, int y) const {
    if (!InBounds(x, y) || rgba.size() < size_t(width) * size_t(height) * 4) return Color::clear();
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
  }
  void SetPixel(int x, int y, Color c) {
    if (!InBounds(x, y) || rgba.size() < size_t(width) * size_t(height) * 4) return;
    uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    p[0] = ToByte(c.r); p[1] = ToByte(c.g); p[2] = ToByte(c.b); p[3] = ToByte(c.a);
  }
  // A colour as the four bytes stored, for drawing many pixels of one colour.
  struct Bytes {
    uint8_t v[4];
    explicit Bytes(Color c) : v{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)} {}
  };
  void SetPixel(int x, int y, const Bytes& c) {
    if (!InBounds(x, y) || rgba.size() < size_t(width) * size_t(height) * 4) return;
    std::copy(c.v, c.v + 4, rgba.begin() + (size_t(y) * size_t(width) + size_t(x)) * 4);
  }
  void Fill(Color c) {
    const uint8_t b[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    if (b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] == 0) {
      std::fill(rgba.begin(), rgba.end(), uint8_t(0));
      return;
    }
    for (size_t i = 0; i + 4 <= rgba.size(); i += 4) std::copy(b, b + 4, rgba.begin() + i);
  }
  static uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.f + 0.5f); }
};
using TexturePtr = std::shared_ptr<Texture2D>;

struct Sprite {
  TexturePtr texture;
  Rect rect;  // in texture pixels
  std::string name;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  // Edges kept unstretched when an image draws the sprite sliced, in pixels.
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
  } border;

  // A sprite covering the whole texture, named after it unless given a name.
  static std::shared_ptr<Sprite> Create(TexturePtr tex, std::string name = {}) {
    auto s = std::make_shared<Sprite>();
    if (tex) s->rect = Rect(0, 0, float(tex->width), float(tex->height));
    s->name = name.empty() && tex ? tex->name : std::move(name);
    s->texture = std::move(tex);
    return s;
  }
  static std::shared_ptr<Sprite> Create(TexturePtr tex, Rect rect, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(tex);
    s->rect = rect;
    s->name = std::move(name);
    return s;
  }
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
