#pragma once
// What makes a scene object visible in the world, as plain state the games
// set: sprites, simple meshes (a shape kind and a material) and text meshes.
// A front end draws them flat through the main camera (see WorldDraw.h).
// Every renderer reports `bounds()`, its axis-aligned box in world space,
// taken from its local shape and the transform.
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Material.h"
#include "engine/media/Mesh.h"
#include "engine/media/Texture2D.h"
#include "engine/Bounds.h"
#include "engine/ui/Graphic.h"

namespace engine {

// The base of the drawable components. Renderers register with the engine
// while active and enabled, so collecting what to draw never walks the scene.
class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& o);  // a copy shares the material until it asks for its own
  ~Renderer() override;

  int sortingOrder = 0;  // higher draws later (on top)
  // The material shared with other renderers. A change through it shows on
  // every renderer that shares it.
  MaterialPtr sharedMaterial;
  // This renderer's own material: the shared one is copied on first use (a
  // fresh white one when there is none), so changes recolour only this object.
  Material* material();
  // Makes `m` this renderer's own material.
  void SetMaterial(MaterialPtr m);

  // The shape's box in world space; empty (zero extents at the position) when
  // there is nothing to draw.
  Bounds bounds() const;
  // The local box: centre and half-size before the transform. False when there
  // is nothing to draw.
  virtual bool LocalBox(Vector3& center, Vector3& extents) const = 0;

  // Renderers that became visible earlier have lower numbers; ties in the
  // draw order break by it, so the order is stable from frame to frame.
  uint64_t enableSerial() const { return enableSerial_; }

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend struct RendererRegistry;
  bool ownsMaterial_ = false;
  int32_t registryIndex_ = -1;
  uint64_t enableSerial_ = 0;
};

// The renderers that are active and enabled in the live engine, in no
// particular order.
struct RendererRegistry {
  static const std::vector<Renderer*>& Live();

 private:
  friend class Renderer;
  static void Add(Renderer* r);
  static void Remove(Renderer* r);
};

// A sprite in the object's XY plane, sized by its pixels per unit and placed
// by its pivot. With no sprite it draws a flat 1 x 1 square of `color`, which
// is what the games' flat shapes use.
class SpriteRenderer : public Renderer {
 public:
  SpritePtr sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;

  // The drawn size in local units (before the transform's scale).
  Vector2 size() const;
  bool LocalBox(Vector3& center, Vector3& extents) const override;
};

// The simple shapes a mesh filter can hold, with the usual sizes: a unit cube,
// a sphere of diameter 1, a cylinder and a capsule 2 high and 1 wide, a unit
// quad in the XY plane and a 10 x 10 plane in XZ.
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class MeshFilter : public Component {
 public:
  PrimitiveType mesh = PrimitiveType::Cube;
  // A shape of the game's own (a ring slice, say); when set it is drawn
  // instead of the primitive.
  MeshPtr sharedMesh;

  // What is drawn: the game's own mesh, else the primitive's shared one.
  MeshPtr drawnMesh() const { return sharedMesh ? sharedMesh : Mesh::Primitive(mesh); }
};

// Draws the mesh filter's shape on the same object, flat in the material's
// colour (and main texture). Without a mesh filter it draws nothing.
class MeshRenderer : public Renderer {
 public:
  // The shape drawn, or false when there is no mesh filter.
  bool Shape(PrimitiveType& out) const;
  // The mesh drawn, or null when there is no mesh filter.
  const Mesh* DrawnMesh() const;
  bool LocalBox(Vector3& center, Vector3& extents) const override;
};

// Local centre and half-size of a primitive.
void PrimitiveBox(PrimitiveType t, Vector3& center, Vector3& extents);

// A new object with a mesh filter of the given shape and a mesh renderer.
GameObject* CreatePrimitive(PrimitiveType t, std::string name = {}, GameObject* parent = nullptr);

enum class TextAlignment { Left, Center, Right };

// Text placed in the world, facing the camera. A line is `characterSize` x
// font size / 10 world units high (font size 0 reads as 13); `anchor` says
// which point of the text block sits at the object's position.
class TextMesh : public Renderer {
 public:
  std::string text;
  Color color = Color::white();
  float characterSize = 1;
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  float lineSpacing = 1;

  // World height of one line, before the transform's scale.
  float lineHeight() const;
  bool LocalBox(Vector3& center, Vector3& extents) const override;
  // Lines and the longest line in characters (UTF-8 aware), for the box.
  void Measure(int& lines, int& longest) const;
};

}  // namespace engine
