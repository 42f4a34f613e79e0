#pragma once
// Drawing helpers the game scene builders share: flat blocks and discs of the
// 2D games, round sprites painted per pixel, world-space text and a burst of
// sparks that plays each time its object is switched on.
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/Engine.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Material.h"
#include "engine/media/Renderers.h"
#include "engine/media/Texture2D.h"

namespace arena {

// A 64 x 64 round sprite, one unit across, coloured pixel by pixel from the
// offset to its centre (dx, distance); the edge is smoothed over one pixel.
template <class Paint>
engine::SpritePtr RoundSprite(const char* name, Paint paint) {
  auto tex = std::make_shared<engine::Texture2D>(64, 64, name);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float dx = x - 31.5f, dy = y - 31.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      engine::Color c = paint(dx, d);
      c.a = engine::Mathf::Clamp01(32.f - d);
      tex->SetPixel(x, y, c);
    }
  auto s = engine::Sprite::Create(tex);
  s->pixelsPerUnit = 64;
  return s;
}

// A white disc one unit across, shared while anything holds it.
engine::SpritePtr DiscSprite();

// A flat-coloured sprite object of the given size at `centre`.
engine::GameObject* Block(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                          engine::Vector2 size, engine::Color colour, int order = 0);
// The same with the disc sprite.
engine::GameObject* Disc(const std::string& name, engine::GameObject* parent, engine::Vector2 centre, float diameter,
                         engine::Color colour, int order = 0);
// Bold world-space text, 0.1 units per font point.
engine::TextMesh* WorldText(const std::string& name, engine::GameObject* parent, engine::Vector2 at,
                            const std::string& text, int size, engine::Color colour, engine::TextAnchor anchor,
                            int order = 20);
// A short burst of `count` sparks in `colour`, replayed each time the object is switched on.
engine::ParticleSystem* Sparks(engine::GameObject* parent, engine::Vector2 at, engine::Color colour, int count);

// The 3D games' lit primitives: one shared material per colour (as an
// editor's material library would hold), and a primitive placed, sized and
// given its material.
struct Palette {
  std::map<std::tuple<float, float, float, float, bool>, engine::MaterialPtr> kept;
  engine::MaterialPtr operator()(engine::Color c, bool unlit = false);
};
engine::GameObject* Shape(engine::PrimitiveType type, const std::string& name, engine::GameObject* parent,
                          engine::Vector3 centre, engine::Vector3 scale, const engine::MaterialPtr& m);
engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vector3 centre,
                        engine::Vector3 size, const engine::MaterialPtr& m);

}  // namespace arena
