#pragma once
// The second UI kit's widgets, as the cricket result panel and the run zones
// use them: a label whose text and colour a script sets, and a sprite tinted
// by its colour. They are the toolkit's Text and Image underneath, so the
// toolkit lays them out and draws them. (The kit's world-space text meshes
// are engine::TextMesh, media/Renderers.h.)
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

class UILabel : public Text {
 public:
  UILabel() { alignment = TextAnchor::MiddleCenter; }
  void SetText(std::string_view t) {
    if (text != t) text.assign(t);
  }
};

class UISprite : public Image {
 public:
  // The sprite's name in its atlas; what a script switches between.
  std::string spriteName;
  void SetTint(Color c) { color = c; }
};

}  // namespace engine
