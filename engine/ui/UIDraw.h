#pragma once
// What a front end draws, hit-tests and dumps, walked from the live scenes.
//
// Root canvases are visited in sortingOrder, each subtree in hierarchy order;
// a later command is drawn on top of an earlier one. Rectangles are in canvas
// units (origin lower-left, y up); colours have the canvas groups' alpha
// applied. Objects under a RectMask2D are clipped to it (clipRect).
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

struct DrawCommand {
  enum class Kind { Image, RawImage, Text } kind = Kind::Image;
  Rect rect;
  Color color;
  // The rectangle as the RectTransform chain turns and scales it: corners
  // from `rect`'s lower-left, counter-clockwise. `turned` is false when the
  // quad is `rect` itself.
  bool turned = false;
  Vector2 quad[4];
  bool clipped = false;
  Rect clipRect;
  // Image: a null sprite is a flat rectangle of `color`.
  SpritePtr sprite;
  Image::Type imageType = Image::Type::Simple;
  Image::FillMethod fillMethod = Image::FillMethod::Radial360;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;
  float cornerRadius = 0;
  // RawImage
  TexturePtr texture;
  Rect uvRect{0, 0, 1, 1};
  // Text (content verbatim; RichText::Parse gives the coloured runs)
  std::string text;
  std::string font;
  int fontSize = 0;
  bool bold = false, italic = false, richText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Best fit: the largest size in [bestFitMin, bestFitMax] whose lines fit the rectangle.
  bool bestFit = false;
  int bestFitMin = 0, bestFitMax = 0;
  const GameObject* object = nullptr;
  int sortingOrder = 0;
};

// A front end keeps one buffer and passes it every frame: commands are written
// over the last frame's, so a steady screen allocates nothing. The returning
// form builds a fresh list (and its text strings) each call.
std::vector<DrawCommand> CollectUIDraw();
void CollectUIDraw(std::vector<DrawCommand>& out);

// Where a UI object is drawn: its laid-out rectangle and that rectangle as the
// RectTransform chain above it turns and scales it (the quad its DrawCommand
// carries). Touches, scripted taps and sliders go through it, so a turned or
// scaled element is hit where it is seen.
struct UIPlacement {
  Rect rect;
  bool turned = false;
  Vector2 quad[4];  // from `rect`'s lower-left, counter-clockwise

  Vector2 center() const;
  // Whether the drawn quad holds a canvas point (edges included, as Rect).
  bool Contains(Vector2 p) const;
  // A canvas point in the unturned rectangle's frame, so `rect` can read it
  // (a slider's value). False when the chain flattens the rectangle to nothing.
  bool ToRect(Vector2 p, Vector2& out) const;
};
// False when the object is not drawn under an enabled canvas.
bool UIPlacementOf(const GameObject* go, UIPlacement& out);

// Raycast targets under a point, topmost first: enabled Graphics with
// raycastTarget, under an enabled canvas, not under a group that lets touches
// through, inside their clip and their drawn (turned, scaled) quad.
std::vector<GameObject*> UIRaycastAll(Vector2 screenPoint);
GameObject* UIRaycast(Vector2 screenPoint);

// "Canvas/Panel/Button": names from the root down.
std::string PathOf(const GameObject* go);

// One line per active object under an enabled canvas, indented by depth:
//   Canvas
//     Panel
//       OkButton [Button] "OK"
// Texts show without marks; buttons and fields show their state.
std::string DumpUITree();

}  // namespace engine
