/*
 * Finds font files, opens them at pixel sizes, chooses a face for each code point and turns glyphs
 * into coverage bitmaps. Open has to come first, because without library_ no face loads. FileOf
 * keeps one unsized probe per face to answer whether a glyph exists, while Get opens a separate
 * face for each size and pairs it with a HarfBuzz font. Raster draws through Get, and both cache
 * their results in maps this object owns.
 */
#include "app/render/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace arena::render {

namespace {

struct FaceFile {
  const char* path;
  const char* fallbackPath;  // used when `path` is missing
  int index;                 // within a font collection
};

// The table is indexed by the Face value, so its rows must follow the enum's order. The assert
// below catches a wrong count but not two swapped rows.
const FaceFile& FileFor(Face f) {
  static const FaceFile kFiles[] = {
      {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
      {"/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
       "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 0},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr, 0},
      {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", nullptr, 0},
      {"/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf", nullptr, 0},
      {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", nullptr, 0},
      {"/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf", nullptr, 0},
      {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", nullptr, 0},
      {"/usr/share/fonts/truetype/noto/NotoSansArabic-Bold.ttf", nullptr, 0},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", nullptr, 0},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", nullptr, 0},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", nullptr, 1},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", nullptr, 1},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", nullptr, 2},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", nullptr, 2},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", nullptr, 3},
      {"/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", nullptr, 3},
#define ARENA_NOTO(script) {"/usr/share/fonts/truetype/noto/NotoSans" script "-Regular.ttf", nullptr, 0}, \
                           {"/usr/share/fonts/truetype/noto/NotoSans" script "-Bold.ttf", nullptr, 0}
      ARENA_NOTO("Devanagari"), ARENA_NOTO("Bengali"), ARENA_NOTO("Gurmukhi"), ARENA_NOTO("Gujarati"),
      ARENA_NOTO("Oriya"), ARENA_NOTO("Tamil"), ARENA_NOTO("Telugu"), ARENA_NOTO("Kannada"), ARENA_NOTO("Malayalam"),
#undef ARENA_NOTO
  };
  static_assert(sizeof(kFiles) / sizeof(kFiles[0]) == static_cast<size_t>(Face::Count));
  return kFiles[static_cast<int>(f)];
}

// Relies on each bold face directly following its regular one. Pass only the regular member of a
// pair: a bold one would step into the next family.
Face Emphasised(Face regular, bool bold) { return bold ? static_cast<Face>(static_cast<int>(regular) + 1) : regular; }
bool IsBold(Face f) {
  // From NotoSans on the faces alternate regular and bold, so an odd distance means bold. Icons
  // sits before NotoSans without a bold partner, which is why the earlier faces are compared by
  // name.
  if (f >= Face::NotoSans) return (static_cast<int>(f) - static_cast<int>(Face::NotoSans)) % 2 == 1;
  return f == Face::Bold || f == Face::FallbackBold;
}

// Rounds 26.6 fixed point (64 units to a pixel) up to whole pixels: 64 gives 127 >> 6 = 1, and 65
// gives 128 >> 6 = 2.
int Ceil26_6(long v) { return static_cast<int>((v + 63) >> 6); }

}  // namespace

std::string Fonts::PathOf(Face face) const {
  const FaceFile& f = FileFor(face);
  std::error_code ec;
  // The error_code overload makes an unreadable path count as missing instead of throwing.
  for (const char* p : {f.path, f.fallbackPath})
    if (p && std::filesystem::exists(root_ + p, ec)) return root_ + p;
  return {};
}

Fonts::~Fonts() {
  for (auto& [k, s] : sized_) {
    // The HarfBuzz font holds its own reference to the FreeType face, so both references are
    // dropped here. The library goes last, since the faces belong to it.
    hb_font_destroy(s->hb);
    FT_Done_Face(s->ft);
  }
  for (File& f : files_)
    if (f.probe) FT_Done_Face(f.probe);
  if (library_) FT_Done_FreeType(library_);
}

std::string Fonts::Open() {
  if (!library_ && FT_Init_FreeType(&library_) != 0) {
    library_ = nullptr;
    return "fonts unavailable: FreeType did not start";
  }
  if (!Get(Face::Regular, 32) || !Get(Face::Bold, 32)) return "cannot open the text fonts";
  return {};
}

Fonts::File* Fonts::FileOf(Face face) {
  File& f = files_[static_cast<int>(face)];
  // The file is tried once, and a failure is remembered. The mark is set only when library_
  // exists, so a query made before Open does not leave the face missing for good.
  if (!f.tried && library_) {
    f.tried = true;
    std::string path = PathOf(face);
    if (!path.empty() && FT_New_Face(library_, path.c_str(), FileFor(face).index, &f.probe) != 0) f.probe = nullptr;
  }
  return f.probe ? &f : nullptr;
}

bool Fonts::Available(Face face) { return FileOf(face) != nullptr; }

bool Fonts::Has(Face face, uint32_t cp) {
  File* f = FileOf(face);
  // Glyph index 0 is FreeType's "missing glyph".
  return f && FT_Get_Char_Index(f->probe, cp) != 0;
}

SizedFace* Fonts::Get(Face face, int px) {
  // Clamping before the key is built lets all sizes beyond a limit share one entry. Bold at 32 px
  // gets the key 1 << 16 | 32 = 65568.
  px = std::clamp(px, kMinPx, kMaxPx);
  uint32_t key = uint32_t(face) << 16 | uint32_t(px);
  auto it = sized_.find(key);
  if (it != sized_.end()) return it->second.get();
  if (!FileOf(face)) return nullptr;
  FT_Face ft = nullptr;
  // A face of its own for each size: an FT_Face has one active size, and resizing a shared one
  // would change the metrics under fonts already handed out.
  if (FT_New_Face(library_, PathOf(face).c_str(), FileFor(face).index, &ft) != 0) return nullptr;
  FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(px));
  auto s = std::make_unique<SizedFace>();
  s->ft = ft;
  // Created after the pixel size is set, because HarfBuzz takes its scale from the face at this
  // moment.
  s->hb = hb_ft_font_create_referenced(ft);
  // unhinted outlines: the advances HarfBuzz lays out with are the ones drawn
  hb_ft_font_set_load_flags(s->hb, FT_LOAD_NO_HINTING);
  const FT_Size_Metrics& m = ft->size->metrics;
  s->ascent = Ceil26_6(m.ascender);
  // FreeType's descender is negative below the baseline; negating it first makes the rounding go
  // outward, so -300 becomes 5 pixels.
  s->descent = Ceil26_6(-m.descender);
  s->lineSkip = Ceil26_6(m.height);
  return (sized_[key] = std::move(s)).get();
}

Face Fonts::Named(std::string_view font, bool bold) {
  // Matching is by substring and the first hit wins, so "NotoSansCJKjp-Bold" gives the bold face
  // of CjkJp. An unknown name falls through to Regular or Bold.
  bold = bold || font.find("Bold") != std::string_view::npos;
  auto has = [&](std::string_view part) { return font.find(part) != std::string_view::npos; };
  if (has("Arabic")) return Emphasised(Face::Arabic, bold);
  if (has("CJKjp") || has("CJK JP")) return Emphasised(Face::CjkJp, bold);
  if (has("CJKkr") || has("CJK KR")) return Emphasised(Face::CjkKr, bold);
  if (has("CJKsc") || has("CJK SC")) return Emphasised(Face::CjkSc, bold);
  if (has("CJKtc") || has("CJK TC")) return Emphasised(Face::CjkTc, bold);
  return bold ? Face::Bold : Face::Regular;
}

Face Fonts::FaceFor(uint32_t cp, Face primary) {
  if (IsIcon(cp) && Has(Face::Icons, cp)) return Face::Icons;
  // The primary face comes before the script lookup, so a Korean or Chinese primary keeps its own
  // regional form of a shared Han character.
  if (Has(primary, cp)) return primary;
  const bool bold = IsBold(primary);
  // the face of the code point's script
  Face script = Face::Count;
  switch (hb_unicode_script(hb_unicode_funcs_get_default(), cp)) {
    case HB_SCRIPT_ARABIC: script = Face::Arabic; break;
    case HB_SCRIPT_HANGUL: script = Face::CjkKr; break;
    case HB_SCRIPT_DEVANAGARI: script = Face::Devanagari; break;
    case HB_SCRIPT_BENGALI: script = Face::Bengali; break;
    case HB_SCRIPT_GURMUKHI: script = Face::Gurmukhi; break;
    case HB_SCRIPT_GUJARATI: script = Face::Gujarati; break;
    case HB_SCRIPT_ORIYA: script = Face::Oriya; break;
    case HB_SCRIPT_TAMIL: script = Face::Tamil; break;
    case HB_SCRIPT_TELUGU: script = Face::Telugu; break;
    case HB_SCRIPT_KANNADA: script = Face::Kannada; break;
    case HB_SCRIPT_MALAYALAM: script = Face::Malayalam; break;
    case HB_SCRIPT_HAN: case HB_SCRIPT_HIRAGANA: case HB_SCRIPT_KATAKANA: case HB_SCRIPT_BOPOMOFO:
      script = Face::CjkJp;  // a CJK primary that lacks it: Japanese covers the most
      break;
    default: break;
  }
  if (script != Face::Count) {
    Face f = Emphasised(script, bold);
    if (Has(f, cp)) return f;
  }
  // Reached for scripts without a case above, or when the script's face is missing or lacks the
  // glyph.
  for (Face f : {Emphasised(Face::Regular, bold), Emphasised(Face::Fallback, bold), Emphasised(Face::NotoSans, bold),
                 Emphasised(Face::CjkJp, bold), Face::Icons})
    if (Has(f, cp)) return f;
  // No face has the glyph, so the result is only a face to draw the missing glyph with.
  return Available(primary) ? primary : Emphasised(Face::Regular, bold);
}

// The returned pointer is owned by the cache and dies when a later miss clears it, so don't hold
// it across calls. Null means the face could not be opened; a glyph that fails to load is cached
// as a bitmap left at its defaults and not tried again.
const GlyphBitmap* Fonts::Raster(uint64_t key) {
  auto it = bitmaps_.find(key);
  if (it != bitmaps_.end()) return it->second.get();
  // a bounded cache: a long session of changing sizes starts it again
  if (bitmaps_.size() > 8192) bitmaps_.clear();
  SizedFace* s = Get(GlyphKey::FaceOf(key), GlyphKey::Px(key));
  if (!s) return nullptr;
  auto b = std::make_unique<GlyphBitmap>();
  // 0x3800 / 0x10000 is 0.21875, so a point 32 pixels above the baseline moves 7 to the right.
  FT_Matrix shear{0x10000, 0x3800, 0, 0x10000};  // about 12 degrees, for italics the faces do not have
  if (GlyphKey::Italic(key)) FT_Set_Transform(s->ft, &shear, nullptr);
  FT_Error err = FT_Load_Glyph(s->ft, GlyphKey::Glyph(key), FT_LOAD_NO_HINTING | FT_LOAD_RENDER);
  // Upright and italic keys share this sized face, so a shear left in place would slant later
  // upright glyphs. It is reset before the error is looked at.
  if (GlyphKey::Italic(key)) FT_Set_Transform(s->ft, nullptr, nullptr);
  if (err == 0) {
    const FT_GlyphSlot g = s->ft->glyph;
    const FT_Bitmap& bm = g->bitmap;
    b->w = static_cast<int>(bm.width);
    b->h = static_cast<int>(bm.rows);
    b->left = g->bitmap_left;
    b->top = g->bitmap_top;
    // Copied out because the next load into this face overwrites its glyph slot. A space has no
    // pixels and leaves the coverage empty.
    b->coverage.resize(size_t(b->w) * size_t(b->h));
    for (int y = 0; y < b->h; ++y)
      for (int x = 0; x < b->w; ++x) {
        // Rows are stepped by pitch, since they can be padded beyond the width.
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        // Mono bitmaps pack eight pixels to a byte, leftmost in the high bit: x = 10 reads bit 5
        // of row[1], widened to 0 or 255.
        uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
        b->coverage[size_t(y) * size_t(b->w) + size_t(x)] = v;
      }
  }
  return (bitmaps_[key] = std::move(b)).get();
}

}  // namespace arena::render
