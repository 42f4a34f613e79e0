#pragma once
// What a front end draws of the world, seen through the main camera: one
// command per active, enabled renderer in view, back to front (lower
// sortingOrder first, then farther from the camera first, then the order the
// renderers appeared). Rectangles are in logical screen units (origin
// lower-left, y up), the same space as the UI canvas, so a front end maps both
// through one letterbox.
//
// A flat front end draws shapes as they project: a sprite as its (possibly turned) quad, a mesh as the
// screen rectangle of its projected box (an ellipse for round shapes) in the
// material colour, a text mesh as a line block anchored in that rectangle.
// Parts of a shape behind the camera's near plane are clipped away before the
// rectangle is taken; a shape wholly behind it, or beyond the far plane, or
// off screen, or on a layer the camera does not see, gives no command.
#include <string_view>
#include <vector>

#include "engine/media/Camera.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderers.h"

namespace engine {

struct WorldDrawCommand {
  enum class Kind { Sprite, Rectangle, Ellipse, Text, Particles } kind = Kind::Rectangle;
  Rect rect;      // screen rectangle around everything drawn
  Color color;    // sprite tint, material colour or text colour
  // Sprite and text: the quad's corners on screen, from the local lower-left
  // corner counter-clockwise. Set only when the whole quad is in front of the
  // near plane; otherwise the command fills `rect`.
  bool hasQuad = false;
  Vector2 quad[4];
  // Sprite: null draws a flat quad of `color`. The flips mirror the image.
  SpritePtr sprite;
  bool flipX = false, flipY = false;
  // Rectangle and Ellipse: the material's main texture, stretched over `rect`.
  TexturePtr texture;
  // Meshes: what a 3D front end draws instead of the flat shape, placed by
  // the object's world pose. Null for every other kind of renderer.
  const Mesh* mesh = nullptr;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale{1, 1, 1};
  // Text: the text mesh's own string, valid until the scene next changes it.
  std::string_view text;
  float fontSize = 0;  // screen units of one line
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  float lineSpacing = 1;

  // Particles: the system whose live particles to draw (rect: their box on screen).
  const ParticleSystem* particles = nullptr;

  int sortingOrder = 0;
  float distance = 0;  // depth along the view (orthographic) or distance from the camera (perspective)
  // Depth along the view (screen z) of the shape's centre and, with a quad,
  // of each corner, so a 3D front end can test flat shapes and text against
  // the meshes' depth and let nearer geometry hide them.
  float depth = 0;
  float quadDepth[4] = {0, 0, 0, 0};
  uint64_t serial = 0;
  const Renderer* renderer = nullptr;
  const GameObject* object = nullptr;
};

// Fills `out` (cleared first) for the main camera; empty with no camera.
// Allocation-free once `out` has grown to the scene's size.
void CollectWorldDraw(std::vector<WorldDrawCommand>& out);
void CollectWorldDraw(const Camera& camera, std::vector<WorldDrawCommand>& out);

// The screen rectangle of one renderer through the camera; false when the
// renderer gives no command (hidden, culled or off screen).
bool ProjectRenderer(const Camera& camera, const Renderer& renderer, WorldDrawCommand& out);

}  // namespace engine
