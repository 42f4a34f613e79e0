// Text in the eleven languages of the runner's table. A screen of its texts
// (the first 40 keys, wrapped at 600 px, 28 px) laid out by the window's
// shaper (runs by face and script, FriBidi's order, HarfBuzz's shaping)
// against the same screen drawn unshaped (each code point's own glyph and
// advance, left to right, as the window used to): both pick their glyph
// bitmaps from the warm cache, so the difference is the shaping. Then a
// steady frame of the window with every language's texts on screen, against
// frames whose texts switch between two (shaped once, then cached) or are new
// each frame (each shaped again): time, draw calls and allocations per frame. The frames need a display (xvfb-run under CI).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "client/games/arcade/runner/AllLanguages.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"

#ifdef ARENA_HAS_WINDOW
#include "app/Window.h"
#include "app/render/TextShaper.h"
#endif

#include "bench/AllocCounter.h"

using namespace engine;
using arena::runner::AllLanguages;

namespace {

#ifdef ARENA_HAS_WINDOW

using namespace arena::render;

// The runner's body face per language (font B), as its scene hands them over.
const char* const kFonts[arena::runner::kLanguages] = {"Roboto", "Roboto", "Roboto", "Roboto", "Roboto", "Roboto",
                                                       "NotoSansArabic", "NotoSansCJKjp", "NotoSansCJKkr",
                                                       "NotoSansCJKsc", "Roboto"};

std::vector<std::string> ScreenOf(int lang, size_t count) {
  std::vector<std::string> texts;
  for (const auto& k : AllLanguages::Keys()) {
    if (texts.size() == count) break;
    texts.push_back((*k.row)[static_cast<size_t>(lang)]);
  }
  return texts;
}

// What the window did before shaping: per code point its face's own glyph,
// pens moved by advances, lines broken at spaces, always left to right.
size_t LayOutUnshaped(Fonts& fonts, const std::string& text, Face primary, int px, float maxW,
                      std::vector<PlacedGlyph>& out) {
  out.clear();
  float pen = 0, lineTop = 0, word = 0;
  size_t lines = 1, wordFirst = 0;
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    int n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : 4;
    uint32_t cp = n == 1 ? b : b & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + static_cast<size_t>(k) < text.size(); ++k)
      cp = cp << 6 | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
    i += static_cast<size_t>(n);
    Face face = fonts.FaceFor(cp, primary);
    SizedFace* f = fonts.Get(face, px);
    if (!f) continue;
    hb_codepoint_t gid = 0;
    hb_font_get_nominal_glyph(f->hb, cp, &gid);
    float adv = float(hb_font_get_glyph_h_advance(f->hb, gid)) / 64.f;
    if (cp == ' ') {
      word = 0;
      wordFirst = out.size() + 1;
    }
    if (pen + adv > maxW && pen > word && cp != ' ') {  // the word goes down a line
      lineTop += float(f->lineSkip);
      ++lines;
      for (size_t g = wordFirst; g < out.size(); ++g) {
        out[g].x -= pen - word;
        out[g].y = lineTop;
      }
      pen = word;
    }
    uint64_t key = GlyphKey::Make(face, px, false, gid);
    out.push_back({key, pen, lineTop, Color::white(), 0});
    fonts.Raster(key);
    pen += adv;
    word += adv;
  }
  return lines;
}

struct Screen11 {
  Fonts fonts;
  std::unique_ptr<TextShaper> shaper;
  std::vector<std::string> texts;
  std::string why;
  bool Open(int lang) {
    why = fonts.Open();
    if (!why.empty()) return false;
    shaper = std::make_unique<TextShaper>(fonts);
    texts = ScreenOf(lang, 40);
    return true;
  }
};

void BM_ShapeScreen(benchmark::State& state) {
  const int lang = static_cast<int>(state.range(0));
  Screen11 s;
  if (!s.Open(lang)) return state.SkipWithError(s.why.c_str());
  ShapedText out;
  size_t glyphs = 0;
  auto screen = [&] {
    glyphs = 0;
    for (const std::string& t : s.texts) {
      TextRequest r;
      r.text = t;
      r.font = kFonts[lang];
      r.px = 28;
      r.maxWidth = 600;
      s.shaper->Shape(r, out);
      for (const PlacedGlyph& g : out.glyphs) s.fonts.Raster(g.key);
      glyphs += out.glyphs.size();
    }
  };
  screen();  // faces opened, glyph bitmaps cached
  for (auto _ : state) screen();
  state.SetLabel(AllLanguages::listLangShort[static_cast<size_t>(lang)]);
  state.counters["glyphs"] = double(glyphs);
}

void BM_UnshapedScreen(benchmark::State& state) {
  const int lang = static_cast<int>(state.range(0));
  Screen11 s;
  if (!s.Open(lang)) return state.SkipWithError(s.why.c_str());
  std::vector<PlacedGlyph> out;
  const Face primary = Fonts::Named(kFonts[lang], false);
  size_t glyphs = 0;
  auto screen = [&] {
    glyphs = 0;
    for (const std::string& t : s.texts) {
      LayOutUnshaped(s.fonts, t, primary, 28, 600, out);
      glyphs += out.size();
    }
  };
  screen();
  for (auto _ : state) screen();
  state.SetLabel(AllLanguages::listLangShort[static_cast<size_t>(lang)]);
  state.counters["glyphs"] = double(glyphs);
}

std::vector<Text*> g_labels;

// Every language's first 12 texts on one screen, 132 labels.
void BuildScreen(Scene&) {
  g_labels.clear();
  GameObject* root = MakeCanvas("Canvas")->gameObject();
  for (int lang = 0; lang < arena::runner::kLanguages; ++lang) {
    std::vector<std::string> texts = ScreenOf(lang, 12);
    for (size_t i = 0; i < texts.size(); ++i) {
      Text* t = MakeText("txt_" + std::to_string(lang) + "_" + std::to_string(i), root,
                         UiRect::TopLeft(8 + float(i % 3) * 236, 8 + float(lang * 4 + int(i / 3)) * 28, 228, 26),
                         texts[i], 14);
      t->font = kFonts[lang];
      g_labels.push_back(t);
    }
  }
}

// changing: 0 a steady screen; 1 every text switched between two each frame
// (the shapes come from the shaper's cache); 2 every text new each frame
// (each shaped again).
void BM_FrameOfShapedText(benchmark::State& state) {
  auto engine = std::make_unique<Engine>();
  std::string why;
  auto window = arena::Window::Open(&why);
  if (!window) return state.SkipWithError(("cannot draw in a window here: " + why).c_str());
  engine->RegisterScene("Texts", BuildScreen);
  engine->LoadSceneNow("Texts");
  const std::vector<Text*> labels = g_labels;
  std::vector<std::string> first, second;
  for (Text* t : labels) {
    first.push_back(t->text);
    second.push_back(t->text + " 1");
  }
  for (int i = 0; i < 5; ++i) {
    engine->Step(1.0 / 60);
    window->Draw();
  }
  const int64_t changing = state.range(0);
  uint64_t allocs = 0, frames = 0;
  for (auto _ : state) {
    if (changing == 1)
      for (size_t i = 0; i < labels.size(); ++i) labels[i]->text = (frames % 2 ? first : second)[i];
    if (changing == 2)
      for (size_t i = 0; i < labels.size(); ++i) labels[i]->text = first[i] + " " + std::to_string(frames);
    engine->Step(1.0 / 60);
    uint64_t before = g_allocs;
    window->Draw();
    allocs += g_allocs - before;
    ++frames;
  }
  state.SetLabel(window->rendererName());
  state.counters["labels"] = double(labels.size());
  state.counters["draw_calls"] = window->stats().drawCalls;
  state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0;
}

BENCHMARK(BM_ShapeScreen)->ArgName("lang")->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UnshapedScreen)->ArgName("lang")->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfShapedText)->ArgName("changing")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

#endif

}  // namespace

BENCHMARK_MAIN();
