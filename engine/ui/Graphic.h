#pragma once
// Drawable UI elements: the Graphic base (colour, raycast target), Text,
// Image and RawImage. All are state; a front end draws them from CollectUIDraw.
#include <string>

#include "engine/Engine.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  RectTransform* rectTransform() const { return EnsureRect(gameObject()); }
  void CrossFadeAlpha(float alpha, float, bool) { color.a = alpha; }
  void Awake() override { EnsureRect(gameObject()); }
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  // Content verbatim, rich-text colour marks included (see RichText).
  std::string text;
  std::string font = "DejaVuSans";
  int fontSize = 32;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  float lineSpacing = 1;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10, resizeTextMaxSize = 40;

  bool bold() const { return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic; }
  void SetBold(bool b) { fontStyle = b ? FontStyle::Bold : FontStyle::Normal; }
  // The text without marks, as a reader sees it.
  std::string plainText() const;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;  // [0, 1], used when type is Filled
  bool preserveAspect = false;
  // Rounds the corners by this many canvas units; half the shorter side or
  // more draws a circle (or a pill). The front end draws it anti-aliased.
  float cornerRadius = 0;

  void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
};

class RawImage : public Graphic {
 public:
  TexturePtr texture;
  Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
