#pragma once
// Screen measures the jump game's cube and platforms share: the screen size
// of a box and the horizontal band of the screen they move in.
#include "engine/Bounds.h"
#include "engine/media/Camera.h"

namespace arena::jump {

// The screen points of the box's centre + extents and centre - extents, subtracted.
inline engine::Vector3 ScreenSizeOf(const engine::Camera& cam, const engine::Bounds& b) {
  return cam.WorldToScreenPoint(b.center + b.extents) - cam.WorldToScreenPoint(b.center - b.extents);
}

// The band between `minX` and `maxX` (screen pixels) on a screen `width`
// pixels wide: the whole width, or `maxWidthInches` centred when the screen is
// wider than that at `dpi` dots per inch, so the play area keeps its size on
// a tablet or a desktop monitor. A dpi of 0 or less counts as an unknown one:
// the whole width.
inline void ScreenBand(float width, float dpi, float maxWidthInches, float& minX, float& maxX) {
  minX = 0;
  maxX = width;
  if (dpi > 0 && width / dpi > maxWidthInches) {
    minX = width / 2 - maxWidthInches * dpi / 2;
    maxX = width / 2 + maxWidthInches * dpi / 2;
  }
}

}  // namespace arena::jump
