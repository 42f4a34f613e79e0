// The runner's tap-to-play label as the window draws it, in Arabic, Japanese
// and English: the columns of ink in a screenshot against HarfBuzz's own
// shaping of the string in the label's face (read straight from the font
// file), so letters drawn unjoined, in the wrong order, as boxes or off the
// measured centre show up as columns that do not match. Run on SDL's
// offscreen display, and under a virtual X server (CTest runs it there too).
#ifdef ARENA_HAS_WINDOW
#include <SDL.h>
#include <gtest/gtest.h>
#include <hb.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "app/Window.h"
#include "app/render/Fonts.h"
#include "client/core/AppConfig.h"
#include "client/games/arcade/runner/Modules.h"
#include "client/scenes/AppSetup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIDraw.h"
#include "tests/app/Shot.h"
#include "tests/support/SceneTest.h"

namespace arena {
namespace {

using arena::testing::Shot;

// Which columns of a line carry ink, laid out by HarfBuzz from the font file:
// each glyph's extents from the pen, the line centred in `boxW`.
std::vector<bool> ExpectedInk(const std::string& path, int index, int px, const std::string& text, float boxW,
                              bool eachLetterAlone, int& left, int& right) {
  hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
  hb_font_t* font = hb_font_create(face);
  hb_font_set_scale(font, px * 64, px * 64);
  struct G {
    hb_codepoint_t id;
    hb_position_t x;
  };
  std::vector<G> glyphs;
  hb_position_t pen = 0;
  auto shape = [&](const char* s, int len, bool ltr) {
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, s, len, 0, len);
    hb_buffer_guess_segment_properties(buf);
    if (ltr) hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
    hb_shape(font, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, nullptr);
    for (unsigned i = 0; i < n; ++i) {
      glyphs.push_back({info[i].codepoint, pen + pos[i].x_offset});
      pen += pos[i].x_advance;
    }
    hb_buffer_destroy(buf);
  };
  if (eachLetterAlone) {  // what a renderer without shaping draws: letters alone, left to right
    for (size_t i = 0; i < text.size();) {
      size_t n = 1;
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      shape(text.data() + i, static_cast<int>(n), true);
      i += n;
    }
  } else {
    shape(text.data(), static_cast<int>(text.size()), false);
  }
  const float start = std::round((boxW - float(pen) / 64.f) / 2);
  std::vector<bool> ink(static_cast<size_t>(boxW), false);
  left = 1 << 20;
  right = -1;
  for (const G& g : glyphs) {
    hb_glyph_extents_t e{};
    if (!hb_font_get_glyph_extents(font, g.id, &e) || e.width == 0) continue;
    int x0 = static_cast<int>(std::lround(start + float(g.x + e.x_bearing) / 64.f));
    int x1 = static_cast<int>(std::lround(start + float(g.x + e.x_bearing + e.width) / 64.f));
    for (int x = std::max(0, x0); x < std::min(x1, static_cast<int>(ink.size())); ++x) ink[size_t(x)] = true;
    left = std::min(left, x0);
    right = std::max(right, x1);
  }
  hb_font_destroy(font);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
  return ink;
}

// Columns inside the panel that agree, where a column may be off by one at an edge of ink.
double Agreement(const std::vector<bool>& expected, const std::vector<bool>& drawn, const std::vector<bool>& inside) {
  size_t agree = 0, counted = 0;
  for (size_t x = 0; x < expected.size(); ++x) {
    if (!inside[x]) continue;
    ++counted;
    bool ok = expected[x] == drawn[x];
    if (!ok)
      for (size_t n : {x - 1, x + 1})
        if (n < expected.size() && expected[n] == drawn[x]) ok = true;
    agree += ok;
  }
  return counted == 0 ? 0 : double(agree) / double(counted);
}

class ShapedTextWindowTest : public test::SceneTest {
 protected:
  std::unique_ptr<Window> window;

  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
  }
  void SetUp() override {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SceneTest::SetUp();
    runner::Modules::ResetProcessState();
  }
  void TearDown() override {
    window.reset();
    SceneTest::TearDown();
    unsetenv("SDL_VIDEODRIVER");
  }
  Shot Capture() {
    for (int i = 0; i < 3; ++i) {
      EXPECT_TRUE(window->PumpEvents(engine()));
      Frames(1);
      window->Draw();
    }
    auto path = (std::filesystem::temp_directory_path() /
                 ("arena_shaped_text_test_" + std::to_string(::getpid()) + ".png")).string();
    EXPECT_EQ(window->SavePng(path), "");
    Shot s = arena::testing::ReadPng(path);
    std::remove(path.c_str());
    return s;
  }
};

TEST_F(ShapedTextWindowTest, TheTapToPlayLabelIsDrawnShapedInOrderAndWhereItIsMeasured) {
  render::Fonts fonts;
  if (fonts.PathOf(render::Face::ArabicBold).empty() || fonts.PathOf(render::Face::CjkJpBold).empty())
    GTEST_SKIP() << "fonts-noto-core or fonts-noto-cjk is not installed";
  Load("SubwaySurfer");
  std::string why;
  window = Window::Open(&why, WindowOptions{});
  ASSERT_TRUE(window) << why;
  struct Case {
    const char* item;  // the language list's entry
    const char* text;
    render::Face face;
    bool shapingChangesIt;  // letters alone would be drawn otherwise
  } cases[] = {
      {"Content/ItemSA", "انقر للعب", render::Face::ArabicBold, true},
      {"Content/ItemJP", "タップして 再生する", render::Face::CjkJpBold, false},
      {"Content/Item", "Tap to play", render::Face::Bold, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(Tap("Canvas/ContainUIMenu/BtnLanguage"));
    RunFor(0.3);
    ASSERT_TRUE(Tap(c.item));
    RunFor(0.5);
    engine::GameObject* label = Find("Canvas/ContainUIMenu/TapToPlay/txt_tapToPlay");
    ASSERT_NE(label, nullptr);
    auto* text = label->GetComponent<engine::Text>();
    ASSERT_EQ(text->text, c.text);
    ASSERT_EQ(text->alignment, engine::TextAnchor::MiddleCenter);
    Shot shot = Capture();
    ASSERT_GT(shot.width, 0u);

    // the label's rectangle in window pixels (the canvas is 720 x 1280, y up)
    engine::UIPlacement at;
    ASSERT_TRUE(engine::UIPlacementOf(label, at));
    const float scale = float(shot.width) / 720.f;
    const int x0 = static_cast<int>(std::lround(at.rect.x * scale));
    const int y0 = static_cast<int>(std::lround((1280 - at.rect.yMax()) * scale));
    const int w = static_cast<int>(std::lround(at.rect.width * scale));
    const int h = static_cast<int>(std::lround(at.rect.height * scale));
    // ink: far from the panel's colour, taken above the line; the panel's
    // rounded ends (where its top or bottom row is not that colour) are left out
    const unsigned char* bg = shot.at(x0 + w / 2, y0 + 3);
    auto far = [&](const unsigned char* p, int by) {
      return std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > by;
    };
    std::vector<bool> drawn(size_t(w), false), inside(size_t(w), false);
    int inkLeft = 1 << 20, inkRight = -1;
    for (int x = 0; x < w; ++x) {
      inside[size_t(x)] = !far(shot.at(x0 + x, y0 + 3), 60) && !far(shot.at(x0 + x, y0 + h - 4), 60);
      if (!inside[size_t(x)]) continue;
      for (int y = y0 + 4; y < y0 + h - 4; ++y)
        if (far(shot.at(x0 + x, y), 200)) {
          drawn[size_t(x)] = true;
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x + 1);
        }
    }
    const int px = static_cast<int>(std::lround(float(text->fontSize) * scale));
    const int index = 0;  // Japanese is the CJK collection's first face
    int left = 0, right = 0;
    std::vector<bool> expected = ExpectedInk(fonts.PathOf(c.face), index, px, c.text, float(w), false, left, right);
    EXPECT_GT(Agreement(expected, drawn, inside), 0.95);
    // drawn where it is measured: the ink's edges are HarfBuzz's, a pixel either way
    EXPECT_NEAR(inkLeft, left, 1.5);
    EXPECT_NEAR(inkRight, right, 1.5);
    if (c.shapingChangesIt) {
      int l2, r2;
      std::vector<bool> unshaped = ExpectedInk(fonts.PathOf(c.face), index, px, c.text, float(w), true, l2, r2);
      EXPECT_LT(Agreement(unshaped, drawn, inside), 0.9) << "drawn as letters alone, left to right";
    }
  }
}

}  // namespace
}  // namespace arena
#endif
