#pragma once
// Where the logical screen lands in a window of the given pixel size.
#include "engine/Math.h"
#include "engine/media/Rect.h"

namespace arena {

struct Letterbox {
  float scale = 1;
  float offsetX = 0, offsetY = 0;  // window pixels of the logical screen's upper-left corner
  float logicalW = 720, logicalH = 1280;

  static Letterbox Fit(int windowW, int windowH, float logicalW, float logicalH);
  // Logical units (origin lower-left, y up) to window pixels (origin upper-left, y down), and back.
  engine::Vector2 ToWindow(engine::Vector2 logical) const;
  engine::Vector2 ToLogical(engine::Vector2 window) const;
  // A logical rectangle as a window-pixel rectangle (x, y of its upper-left corner).
  engine::Rect ToWindow(const engine::Rect& logical) const;
};

}  // namespace arena
