/*
 * Turns UTF-8 text into positioned glyphs grouped in lines. Shape settles the style of each span
 * and the common line height first, then collects code points and hands each stretch between
 * newlines to Paragraph, which calls ShapeRun for its runs and EmitLine for its lines. These steps
 * pass data through member vectors refilled on each call, so one object can't serve two calls at
 * once. ShapeToFit repeats Shape at trial sizes, Cached keeps the results of both, and Align
 * shifts a finished result without touching the shaper.
 */
#include "app/render/TextShaper.h"

#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace arena::render {

namespace {

// Decodes one UTF-8 code point; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  // Needs i < s.size(). At least one byte is consumed whatever it holds, so a caller's loop always
  // ends.
  auto b = static_cast<unsigned char>(s[i++]);
  if (b < 0x80) return b;
  int extra = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) return 0xFFFD;
  // Keeps the payload bits of the lead byte. E3 81 82: extra is 2, the mask 0x0F leaves 3, and two
  // rounds of six bits give 0xC1, then 0x3042.
  uint32_t cp = b & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The byte that breaks the sequence is not consumed, so it starts the next code point: C3 41
    // reads as U+FFFD and then 'A'.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  }
  return cp;
}

bool Neutral(hb_script_t s) { return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN; }

// Ideographs, kana and CJK punctuation: a line may break before or after each.
bool BreaksAround(uint32_t cp) {
  // Hangul syllables (from 0xAC00) fall between these ranges, so Korean text breaks at its spaces.
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
         (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Han characters share code points across regions, so the language tells HarfBuzz which regional
// forms to prefer where the font has them.
hb_language_t LanguageOf(Face f) {
  static const hb_language_t ar = hb_language_from_string("ar", -1), ja = hb_language_from_string("ja", -1),
                             ko = hb_language_from_string("ko", -1), sc = hb_language_from_string("zh-Hans", -1),
                             tc = hb_language_from_string("zh-Hant", -1);
  switch (f) {
    case Face::Arabic: case Face::ArabicBold: return ar;
    case Face::CjkJp: case Face::CjkJpBold: return ja;
    case Face::CjkKr: case Face::CjkKrBold: return ko;
    case Face::CjkSc: case Face::CjkScBold: return sc;
    case Face::CjkTc: case Face::CjkTcBold: return tc;
    default: return HB_LANGUAGE_INVALID;  // the process's own
  }
}

}  // namespace

// One HarfBuzz buffer serves all runs; ShapeRun clears it before each use.
TextShaper::TextShaper(Fonts& fonts) : fonts_(fonts), buffer_(hb_buffer_create()) {}
TextShaper::~TextShaper() { hb_buffer_destroy(buffer_); }

void TextShaper::Shape(const TextRequest& r, ShapedText& out) {
  out.glyphs.clear();
  out.lines.clear();
  out.width = 0;
  out.lineHeight = 0;
  spans_.clear();
  // Without rich text the whole string is one span with no colour, style or size of its own, so
  // the rest of the code has a single path.
  if (r.rich) spans_ = engine::RichText::Parse(r.text);
  else spans_.push_back({std::string(r.text), std::nullopt, false, false, 0});
  styles_.clear();
  const int basePx = std::clamp(r.px, Fonts::kMinPx, Fonts::kMaxPx);
  const float scale = r.scale > 0 ? r.scale : 1;
  for (const auto& span : spans_) {
    SpanStyle st;
    st.color = span.color ? *span.color : r.color;
    st.color.a *= r.color.a;
    // A span's own size is in canvas units: 20 at scale 1.5 gives 30 pixels before the clamp. It
    // doesn't depend on r.px.
    st.px = span.size > 0 ? std::clamp(static_cast<int>(std::lround(float(span.size) * scale)), Fonts::kMinPx,
                                       Fonts::kMaxPx)
                          : basePx;
    st.italic = r.italic || span.italic;
    st.primary = Fonts::Named(r.font, r.bold || span.bold);
    if (!fonts_.Available(st.primary)) st.primary = (r.bold || span.bold) ? Face::Bold : Face::Regular;
    // The tallest span sets the height of all lines. This must be final before the first Paragraph
    // call, since EmitLine multiplies it by the line number.
    if (SizedFace* f = fonts_.Get(st.primary, st.px)) out.lineHeight = std::max(out.lineHeight, f->lineSkip);
    styles_.push_back(st);
  }
  // the baseline in a line: the primary face's cell centred in the line
  Face basePrimary = Fonts::Named(r.font, r.bold);
  if (!fonts_.Available(basePrimary)) basePrimary = r.bold ? Face::Bold : Face::Regular;
  SizedFace* base = fonts_.Get(basePrimary, basePx);
  if (base) out.lineHeight = std::max(out.lineHeight, base->lineSkip);
  // With a line height of 30, a cell of 25 and an ascent of 20, the baseline is floor(2.5) + 20 =
  // 22. The floor keeps the centring offset a whole pixel.
  baseline_ = base ? std::floor(float(out.lineHeight - base->height()) / 2) + float(base->ascent) : 0;

  chars_.clear();
  uint32_t index = 0;
  for (size_t s = 0; s < spans_.size(); ++s) {
    std::string_view text = spans_[s].text;
    for (size_t i = 0; i < text.size();) {
      uint32_t cp = NextCodepoint(text, i);
      // Counted before newlines and carriage returns are dropped, so source indices still match
      // the text: in "a\r\nb" the b has index 3.
      ++index;
      if (cp == '\n') {
        // chars_ is emptied at newlines and not at span ends, so a paragraph can run through
        // several spans.
        Paragraph(r, out);
        chars_.clear();
        continue;
      }
      if (cp == '\r') continue;
      chars_.push_back({cp, index - 1, static_cast<uint16_t>(s), Face::Regular, HB_SCRIPT_COMMON});
    }
  }
  // Also runs when nothing is left, so empty text, or text ending in a newline, still gets a last
  // blank line.
  Paragraph(r, out);
  for (const TextLine& l : out.lines) out.width = std::max(out.width, l.width);
}

void TextShaper::Paragraph(const TextRequest& r, ShapedText& out) {
  const size_t n = chars_.size();
  // A contiguous copy, as FriBidi and HarfBuzz take plain arrays. Its indices match chars_,
  // levels_ and advances_, and serve as glyph clusters.
  cps_.resize(n);
  for (size_t i = 0; i < n; ++i) cps_[i] = chars_[i].cp;
  // directions: FriBidi's embedding levels, the base direction from the first strong letter
  types_.resize(n);
  brackets_.resize(n);
  levels_.assign(n, 0);
  FriBidiParType dir = FRIBIDI_PAR_ON;
  if (n > 0) {
    const auto len = static_cast<FriBidiStrIndex>(n);
    fribidi_get_bidi_types(cps_.data(), len, types_.data());
    fribidi_get_bracket_types(cps_.data(), len, types_.data(), brackets_.data());
    // Zero means failure; the paragraph is then laid out left to right at level 0.
    if (fribidi_get_par_embedding_levels_ex(types_.data(), brackets_.data(), len, &dir, levels_.data()) == 0) {
      levels_.assign(n, 0);
      dir = FRIBIDI_PAR_LTR;
    }
  }
  const bool rtl = FRIBIDI_IS_RTL(dir);
  // scripts: spaces, digits and marks take the script around them
  hb_unicode_funcs_t* uf = hb_unicode_funcs_get_default();
  int last = HB_SCRIPT_COMMON;
  for (size_t i = 0; i < n; ++i) {
    hb_script_t s = hb_unicode_script(uf, cps_[i]);
    chars_[i].script = Neutral(s) ? last : s;
    if (!Neutral(s)) last = s;
  }
  // The forward pass leaves only leading neutrals without a script. Going backwards, they take the
  // first real one: the bracket in "(" plus Arabic becomes Arabic.
  for (size_t i = n; i-- > 0;) {
    if (!Neutral(static_cast<hb_script_t>(chars_[i].script))) last = chars_[i].script;
    else chars_[i].script = last;
  }
  // faces: each code point in one that has it; neutral ones stay in the face before them
  for (size_t i = 0; i < n; ++i) {
    Face primary = styles_[chars_[i].span].primary;
    const bool neutral = Neutral(hb_unicode_script(uf, cps_[i]));
    // Keeps a space or digit from splitting a run, but only within the same span, as another span
    // may have another primary face.
    if (neutral && i > 0 && chars_[i - 1].span == chars_[i].span && fonts_.Has(chars_[i - 1].face, cps_[i]))
      chars_[i].face = chars_[i - 1].face;
    else
      chars_[i].face = fonts_.FaceFor(cps_[i], primary);
  }
  // runs of one span, face, script and level, each shaped whole
  runs_.clear();
  glyphs_.clear();
  for (size_t i = 0; i < n;) {
    size_t j = i + 1;
    while (j < n && chars_[j].span == chars_[i].span && chars_[j].face == chars_[i].face &&
           chars_[j].script == chars_[i].script && levels_[j] == levels_[i])
      ++j;
    Run run{i, j, 0, 0, levels_[i]};
    ShapeRun(run);
    runs_.push_back(run);
    i = j;
  }
  advances_.assign(n, 0.f);
  // A ligature's advance lands on the character its cluster starts at; the others it covers stay
  // 0.
  for (const Glyph& g : glyphs_)
    if (g.cluster < n) advances_[g.cluster] += g.advance;

  // lines: greedy, in logical order, at spaces and around CJK characters
  if (n == 0) {
    // A blank line has no glyphs but still adds to the height.
    EmitLine(0, 0, rtl, out);
    return;
  }
  const float maxW = r.maxWidth;
  size_t lineStart = 0;
  float lineW = 0;
  for (size_t i = 0; i < n;) {
    size_t j = i;
    float seg = 0, trailing = 0;
    for (;; ++j) {
      seg += advances_[j];
      // Only the spaces at the segment's end count; any other character resets the sum.
      trailing = cps_[j] == ' ' ? trailing + advances_[j] : 0;
      if (j + 1 >= n) break;
      if (cps_[j] == ' ' && cps_[j + 1] != ' ') break;
      if (BreaksAround(cps_[j]) || BreaksAround(cps_[j + 1])) break;
    }
    // Trailing spaces may hang over the edge. At 10 pixels a character, "ab cd " fits in 50: 30 +
    // 30 - 10. The lineW > 0 test lets an overlong segment have its own line instead of leaving an
    // empty one before it.
    if (maxW > 0 && lineW > 0 && lineW + seg - trailing > maxW) {
      EmitLine(lineStart, i, rtl, out);
      lineStart = i;
      lineW = 0;
    }
    lineW += seg;
    i = j + 1;
  }
  EmitLine(lineStart, n, rtl, out);
}

void TextShaper::ShapeRun(Run& run) {
  // Set before the early return, so a run whose face can't be had owns an empty glyph range and
  // takes no width.
  run.firstGlyph = run.endGlyph = glyphs_.size();
  const Char& c = chars_[run.start];
  const SpanStyle& st = styles_[c.span];
  SizedFace* f = fonts_.Get(c.face, st.px);
  if (!f) return;
  hb_buffer_clear_contents(buffer_);
  // The whole paragraph is passed with the run's offset and length, so letters can join with
  // context across the run's edges and clusters count from the paragraph's start.
  hb_buffer_add_utf32(buffer_, cps_.data(), static_cast<int>(cps_.size()), static_cast<unsigned>(run.start),
                      static_cast<int>(run.end - run.start));
  hb_buffer_set_direction(buffer_, (run.level & 1) ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer_, static_cast<hb_script_t>(c.script));
  if (hb_language_t lang = LanguageOf(c.face); lang != HB_LANGUAGE_INVALID) hb_buffer_set_language(buffer_, lang);
  // Fills in only what is still unset, here the language when the face names none.
  hb_buffer_guess_segment_properties(buffer_);
  hb_shape(f->hb, buffer_, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer_, nullptr);
  // Positions come in 64ths of a pixel: 640 becomes 10.
  for (unsigned k = 0; k < count; ++k)
    glyphs_.push_back({GlyphKey::Make(c.face, st.px, st.italic, info[k].codepoint), info[k].cluster,
                       float(pos[k].x_advance) / 64.f, float(pos[k].x_offset) / 64.f, float(pos[k].y_offset) / 64.f,
                       c.span});
  run.endGlyph = glyphs_.size();
}

void TextShaper::EmitLine(size_t a, size_t b, bool rtl, ShapedText& out) {
  while (b > a && cps_[b - 1] == ' ') --b;  // trailing spaces take no room
  TextLine line;
  line.first = out.glyphs.size();
  line.rtl = rtl;
  line.top = float(out.lineHeight) * float(out.lines.size());
  // the line's runs, then put in visual order: from the highest level down to
  // the lowest odd one, every stretch of runs at that level or above reversed
  order_.clear();
  // With no odd level minOdd stays 127 and nothing is reversed. Runs A B C D at levels 0 1 2 1
  // become A D C B.
  int maxLevel = 0, minOdd = 127;
  for (size_t k = 0; k < runs_.size(); ++k)
    if (runs_[k].start < b && runs_[k].end > a) {
      order_.push_back(k);
      maxLevel = std::max(maxLevel, runs_[k].level);
      if (runs_[k].level & 1) minOdd = std::min(minOdd, runs_[k].level);
    }
  for (int lev = maxLevel; lev >= minOdd && lev > 0; --lev)
    for (size_t i = 0; i < order_.size();) {
      if (runs_[order_[i]].level < lev) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order_.size() && runs_[order_[j]].level >= lev) ++j;
      std::reverse(order_.begin() + static_cast<ptrdiff_t>(i), order_.begin() + static_cast<ptrdiff_t>(j));
      i = j;
    }
  float pen = 0;
  for (size_t k : order_) {
    const Run& run = runs_[k];
    for (size_t g = run.firstGlyph; g < run.endGlyph; ++g) {
      const Glyph& gl = glyphs_[g];
      // A run may cross a line break; each line takes just the glyphs whose clusters lie in its
      // range. HarfBuzz already gives a run's glyphs in visual order.
      if (gl.cluster < a || gl.cluster >= b) continue;
      // HarfBuzz's y offsets grow upwards and the block's y downwards, hence the minus.
      out.glyphs.push_back(
          {gl.key, pen + gl.dx, line.top + baseline_ - gl.dy, styles_[gl.span].color, chars_[gl.cluster].index});
      pen += gl.advance;
    }
  }
  line.width = pen;
  line.last = out.glyphs.size();
  out.lines.push_back(line);
}

int TextShaper::ShapeToFit(TextRequest r, float boxH, int minPx, int maxPx, ShapedText& out) {
  minPx = std::clamp(minPx, Fonts::kMinPx, Fonts::kMaxPx);
  // A maximum below the minimum is raised to it, so the search range is never empty.
  maxPx = std::clamp(maxPx, minPx, Fonts::kMaxPx);
  auto fits = [&](int px) {
    r.px = px;
    Shape(r, out);
    if (out.height() > boxH) return false;
    return !(r.maxWidth > 0 && out.width > r.maxWidth);
  };
  int lo = minPx, hi = maxPx;
  while (lo < hi) {  // the largest size that fits; the smallest when none does
    // Rounded up so that lo = mid always advances: with 10 and 11, rounding down would try 10
    // forever.
    int mid = (lo + hi + 1) / 2;
    if (fits(mid)) lo = mid;
    else hi = mid - 1;
  }
  r.px = lo;
  // The last trial may have been a size that failed, so out is shaped again at the chosen one.
  Shape(r, out);
  return lo;
}

const ShapedText& TextShaper::Cached(const TextRequest& r, const int* fitPx, float boxH) {
  struct Head {
    int px, fitMin, fitMax;
    float maxWidth, scale, boxH, r, g, b, a;
    bool bold, italic, rich;
  } head;
  std::memset(&head, 0, sizeof head);  // the padding too: the bytes are the key
  head.px = r.px;
  head.fitMin = fitPx ? fitPx[0] : 0;
  head.fitMax = fitPx ? fitPx[1] : 0;
  head.maxWidth = r.maxWidth;
  head.scale = r.scale;
  // Left out of the key when not fitting, so an unused box height doesn't split entries.
  head.boxH = fitPx ? boxH : 0;
  head.r = r.color.r;
  head.g = r.color.g;
  head.b = r.color.b;
  head.a = r.color.a;
  head.bold = r.bold;
  head.italic = r.italic;
  head.rich = r.rich;
  key_.assign(reinterpret_cast<const char*>(&head), sizeof head);
  // The zero byte marks where the font name ends, so "ab" with "c" and "a" with "bc" get different
  // keys.
  key_.append(r.font).push_back('\0');
  key_.append(r.text);
  auto it = cache_.find(key_);
  if (it != cache_.end()) return it->second;
  ++misses_;
  if (cache_.size() >= 2048) cache_.clear();  // bounded: a long session starts it again
  // Inserted after any clearing, so the new entry survives. Growth of the map doesn't move its
  // entries; only the clearing ends earlier references.
  ShapedText& out = cache_[key_];
  if (fitPx) ShapeToFit(r, boxH, fitPx[0], fitPx[1], out);
  else Shape(r, out);
  return out;
}

// Expects lines fresh from Shape: the shifts add to the current positions, so a second call would
// move the glyphs again.
void TextShaper::Align(ShapedText& t, int alignment, float boxW, float boxH) {
  // Alignment 5 is row 1, column 2: middle right.
  const int col = alignment % 3, row = alignment / 3;
  float y = 0;
  if (row == 1) y = (boxH - t.height()) / 2;
  if (row == 2) y = boxH - t.height();
  // Shifts are whole pixels, and negative when the text is larger than the box: a height of 140 in
  // 100 starts at -20.
  y = std::round(y);
  for (TextLine& line : t.lines) {
    int c = col == 0 && line.rtl ? 2 : col;
    float x = 0;
    if (c == 1) x = (boxW - line.width) / 2;
    if (c == 2) x = boxW - line.width;
    x = std::round(x);
    line.left = x;
    line.top += y;
    for (size_t g = line.first; g < line.last; ++g) {
      t.glyphs[g].x += x;
      t.glyphs[g].y += y;
    }
  }
}

}  // namespace arena::render
