#include "client/social/ClanLogos.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

namespace arena {

namespace {

using engine::Color;

constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

// The star's ten corners, alternating outer and inner, worked out once rather
// than for every pixel tested.
struct StarCorners {
  float x[10], y[10];
  StarCorners() {
    for (int i = 0; i < 10; ++i) {
      const float r = i % 2 ? 0.4f : 0.98f, a = kPi / 2 + i * kPi / 5;
      x[i] = r * std::cos(a);
      y[i] = r * std::sin(a);
    }
  }
};

// Whether (x, y), both in [-1, 1] with y up, lies inside shape `s` scaled by `k`.
bool Inside(int s, float x, float y, float k) {
  x /= k;
  y /= k;
  switch (s) {
    case 0:  // disc
      return x * x + y * y <= 0.95f * 0.95f;
    case 1:  // shield: a box whose lower half narrows to a point
      return std::fabs(x) <= 0.8f && y <= 0.85f && (y >= 0 || std::fabs(x) <= 0.8f * (1 + y / 0.95f));
    case 2:  // diamond
      return std::fabs(x) + std::fabs(y) <= 0.95f;
    case 3: {  // five-pointed star: inside the polygon of alternating outer and inner corners
      static const StarCorners c;
      bool in = false;
      for (int i = 0, j = 9; i < 10; j = i++) {
        const float xi = c.x[i], yi = c.y[i], xj = c.x[j], yj = c.y[j];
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

// Drawn once per run: every scene load asks for the logos again, and the
// pictures never change.
PictureTable MakeClanLogos(int count) {
  static std::mutex lock;
  static PictureTable drawn;
  std::lock_guard<std::mutex> hold(lock);
  for (int n = static_cast<int>(drawn.size()) + 1; n <= count; ++n) {
    const int shape = (n - 1) % 6;
    const int innerShape = ((n - 1) / 6 + shape + 3) % 6;
    const engine::Texture2D::Bytes outer(Color::Hex(kOuter[(n - 1) % 12]));
    const engine::Texture2D::Bytes inner(Color::Hex(kInner[(n - 1) % 4]));
    auto tex = std::make_shared<engine::Texture2D>(kSize, kSize, "clan_logo_" + std::to_string(n), Color::clear());
    for (int py = 0; py < kSize; ++py)
      for (int px = 0; px < kSize; ++px) {
        // Texture rows run bottom up.
        const float x = (px + 0.5f) / kSize * 2 - 1, y = (py + 0.5f) / kSize * 2 - 1;
        if (Inside(innerShape, x, y, 0.42f)) tex->SetPixel(px, py, inner);
        else if (Inside(shape, x, y, 1.0f)) tex->SetPixel(px, py, outer);
      }
    tex->Apply();
    drawn.push_back(engine::Sprite::Create(tex, "clan_logo_" + std::to_string(n)));
  }
  return PictureTable(drawn.begin(), drawn.begin() + std::max(count, 0));
}

}  // namespace arena
