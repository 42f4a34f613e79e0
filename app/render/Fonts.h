#pragma once
// The fonts the window draws with, through FreeType and HarfBuzz: Roboto for
// text and Roboto Bold for titles (DejaVu Sans where Roboto is missing),
// Material Icons for the icon code points, and Noto faces for the scripts
// Roboto lacks (Arabic; Japanese, Korean and Chinese from the CJK
// collection; the scripts of India). A face whose file is missing is skipped: its text falls back
// to the default text face, so nothing but the default face is required.
#include <hb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace arena::render {

enum class Face : uint8_t {
  Regular, Bold, Fallback, FallbackBold, Icons,
  NotoSans, NotoSansBold, Arabic, ArabicBold,
  CjkJp, CjkJpBold, CjkKr, CjkKrBold, CjkSc, CjkScBold, CjkTc, CjkTcBold,
  // the scripts of India, for names and texts players write in them
  Devanagari, DevanagariBold, Bengali, BengaliBold, Gurmukhi, GurmukhiBold, Gujarati, GujaratiBold,
  Oriya, OriyaBold, Tamil, TamilBold, Telugu, TeluguBold, Kannada, KannadaBold, Malayalam, MalayalamBold,
  Count
};

// One face opened at one pixel size.
struct SizedFace {
  FT_Face ft = nullptr;
  hb_font_t* hb = nullptr;
  int ascent = 0, descent = 0;  // pixels above and below the baseline (descent >= 0)
  int lineSkip = 0;             // baseline to baseline
  int height() const { return ascent + descent; }
};

// A glyph's coverage, one byte a pixel, top row first; `left` and `top` place
// it from the pen on the baseline (top up).
struct GlyphBitmap {
  int w = 0, h = 0, left = 0, top = 0;
  std::vector<uint8_t> coverage;
};

// A glyph of a face at a size, as one number: the caches' key.
struct GlyphKey {
  static uint64_t Make(Face f, int px, bool italic, uint32_t glyph) {
    return uint64_t(glyph & 0xFFFFF) | uint64_t(px & 0x1FF) << 20 | uint64_t(italic) << 29 | uint64_t(f) << 30;
  }
  static uint32_t Glyph(uint64_t k) { return static_cast<uint32_t>(k & 0xFFFFF); }
  static int Px(uint64_t k) { return static_cast<int>(k >> 20 & 0x1FF); }
  static bool Italic(uint64_t k) { return (k >> 29 & 1) != 0; }
  static Face FaceOf(uint64_t k) { return static_cast<Face>(k >> 30 & 0xFF); }
};

class Fonts {
 public:
  // `root` is put before every font path (a test's folder of fonts).
  explicit Fonts(std::string root = {}) : root_(std::move(root)) {}
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  // Starts FreeType and checks the default text faces open; the reason when not.
  std::string Open();

  static constexpr int kMinPx = 4, kMaxPx = 400;
  // The face at a size; null when its file is missing or cannot be read.
  SizedFace* Get(Face face, int px);
  bool Available(Face face);
  bool Has(Face face, uint32_t codepoint);
  // The face a text asks for by name ("Roboto", "NotoSansArabic-Bold",
  // "NotoSansCJKjp", ...) and style; the default text face for any other name.
  static Face Named(std::string_view font, bool bold);
  // The face that draws `codepoint` for a text in `primary`: icons from the
  // icon font, else `primary`, else the face of the code point's script,
  // else the general fallbacks; `primary` again when none has it.
  Face FaceFor(uint32_t codepoint, Face primary);
  // The glyph's coverage (cached); null when it cannot be drawn.
  const GlyphBitmap* Raster(uint64_t key);
  // A face's file, or empty when it is not installed.
  std::string PathOf(Face face) const;

  static bool IsIcon(uint32_t codepoint) { return codepoint >= 0xE000 && codepoint <= 0xF8FF; }

 private:
  struct File {
    FT_Face probe = nullptr;  // for glyph coverage, at no particular size
    bool tried = false;
  };
  File* FileOf(Face face);

  std::string root_;
  FT_Library library_ = nullptr;
  File files_[static_cast<int>(Face::Count)];
  std::unordered_map<uint32_t, std::unique_ptr<SizedFace>> sized_;  // face << 16 | px
  std::unordered_map<uint64_t, std::unique_ptr<GlyphBitmap>> bitmaps_;
};

}  // namespace arena::render
