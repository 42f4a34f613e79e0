/*
 * Paints the candies in code and hands out one sprite per colour. CandySprite cuts a colour's
 * square out of the strip that Atlas paints, where square k starts at x = k * 64. Both caches are
 * weak, so they keep nothing alive themselves and the art is made again once its last holder is
 * gone.
 */
#include "client/games/arcade/match3/CandyArt.h"

#include <array>
#include <cmath>
#include <memory>

namespace arena::match3 {

using engine::Color;

namespace {

constexpr int kSize = 64;

const char* kMain[kCandyColorCount] = {"#E8394A", "#FF8A1F", "#FFD21F", "#2DBE5A", "#2F7FE0", "#9B4DDB"};
const char* kDark[kCandyColorCount] = {"#9E1B2C", "#B85A0A", "#B89000", "#1B7A39", "#1B4F96", "#5F2A8F"};

// Whether (x, y), in units of the candy's radius from its centre, is inside the emblem.
bool Emblem(int kind, float x, float y) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  switch (kind) {
    case 0: return x * x + y * y < 0.14f;                       // dot
    case 1: {                                                    // five-point star
      const float r = std::sqrt(x * x + y * y);
      // cos² of 2.5 times the angle peaks five times a turn, so the star's edge swings between
      // 0.22 and 0.52 of the radius.
      const float a = std::atan2(y, x) + 1.5708f;
      const float k = std::cos(2.5f * a) * std::cos(2.5f * a);
      return r < 0.22f + 0.3f * k;
    }
    case 2: return ax + ay < 0.48f;                              // diamond
    case 3: return ax < 0.5f && ay < 0.13f;                      // bar
    case 4: return y > -0.3f && y < 0.42f && ax < (0.42f - y) * 0.62f;  // triangle
    default: return (ax < 0.13f && ay < 0.46f) || (ay < 0.13f && ax < 0.46f);  // plus
  }
}

std::shared_ptr<engine::Texture2D> Atlas() {
  static std::weak_ptr<engine::Texture2D> cached;
  if (auto t = cached.lock()) return t;
  auto tex = std::make_shared<engine::Texture2D>(kSize * kCandyColorCount, kSize, "candies");
  for (int k = 0; k < kCandyColorCount; ++k) {
    const Color main = Color::Hex(kMain[k]), dark = Color::Hex(kDark[k]);
    for (int py = 0; py < kSize; ++py)
      for (int px = 0; px < kSize; ++px) {
        // 31.5 is the middle of pixels 0 to 63, which keeps the disc symmetric.
        const float dx = px - 31.5f, dy = py - 31.5f;
        const float d = std::sqrt(dx * dx + dy * dy);
        Color c = d > 27 ? dark : main;
        // A soft highlight at the upper left.
        const float hx = dx + 9, hy = dy - 10;
        if (hx * hx + hy * hy < 40) c = Color(c.r + (1 - c.r) * 0.45f, c.g + (1 - c.g) * 0.45f, c.b + (1 - c.b) * 0.45f);
        // Comes after the highlight, so the emblem stays plain white where the two overlap.
        if (Emblem(k, dx / 30.f, dy / 30.f)) c = Color::white();
        // One pixel of soft edge: opaque up to a distance of 30, half clear at 30.5, gone at 31.
        c.a = engine::Mathf::Clamp01(31.f - d);
        tex->SetPixel(k * kSize + px, py, c);
      }
  }
  cached = tex;
  return tex;
}

}  // namespace

engine::SpritePtr CandySprite(CandyColor c) {
  static std::array<std::weak_ptr<engine::Sprite>, kCandyColorCount> cached;
  const int k = static_cast<int>(c);
  if (k < 0 || k >= kCandyColorCount) return nullptr;
  if (auto s = cached[static_cast<size_t>(k)].lock()) return s;
  auto s = engine::Sprite::Create(Atlas(), engine::Rect(float(k * kSize), 0, kSize, kSize), CandyColorName(c));
  // Makes the sprite one world unit wide, so a tile's scale is its width in the world.
  s->pixelsPerUnit = kSize;
  cached[static_cast<size_t>(k)] = s;
  return s;
}

Color CandyTint(CandyColor c) {
  const int k = static_cast<int>(c);
  return k >= 0 && k < kCandyColorCount ? Color::Hex(kMain[k]) : Color::white();
}

}  // namespace arena::match3
