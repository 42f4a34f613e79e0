/*
 * Turns a world text mesh into an ordinary UI text command, so world text can go through the same
 * layout code as UI text.
 */
#include "app/render/FrameRenderer.h"

#include <algorithm>
#include <cmath>

namespace arena::render {

bool WorldTextAsUi(const engine::WorldDrawCommand& cmd, engine::DrawCommand& t) {
  if (cmd.text.empty() || cmd.fontSize <= 0) return false;
  int col = static_cast<int>(cmd.anchor) % 3, row = static_cast<int>(cmd.anchor) / 3;
  engine::Rect r = cmd.rect;
  // Doubles the width while the anchored edge or middle stays put: a block at x 100, 40 wide,
  // comes to span 100 to 180, 80 to 160 or 60 to 140 for columns 0, 1 and 2.
  float extra = r.width;
  if (col == 0) r.width += extra;
  if (col == 1) { r.x -= extra / 2; r.width += extra; }
  if (col == 2) { r.x -= extra; r.width += extra; }
  t.kind = engine::DrawCommand::Kind::Text;
  t.rect = r;
  t.turned = false;
  t.clipped = false;
  t.color = cmd.color;
  t.text.assign(cmd.text.data(), cmd.text.size());
  // a line of the sans font is about 1.17 of its size
  t.fontSize = std::max(1, static_cast<int>(std::lround(cmd.fontSize / 1.17f)));
  t.bold = cmd.fontStyle == engine::FontStyle::Bold || cmd.fontStyle == engine::FontStyle::BoldAndItalic;
  t.italic = cmd.fontStyle == engine::FontStyle::Italic || cmd.fontStyle == engine::FontStyle::BoldAndItalic;
  t.richText = true;
  t.bestFit = false;
  t.alignment = static_cast<engine::TextAnchor>(row * 3 + col);
  return true;
}

}  // namespace arena::render
