#pragma once
// Every text the window draws is laid out here, for both renderers: rich-text
// spans split into runs by face (each code point in a face that has it),
// script and direction (FriBidi's levels of each paragraph), each run shaped
// by HarfBuzz (joined Arabic letters, CJK glyphs, kerning, marks), lines
// broken at spaces and between CJK characters, and each line put in visual
// order. What is measured is what is drawn: the same glyphs and advances.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/render/Fonts.h"
#include "engine/Math.h"
#include "engine/ui/RichText.h"

namespace arena::render {

struct TextRequest {
  std::string_view text;
  std::string_view font;  // the Text's font name (picks the primary face)
  int px = 16;            // the size in window pixels
  bool bold = false, italic = false, rich = true;
  engine::Color color = engine::Color::white();
  float maxWidth = 0;  // pixels a line may take; 0: lines break only at '\n'
  float scale = 1;     // window pixels per canvas unit, for <size=N> marks
};

struct PlacedGlyph {
  uint64_t key;  // GlyphKey: face, size, style and glyph id
  float x, y;    // the pen on the baseline, pixels from the block's upper-left
  engine::Color color;
  uint32_t source;  // the code point it starts at, counted through the text's spans (marks left out)
};

struct TextLine {
  size_t first = 0, last = 0;  // its glyphs
  float width = 0;             // advances, trailing spaces left out
  float top = 0;               // pixels from the block's top
  float left = 0;              // where it starts, once aligned
  bool rtl = false;            // its paragraph runs right to left
};

struct ShapedText {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  int lineHeight = 0;
  float width = 0;  // the widest line
  float height() const { return float(lineHeight) * float(lines.size()); }
};

class TextShaper {
 public:
  explicit TextShaper(Fonts& fonts);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // Lines from x = 0 (left-aligned), top to bottom. `out` keeps its capacity.
  void Shape(const TextRequest& request, ShapedText& out);
  // Shape, at the largest size in [minPx, maxPx] whose lines fit `boxH`
  // without a word wider than the line (best fit); the size chosen.
  int ShapeToFit(TextRequest request, float boxH, int minPx, int maxPx, ShapedText& out);
  // Shape (or, with `fitPx`, ShapeToFit within [fitPx[0], fitPx[1]] and
  // `boxH`) remembered per text, face, size and width: the same request
  // again is not shaped again. The result stays valid until the next call.
  const ShapedText& Cached(const TextRequest& request, const int* fitPx = nullptr, float boxH = 0);
  size_t cacheMisses() const { return misses_; }

  // Moves the lines into a box of `boxW` x `boxH` pixels by TextAnchor
  // (upper, middle, lower rows of left, centre, right). A right-to-left
  // paragraph's left alignment is its start: it goes to the right edge.
  static void Align(ShapedText& text, int alignment, float boxW, float boxH);

  Fonts& fonts() { return fonts_; }

 private:
  struct Char {
    uint32_t cp;
    uint32_t index;  // in the whole text
    uint16_t span;
    Face face;
    int script;  // hb_script_t
  };
  struct Glyph {
    uint64_t key;
    uint32_t cluster;  // the paragraph's character it starts at
    float advance, dx, dy;
    uint16_t span;
  };
  struct Run {
    size_t start, end;            // characters
    size_t firstGlyph, endGlyph;  // in visual order within the run
    int level;
  };
  void Paragraph(const TextRequest& r, ShapedText& out);
  void ShapeRun(Run& run);
  void EmitLine(size_t a, size_t b, bool rtl, ShapedText& out);

  Fonts& fonts_;
  hb_buffer_t* buffer_ = nullptr;
  std::vector<engine::RichText::Span> spans_;
  std::vector<Char> chars_;
  std::vector<uint32_t> cps_;
  std::vector<uint32_t> types_;   // FriBidiCharType
  std::vector<uint32_t> brackets_;  // FriBidiBracketType
  std::vector<signed char> levels_;
  std::vector<Run> runs_;
  std::vector<Glyph> glyphs_;
  std::vector<float> advances_;  // per character
  std::vector<size_t> order_;    // runs of a line in visual order
  struct SpanStyle {
    engine::Color color;
    int px;
    bool italic;
    Face primary;
  };
  std::vector<SpanStyle> styles_;
  float baseline_ = 0;  // below a line's top
  std::unordered_map<std::string, ShapedText> cache_;
  std::string key_;
  size_t misses_ = 0;
};

}  // namespace arena::render
