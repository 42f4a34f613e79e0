#include "client/social/ClanLogos.h"

#include <cmath>
#include <string>

namespace arena {

namespace {

using engine::Color;

constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

// Whether (x, y), both in [-1, 1] with y up, lies inside shape `s` scaled by `k`.
bool Inside(int s, float x, float y, float k) {
  x /= k;
  y /= k;
  const float r = std::sqrt(x * x + y * y);
  switch (s) {
    case 0:  // disc
      return r <= 0.95f;
    case 1:  // shield: a box whose lower half narrows to a point
      return std::fabs(x) <= 0.8f && y <= 0.85f && (y >= 0 || std::fabs(x) <= 0.8f * (1 + y / 0.95f));
    case 2:  // diamond
      return std::fabs(x) + std::fabs(y) <= 0.95f;
    case 3: {  // five-pointed star: inside the polygon of alternating outer and inner corners
      bool in = false;
      for (int i = 0, j = 9; i < 10; j = i++) {
        const float ri = i % 2 ? 0.4f : 0.98f, rj = j % 2 ? 0.4f : 0.98f;
        const float ai = kPi / 2 + i * kPi / 5, aj = kPi / 2 + j * kPi / 5;
        const float xi = ri * std::cos(ai), yi = ri * std::sin(ai), xj = rj * std::cos(aj), yj = rj * std::sin(aj);
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
      }
      return in;
    }
    case 4: {  // hexagon
      const float ax = std::fabs(x), ay = std::fabs(y);
      return ay <= 0.82f && ax * 0.866f + ay * 0.5f <= 0.82f;
    }
    default:  // triangle, point up
      return y >= -0.75f && y <= 0.9f - 1.9f * std::fabs(x) * 0.9f;
  }
}

const char* kOuter[] = {"#FFB700", "#18C244", "#3876C8", "#FF5A5F", "#9B59B6", "#1ABC9C",
                        "#F39C12", "#E84393", "#00A8FF", "#8BC34A", "#FF7043", "#26C6DA"};
const char* kInner[] = {"#0E1A2B", "#FFFFFF", "#FFB700", "#17263C"};

}  // namespace

PictureTable MakeClanLogos(int count) {
  PictureTable t;
  for (int n = 1; n <= count; ++n) {
    const int shape = (n - 1) % 6;
    const int innerShape = ((n - 1) / 6 + shape + 3) % 6;
    const Color outer = Color::Hex(kOuter[(n - 1) % 12]);
    const Color inner = Color::Hex(kInner[(n - 1) % 4]);
    auto tex = std::make_shared<engine::Texture2D>(kSize, kSize, "clan_logo_" + std::to_string(n), Color::clear());
    for (int py = 0; py < kSize; ++py)
      for (int px = 0; px < kSize; ++px) {
        // Texture rows run bottom up.
        const float x = (px + 0.5f) / kSize * 2 - 1, y = (py + 0.5f) / kSize * 2 - 1;
        if (Inside(innerShape, x, y, 0.42f)) tex->SetPixel(px, py, inner);
        else if (Inside(shape, x, y, 1.0f)) tex->SetPixel(px, py, outer);
      }
    tex->Apply();
    t.push_back(engine::Sprite::Create(tex, "clan_logo_" + std::to_string(n)));
  }
  return t;
}

}  // namespace arena
