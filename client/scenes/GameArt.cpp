/*
 * Makes the ready-placed objects that scene builders put together: flat sprites, world text, spark
 * bursts and lit primitives, positioned relative to their parent. Disc is a Block with another
 * sprite and Box is a Shape of cube type, so a change in the base helper reaches both. Two things
 * are shared to save memory: the disc sprite through a weak pointer, and materials through the map
 * inside a Palette.
 */
#include "client/scenes/GameArt.h"

namespace arena {

using namespace engine;

SpritePtr DiscSprite() {
  // The weak pointer does not keep the sprite alive: once the last holder is gone, lock() gives
  // null and the next call paints it again.
  static std::weak_ptr<Sprite> cached;
  if (auto s = cached.lock()) return s;
  auto s = RoundSprite("disc", [](float, float) { return Color::white(); });
  cached = s;
  return s;
}

GameObject* Block(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size, Color colour,
                  int order) {
  GameObject* g = GameObject::New(name, parent);
  g->transform().localPosition = Vector3(centre.x, centre.y, 0);
  // The size is stored as scale, so a child of this object would be stretched with it.
  g->transform().localScale = Vector3(size.x, size.y, 1);
  auto* r = g->AddComponent<SpriteRenderer>();
  r->color = colour;
  r->sortingOrder = order;
  return g;
}

GameObject* Disc(const std::string& name, GameObject* parent, Vector2 centre, float diameter, Color colour,
                 int order) {
  GameObject* g = Block(name, parent, centre, Vector2(diameter, diameter), colour, order);
  g->GetComponent<SpriteRenderer>()->sprite = DiscSprite();
  return g;
}

TextMesh* WorldText(const std::string& name, GameObject* parent, Vector2 at, const std::string& text, int size,
                    Color colour, TextAnchor anchor, int order) {
  GameObject* g = GameObject::New(name, parent);
  g->transform().localPosition = Vector3(at.x, at.y, 0);
  auto* t = g->AddComponent<TextMesh>();
  t->text = text;
  t->fontSize = size;
  t->characterSize = 0.1f;
  t->color = colour;
  t->anchor = anchor;
  // UpperLeft alone gets left-aligned lines; the other anchors centre them.
  t->alignment = anchor == TextAnchor::UpperLeft ? TextAlignment::Left : TextAlignment::Center;
  t->fontStyle = FontStyle::Bold;
  t->sortingOrder = order;
  return t;
}

ParticleSystem* Sparks(GameObject* parent, Vector2 at, Color colour, int count) {
  GameObject* g = GameObject::New("Sparks", parent);
  g->transform().localPosition = Vector3(at.x, at.y, 0);
  auto* p = g->AddComponent<ParticleSystem>();
  p->duration = 0.15f;
  // The rate gives the count within the duration: 36 sparks need 240 a second for 0.15 s.
  p->emissionRate = count / 0.15f;
  p->startLifetime = 0.8f;
  p->startSpeed = 3.5f;
  p->startSize = 0.2f;
  p->endSize = 0.04f;
  p->startColor = colour;
  p->endColor = Color(colour.r, colour.g, colour.b, 0);
  p->gravityModifier = 0.6f;
  return p;
}

MaterialPtr Palette::operator()(Color c, bool unlit) {
  // The first request for a colour inserts an empty slot, and the reference lets the code below
  // fill it. Lit and unlit versions are separate entries.
  auto& m = kept[{c.r, c.g, c.b, c.a, unlit}];
  if (!m) {
    m = std::make_shared<Material>();
    m->color = c;
    m->unlit = unlit;
  }
  return m;
}

GameObject* Shape(PrimitiveType type, const std::string& name, GameObject* parent, Vector3 centre, Vector3 scale,
                  const MaterialPtr& m) {
  GameObject* g = CreatePrimitive(type, name, parent);
  g->transform().localPosition = centre;
  g->transform().localScale = scale;
  // Shared, so changing this material later recolours the other shapes that use it.
  g->GetComponent<MeshRenderer>()->sharedMaterial = m;
  return g;
}

GameObject* Box(const std::string& name, GameObject* parent, Vector3 centre, Vector3 size, const MaterialPtr& m) {
  return Shape(PrimitiveType::Cube, name, parent, centre, size, m);
}

}  // namespace arena
