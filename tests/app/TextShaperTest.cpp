// The window's text layout without a window: lines put in visual order by
// direction, wrapped in logical order, aligned to their paragraph's start,
// and fitted by size; each line's measured width is its glyphs' advances.
#ifdef ARENA_HAS_WINDOW
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/render/TextShaper.h"

namespace arena::render {
namespace {

struct TextShaperTest : ::testing::Test {
  Fonts fonts;
  std::unique_ptr<TextShaper> shaper;
  void SetUp() override {
    ASSERT_EQ(fonts.Open(), "");
    if (fonts.PathOf(Face::Arabic).empty()) GTEST_SKIP() << "fonts-noto-core is not installed";
    shaper = std::make_unique<TextShaper>(fonts);
  }
  ShapedText Shape(const std::string& text, float maxWidth = 0, const char* font = "Roboto") {
    TextRequest r;
    r.text = text;
    r.font = font;
    r.px = 24;
    r.maxWidth = maxWidth;
    ShapedText out;
    shaper->Shape(r, out);
    return out;
  }
  // The code points a line's glyphs start at, from left to right as drawn.
  static std::vector<uint32_t> LeftToRight(const ShapedText& t, size_t line) {
    std::vector<const PlacedGlyph*> g;
    for (size_t i = t.lines[line].first; i < t.lines[line].last; ++i) g.push_back(&t.glyphs[i]);
    std::stable_sort(g.begin(), g.end(), [](auto* a, auto* b) { return a->x < b->x; });
    std::vector<uint32_t> out;
    for (auto* p : g)
      if (out.empty() || out.back() != p->source) out.push_back(p->source);
    return out;
  }
};

std::vector<uint32_t> Range(uint32_t from, uint32_t to) {  // inclusive, either way
  std::vector<uint32_t> v;
  for (uint32_t i = from;; from < to ? ++i : --i) {
    v.push_back(i);
    if (i == to) break;
  }
  return v;
}
std::vector<uint32_t> Cat(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// Code point indices: "سجل" 0-2, ' ' 3, "123" 4-6, ' ' 7, "ABC" 8-10, ' ' 11, "نقاط" 12-15.
TEST_F(TextShaperTest, MixedArabicLatinAndDigitsInVisualOrder) {
  struct Case {
    const char* text;
    bool rtl;
    std::vector<uint32_t> drawn;  // left to right
  } cases[] = {
      // an Arabic paragraph: words right to left, the digits and the Latin word each left to right
      {"سجل 123 ABC نقاط", true,
       Cat({Range(15, 12), {11}, Range(8, 10), {7}, Range(4, 6), {3}, Range(2, 0)})},
      // a Latin paragraph: the Arabic word alone is reversed
      {"Score 42 نقاط", false, Cat({Range(0, 4), {5}, Range(6, 7), {8}, Range(12, 9)})},
      // digits after Arabic letters stay in their own order at the Arabic side
      {"نقاط 2024", true, Cat({Range(5, 8), {4}, Range(3, 0)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ShapedText t = Shape(c.text);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_EQ(t.lines[0].rtl, c.rtl);
    EXPECT_EQ(LeftToRight(t, 0), c.drawn);
  }
}

TEST_F(TextShaperTest, ArabicIsJoinedAndItsFirstLetterDrawnRightmost) {
  // "نقاط": the first three letters take their joined forms, other glyphs than
  // each letter alone; the last stands alone after alef, which joins no further
  ShapedText word = Shape("نقاط");
  std::vector<uint64_t> alone;
  for (const char* letter : {"ن", "ق", "ا", "ط"}) alone.push_back(Shape(letter).glyphs.at(0).key);
  ASSERT_EQ(word.glyphs.size(), 4u);
  std::vector<const PlacedGlyph*> byX;
  for (auto& g : word.glyphs) byX.push_back(&g);
  std::sort(byX.begin(), byX.end(), [](auto* a, auto* b) { return a->x < b->x; });
  EXPECT_EQ(byX.back()->source, 0u) << "the first letter is not on the right";
  for (const PlacedGlyph& g : word.glyphs) {
    if (g.source < 3) EXPECT_NE(g.key, alone[g.source]) << "letter " << g.source << " is not joined";
    else EXPECT_EQ(g.key, alone[g.source]);
  }
  EXPECT_EQ(GlyphKey::FaceOf(word.glyphs[0].key), Face::Arabic);
}

TEST_F(TextShaperTest, EachScriptTakesItsOwnFaceAndIsShaped) {
  struct Case {
    const char* text;
    const char* font;
    Face face;
    size_t glyphs;  // fewer than code points where letters combine
  } cases[] = {
      {"Asha", "Roboto", Face::Regular, 4},
      {"Asha", "Roboto-Bold", Face::Bold, 4},
      {"عربى", "Roboto", Face::Arabic, 4},
      {"日本語", "Roboto", Face::CjkJp, 3},
      {"中文", "NotoSansCJKsc", Face::CjkSc, 2},
      {"한국어", "Roboto", Face::CjkKr, 3},
      {"क्षमा", "Roboto", Face::Devanagari, 3},  // the conjunct ksha is one glyph, the vowel sign another
      {"தமிழ்", "Roboto-Bold", Face::TamilBold, 4},
      {"বাংলা", "Roboto", Face::Bengali, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ShapedText t = Shape(c.text, 0, c.font);
    ASSERT_FALSE(t.glyphs.empty());
    for (const PlacedGlyph& g : t.glyphs) {
      EXPECT_EQ(GlyphKey::FaceOf(g.key), c.face);
      EXPECT_NE(GlyphKey::Glyph(g.key), 0u) << "a missing glyph at " << g.source;
    }
    EXPECT_EQ(t.glyphs.size(), c.glyphs);
  }
}

TEST_F(TextShaperTest, WrapsInLogicalOrderAndMeasuresWhatItPlaces) {
  // three Arabic words, room for two: the first two on the first line, read from the right
  const std::string text = "انقر للعب الآن";
  ShapedText whole = Shape(text);
  ShapedText two = Shape("انقر للعب");
  ShapedText wrapped = Shape(text, two.width + 1);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_FLOAT_EQ(wrapped.lines[0].width, two.width);
  EXPECT_EQ(LeftToRight(wrapped, 0).back(), 0u);
  EXPECT_EQ(LeftToRight(wrapped, 1).back(), 10u);
  EXPECT_GT(whole.width, two.width);
  // Japanese breaks between characters, with no spaces to break at
  ShapedText jp = Shape("タップして再生する", 0, "NotoSansCJKjp");
  ShapedText jpWrapped = Shape("タップして再生する", jp.width / 2, "NotoSansCJKjp");
  EXPECT_GE(jpWrapped.lines.size(), 2u);
  for (const TextLine& l : jpWrapped.lines) EXPECT_LE(l.width, jp.width / 2 + 0.01f);
  for (const PlacedGlyph& g : jp.glyphs) {
    EXPECT_EQ(GlyphKey::FaceOf(g.key), Face::CjkJp);
    EXPECT_NE(GlyphKey::Glyph(g.key), 0u) << "a missing glyph at " << g.source;
  }
  // a line's width is the sum of what the pen moved, trailing spaces left out
  ShapedText spaced = Shape("Tap to play   ");
  EXPECT_FLOAT_EQ(spaced.width, Shape("Tap to play").width);
}

TEST_F(TextShaperTest, AlignsToTheParagraphsStartAndFitsBySize) {
  struct Case {
    const char* text;
    int alignment;  // TextAnchor
    float expectLeft;  // -1: flush right
  } cases[] = {
      {"Play", 3, 0}, {"Play", 5, -1}, {"العب", 3, -1}, {"العب", 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.alignment));
    ShapedText t = Shape(c.text);
    TextShaper::Align(t, c.alignment, 300, 100);
    float want = c.expectLeft >= 0 ? c.expectLeft : std::round(300 - t.lines[0].width);
    EXPECT_FLOAT_EQ(t.lines[0].left, want);
  }
  // best fit: the largest size whose wrapped lines fit the box
  TextRequest r;
  const std::string text = "Appuyez pour jouer maintenant";
  r.text = text;
  r.maxWidth = 200;
  ShapedText fit;
  int px = shaper->ShapeToFit(r, 60, 10, 60, fit);
  EXPECT_LE(fit.height(), 60.f);
  EXPECT_LE(fit.width, 200.f);
  ShapedText bigger;
  r.px = px + 1;
  shaper->Shape(r, bigger);
  EXPECT_TRUE(bigger.height() > 60.f || bigger.width > 200.f) << "size " << px + 1 << " fits as well";
}

TEST_F(TextShaperTest, ASecondRequestForTheSameTextFaceAndSizeIsNotShapedAgain) {
  TextRequest r;
  const std::string text = "انقر للعب", other = "انقر";
  r.text = text;
  r.font = "NotoSansArabic";
  r.px = 24;
  const float width = shaper->Cached(r).width;
  EXPECT_EQ(shaper->cacheMisses(), 1u);
  EXPECT_EQ(shaper->Cached(r).width, width);
  EXPECT_EQ(shaper->cacheMisses(), 1u);
  // another text, font, size or wrap width is shaped on its own
  TextRequest changed[4] = {r, r, r, r};
  changed[0].text = other;
  changed[1].font = "Roboto";
  changed[2].px = 25;
  changed[3].maxWidth = 40;
  for (const TextRequest& c : changed) shaper->Cached(c);
  EXPECT_EQ(shaper->cacheMisses(), 5u);
  EXPECT_GT(shaper->Cached(changed[2]).width, width);
  EXPECT_GT(shaper->Cached(changed[3]).lines.size(), 1u);
  EXPECT_EQ(shaper->cacheMisses(), 5u);
}

TEST_F(TextShaperTest, MissingFontFilesFallBackToTheDefaultFace) {
  // a machine with Roboto alone: Arabic and Japanese texts still lay out, in it
  auto root = std::filesystem::temp_directory_path() / ("arena_fonts_" + std::to_string(::getpid()));
  const std::string roboto = fonts.PathOf(Face::Regular), robotoBold = fonts.PathOf(Face::Bold);
  for (const std::string& f : {roboto, robotoBold}) {
    std::filesystem::create_directories(root / std::filesystem::path(f).parent_path().relative_path());
    std::filesystem::create_symlink(f, root / std::filesystem::path(f).relative_path());
  }
  {
    Fonts bare(root.string());
    ASSERT_EQ(bare.Open(), "");
    EXPECT_FALSE(bare.Available(Face::Arabic));
    TextShaper s(bare);
    for (const char* font : {"NotoSansArabic-Bold", "NotoSansCJKjp", "NoSuchFont"}) {
      SCOPED_TRACE(font);
      TextRequest r;
      const std::string text = std::string(font) == "NotoSansCJKjp" ? "タップ Play" : "انقر Play";
      r.text = text;
      r.font = font;
      ShapedText t;
      s.Shape(r, t);
      ASSERT_FALSE(t.glyphs.empty());
      for (const PlacedGlyph& g : t.glyphs) {
        EXPECT_TRUE(GlyphKey::FaceOf(g.key) == Face::Regular || GlyphKey::FaceOf(g.key) == Face::Bold);
        bare.Raster(g.key);  // drawable (a missing glyph's box), no crash
      }
      EXPECT_GT(t.width, 0.f);
    }
  }
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace arena::render
#endif
