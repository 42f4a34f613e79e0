#include "client/scenes/LobbyArt.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace arena::lobbyart {

using engine::Color;

namespace {

// Each emblem: a rounded tile in the game's colour with a white sign on it.
const char* const kColours[] = {"#FFB700", "#18C244", "#FF5A5F", "#3D8BFF", "#2EC4B6", "#B266FF", "#FF8A3D",
                                "#F8E900"};

using Shape = std::function<bool(float x, float y)>;  // x, y in [-1, 1], y up

bool RoundedTile(float x, float y) {
  const float r = 0.3f, e = 1 - r;
  const float dx = std::max(std::fabs(x) - e, 0.f), dy = std::max(std::fabs(y) - e, 0.f);
  return dx * dx + dy * dy <= r * r;
}

bool Disc(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
bool Box(float x, float y, float x0, float y0, float x1, float y1) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }

Shape SignOf(int gameId) {
  switch (gameId) {
    case 1:  // a bird: body, wing and beak
      return [](float x, float y) {
        return (Disc(x, y, -0.05f, 0, 0.42f) && !Disc(x, y, 0.12f, 0.14f, 0.08f)) ||
               (x > 0.3f && x < 0.62f && std::fabs(y + 0.05f) < (0.62f - x) * 0.5f);
      };
    case 2:  // a snake: a chain of beads along an S
      return [](float x, float y) {
        for (int i = 0; i < 6; ++i) {
          const float t = -0.6f + 0.24f * i;
          if (Disc(x, y, t, 0.35f * std::sin(t * 4.2f), 0.16f)) return true;
        }
        return false;
      };
    case 3:  // a candy: a diamond
      return [](float x, float y) { return std::fabs(x) + std::fabs(y) < 0.62f; };
    case 4:  // a car seen from above
      return [](float x, float y) {
        return Box(x, y, -0.3f, -0.6f, 0.3f, 0.6f) && !Box(x, y, -0.2f, 0.1f, 0.2f, 0.35f);
      };
    case 5:  // a bat and a ball
      return [](float x, float y) {
        const float u = (x + y) * 0.7071f, v = (x - y) * 0.7071f;
        return (std::fabs(v) < 0.12f && u > -0.65f && u < 0.45f) || Disc(x, y, 0.38f, -0.38f, 0.16f);
      };
    case 6:  // a helix tower: stacked discs with gaps
      return [](float x, float y) {
        if (std::fabs(x) < 0.08f && std::fabs(y) < 0.7f) return true;
        const float band = std::fmod(y + 1.f, 0.35f);
        return std::fabs(x) < 0.55f && band < 0.12f && std::fabs(y) < 0.7f && !(x > 0.15f && x < 0.35f);
      };
    case 7:  // jumping: two blocks and an arc
      return [](float x, float y) {
        const float arc = std::fabs(std::sqrt(std::max(0.f, 0.25f - x * x)) - (y + 0.1f));
        return Box(x, y, -0.7f, -0.65f, -0.3f, -0.25f) || Box(x, y, 0.3f, -0.65f, 0.7f, -0.25f) ||
               (arc < 0.06f && y > -0.2f);
      };
    default:  // the runner: an arrow along a track
      return [](float x, float y) {
        return (Box(x, y, -0.6f, -0.1f, 0.1f, 0.1f)) || (x >= 0.1f && x < 0.6f && std::fabs(y) < (0.6f - x) * 0.9f) ||
               Box(x, y, -0.6f, -0.55f, 0.6f, -0.47f);
      };
  }
}

// Each picture is drawn once per run: every scene load asks for the tables
// again, and a picture's name and side say all of what it shows.
engine::SpritePtr Draw(const std::string& name, int side, Color tile, const Shape& sign, Color signColour) {
  static std::mutex lock;
  static std::map<std::pair<std::string, int>, engine::SpritePtr> drawn;
  std::lock_guard<std::mutex> hold(lock);
  engine::SpritePtr& cached = drawn[{name, side}];
  if (cached) return cached;
  auto tex = std::make_shared<engine::Texture2D>(side, side, name, Color::clear());
  const engine::Texture2D::Bytes tileBytes(tile), signBytes(signColour);
  for (int py = 0; py < side; ++py)
    for (int px = 0; px < side; ++px) {
      const float x = (px + 0.5f) / side * 2 - 1, y = (py + 0.5f) / side * 2 - 1;
      if (!RoundedTile(x, y)) continue;
      tex->SetPixel(px, py, sign && sign(x, y) ? signBytes : tileBytes);
    }
  cached = engine::Sprite::Create(tex);
  return cached;
}

}  // namespace

Color EmblemColour(int gameId) {
  if (gameId < 1 || gameId > 8) return Color::Hex("#2E4A75");
  return Color::Hex(kColours[gameId - 1]);
}

PictureTable GameEmblems() {
  PictureTable t;
  for (int g = 1; g <= 8; ++g)
    t.push_back(Draw("game_icon_" + std::to_string(g), 96, EmblemColour(g), SignOf(g), Color::white()));
  return t;
}

PictureTable GameBanners() {
  PictureTable t;
  for (int g = 1; g <= 8; ++g) {
    Color dark = EmblemColour(g);
    dark = Color(dark.r * 0.45f, dark.g * 0.45f, dark.b * 0.45f, 1);
    t.push_back(Draw("game_banner_" + std::to_string(g), 96, dark, SignOf(g), EmblemColour(g)));
  }
  return t;
}

PictureTable LeagueIcons() {
  // A trophy cup in four metals.
  const char* metals[] = {"#C0C8D4", "#FFB700", "#CD7F32", "#18C244"};
  Shape cup = [](float x, float y) {
    return (y > -0.05f && y < 0.55f && std::fabs(x) < 0.45f - (0.55f - y) * 0.25f) ||
           Box(x, y, -0.08f, -0.4f, 0.08f, -0.05f) || Box(x, y, -0.3f, -0.6f, 0.3f, -0.45f);
  };
  PictureTable t;
  for (int i = 0; i < 4; ++i)
    t.push_back(Draw("league_icon_" + std::to_string(i + 1), 64, Color::Hex("#22375A"), cup, Color::Hex(metals[i])));
  return t;
}

PictureTable Cosmetics(int count, int side) {
  PictureTable t;
  for (int i = 0; i < count; ++i) {
    const Color c = EmblemColour(i % 8 + 1);
    t.push_back(Draw("cosmetic_" + std::to_string(i + 1), side, Color::Hex("#22375A"),
                     [](float x, float y) { return Disc(x, y, 0, 0.05f, 0.55f); }, c));
  }
  return t;
}

}  // namespace arena::lobbyart
