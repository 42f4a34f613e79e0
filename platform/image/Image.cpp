/*
 * Turns PNG and JPEG bytes into RGBA textures whose row 0 is the bottom row, shrinks textures and
 * writes them back as PNG. DecodeImage picks the decoder by the leading bytes; the decoders check
 * the header's size before allocating pixels and leave either a texture or an error in the
 * DecodeResult. With a wanted display size, PNGs are averaged down while their rows are read, and
 * JPEGs use libjpeg's coarse reduction, then ScaleToLargestSide. Library errors on those two paths
 * return by longjmp, so the outer functions own the buffers and library structs and free them.
 */
#include "platform/image/Image.h"

#include <png.h>

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

bool IsPng(std::span<const uint8_t> b) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}

bool IsJpeg(std::span<const uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// The sides are tested before the product, in 64 bits, so w * h cannot overflow. With the default
// limits 4096 x 4096 just passes and 4097 x 1 does not.
bool WithinLimits(int64_t w, int64_t h, const ImageLimits& limits, std::string& error) {
  if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide || w * h > limits.maxPixels) {
    error = "picture too large: " + std::to_string(w) + " x " + std::to_string(h);
    return false;
  }
  return true;
}

// The size of a picture reduced to `maxSide` on its larger side, as
// ScaleToLargestSide makes it.
void FitSize(int sw, int sh, int maxSide, int& dw, int& dh) {
  // Both sides shrink by one factor and round to nearest: 1000 x 500 for maxSide 64 gives f =
  // 0.064 and 64 x 32. The lower clamp matters for thin pictures: 1000 x 3 would round to a height
  // of 0 and gets 1.
  const int largest = std::max(sw, sh);
  if (maxSide <= 0 || largest <= maxSide) {
    dw = sw;
    dh = sh;
    return;
  }
  const double f = static_cast<double>(maxSide) / largest;
  dw = std::min(maxSide, std::max(1, static_cast<int>(sw * f + 0.5)));
  dh = std::min(maxSide, std::max(1, static_cast<int>(sh * f + 0.5)));
}

// Counts four bytes a pixel: a budget of 8 MiB (8388608) admits 1448 x 1448 (8386816 bytes) but
// not 1449 x 1449.
bool WithinDecodedBudget(int w, int h, const ImageLimits& limits, std::string& error) {
  if (limits.maxDecodedBytes == 0 || int64_t(w) * h * 4 <= static_cast<int64_t>(limits.maxDecodedBytes)) return true;
  error = "picture too large to keep: " + std::to_string(w) + " x " + std::to_string(h);
  return false;
}

engine::TexturePtr NewTexture(int w, int h, std::string name) {
  auto tex = std::make_shared<engine::Texture2D>();
  tex->width = w;
  tex->height = h;
  tex->name = std::move(name);
  tex->rgba.resize(size_t(w) * size_t(h) * 4);
  return tex;
}

// Decodes at the file's own size, whatever fitSide says, so DecodePng has to reduce the result
// itself.
void DecodePngFull(std::span<const uint8_t> bytes, const ImageLimits& limits, DecodeResult& r, std::string& name) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
    r.error = std::string("cannot decode picture: ") + img.message;
    png_image_free(&img);
    return;
  }
  // Size check before the pixels are allocated.
  if (!WithinLimits(img.width, img.height, limits, r.error) ||
      !WithinDecodedBudget(static_cast<int>(img.width), static_cast<int>(img.height), limits, r.error)) {
    png_image_free(&img);
    return;
  }
  // Set between the two read calls: it makes libpng turn palette, grey or 16-bit samples into
  // 8-bit RGBA, the four bytes a pixel that NewTexture allocates.
  img.format = PNG_FORMAT_RGBA;
  engine::TexturePtr tex = NewTexture(static_cast<int>(img.width), static_cast<int>(img.height), std::move(name));
  // Files store the top row first; textures keep row 0 at the bottom, which
  // a negative stride gives.
  const png_int_32 stride = -static_cast<png_int_32>(img.width * 4);
  if (!png_image_finish_read(&img, nullptr, tex->rgba.data(), stride, nullptr)) {
    r.error = std::string("cannot decode picture: ") + img.message;
    png_image_free(&img);
    return;
  }
  png_image_free(&img);
  r.texture = std::move(tex);
}

struct PngSource {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

// `at` never passes the size, so the subtraction cannot wrap. png_error does not return, so
// truncated data never reaches the memcpy.
void PngRead(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (src->bytes.size() - src->at < n) png_error(png, "truncated data");
  std::memcpy(out, src->bytes.data() + src->at, n);
  src->at += n;
}

struct PngFailure {
  char message[128] = {};
};

// libpng requires this handler not to return. The message, cut to 127 characters, is stored before
// the jump back to the setjmp in ReadPngReduced.
void PngFail(png_structp png, png_const_charp message) {
  auto* f = static_cast<PngFailure*>(png_get_error_ptr(png));
  std::snprintf(f->message, sizeof f->message, "%s", message);
  png_longjmp(png, 1);
}

void PngQuiet(png_structp, png_const_charp) {}

// Plain C state only between setjmp and longjmp: the buffers are made by the
// caller. Reads the picture row by row into `out` reduced to dw x dh with the
// box filter of ScaleToLargestSide, whose result it matches exactly. False
// with `whole` set when the file must be read whole first.
bool ReadPngReduced(png_structp png, png_infop info, PngFailure& failure, std::vector<uint8_t>& row,
                    std::vector<uint32_t>& acc, engine::Texture2D& out, const ImageLimits& limits, bool& whole,
                    std::string& error) {
  // Must come before the first read call, since libpng errors below land here. Rows already
  // written to `out` are discarded with the caller's texture.
  if (setjmp(png_jmpbuf(png))) {
    error = std::string("cannot decode picture: ") + failure.message;
    return false;
  }
  png_read_info(png, info);
  const int sw = static_cast<int>(png_get_image_width(png, info));
  const int sh = static_cast<int>(png_get_image_height(png, info));
  if (!WithinLimits(sw, sh, limits, error)) return false;
  // Read whole, then reduced: interlaced files (every pass is needed before a
  // row is complete), and 16-bit or gamma-marked ones, whose samples the
  // whole-picture reader converts to sRGB, so both ways show the same.
  png_fixed_point gamma = 0;
  // libpng gives gamma times 100000: a file marked 45455 (1/2.2) stays on the row path, a linear
  // one marked 100000 does not. A file without the mark counts as ordinary.
  const bool otherGamma = png_get_gAMA_fixed(png, info, &gamma) != 0 && (gamma < 44955 || gamma > 45955);
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || png_get_bit_depth(png, info) == 16 || otherGamma) {
    // No error is set here; `whole` alone tells the caller that this is not a failure.
    whole = true;
    return false;
  }
  // The type as stored in the file, which the steps below bring to RGBA. A 1-bit grey file without
  // transparency is widened to 8 bits, spread to three channels and given 255 as its fourth byte.
  const int colour = png_get_color_type(png, info);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
  const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (trns) png_set_tRNS_to_alpha(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(colour & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  // Makes the row size below reflect the conversions just requested; without it the check would
  // see the file's own layout.
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(sw) * 4) {
    error = "cannot decode picture: unexpected colour layout";
    return false;
  }
  int dw = 0, dh = 0;
  FitSize(sw, sh, limits.fitSide, dw, dh);
  if (!WithinDecodedBudget(dw, dh, limits, error)) return false;
  out.width = dw;
  out.height = dh;
  out.rgba.assign(size_t(dw) * size_t(dh) * 4, 0);
  row.resize(size_t(sw) * 4);
  acc.resize(size_t(sw) * 4);
  // Texture rows count from the bottom: the file's first row is texture row
  // sh - 1, so the target rows fill from the top one down.
  for (int ty = dh - 1; ty >= 0; --ty) {
    // Rows y0 to y1 - 1 make up target row ty. With sh = 5 and dh = 2, ty 1 takes rows 2 to 4 and
    // ty 0 takes rows 0 and 1. As dh is at most sh, the bands meet without gap or overlap, so each
    // file row is read once and in order.
    const int y0 = static_cast<int>(static_cast<int64_t>(ty) * sh / dh);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(ty + 1) * sh / dh));
    std::fill(acc.begin(), acc.end(), 0u);
    for (int y = y1 - 1; y >= y0; --y) {
      png_read_row(png, row.data(), nullptr);
      for (size_t i = 0; i < row.size(); ++i) acc[i] += row[i];
    }
    for (int x = 0; x < dw; ++x) {
      const int x0 = static_cast<int>(static_cast<int64_t>(x) * sw / dw);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * sw / dw));
      uint64_t sum[4] = {0, 0, 0, 0};
      for (int xx = x0; xx < x1; ++xx)
        for (int c = 0; c < 4; ++c) sum[c] += acc[size_t(xx) * 4 + c];
      const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
      uint8_t* q = &out.rgba[(size_t(ty) * size_t(dw) + size_t(x)) * 4];
      // Half the count is added to round to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4
      // = 3.
      for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return true;
}

void DecodePngFull(std::span<const uint8_t> bytes, const ImageLimits& limits, DecodeResult& r, std::string& name);

void DecodePng(std::span<const uint8_t> bytes, const ImageLimits& limits, DecodeResult& r, std::string& name) {
  if (limits.fitSide <= 0) {
    DecodePngFull(bytes, limits, r, name);
    return;
  }
  PngFailure failure;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, &PngFail, &PngQuiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    r.error = "cannot decode picture: out of memory";
    return;
  }
  PngSource source{bytes, 0};
  png_set_read_fn(png, &source, &PngRead);
  png_set_user_limits(png, static_cast<png_uint_32>(limits.maxSide), static_cast<png_uint_32>(limits.maxSide));
  std::vector<uint8_t> row;
  std::vector<uint32_t> acc;
  auto tex = std::make_shared<engine::Texture2D>();
  tex->name = name;
  bool readWhole = false;
  const bool ok = ReadPngReduced(png, info, failure, row, acc, *tex, limits, readWhole, r.error);
  // ReadPngReduced never frees these, so this one call serves success, failure and the switch to
  // whole reading.
  png_destroy_read_struct(&png, &info, nullptr);
  if (ok) {
    r.texture = std::move(tex);
    return;
  }
  if (!readWhole) return;
  ImageLimits whole = limits;
  whole.fitSide = 0;
  // The budget is for the picture that is kept, so it is lifted here and tested after the
  // reduction: an interlaced 2000 x 1000 file takes 8,000,000 bytes whole but 8192 at fitSide 64.
  // maxSide and maxPixels still hold.
  whole.maxDecodedBytes = 0;
  DecodePngFull(bytes, whole, r, name);
  if (r.texture) {
    engine::TexturePtr fit = ScaleToLargestSide(*r.texture, limits.fitSide);
    r.texture.reset();
    if (WithinDecodedBudget(fit->width, fit->height, limits, r.error)) r.texture = std::move(fit);
  }
}

// mgr must stay the first member: libjpeg hands back only a pointer to it, which the callbacks
// cast to the whole struct.
struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires this not to return; the text is formatted before the jump to the setjmp in
// DecodeJpegInto.
void JpegFail(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegError*>(cinfo->err);
  cinfo->err->format_message(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {}

// A progressive file of thousands of tiny scans costs a long decode for a few
// bytes; no real picture needs this many.
constexpr int kMaxJpegScans = 256;

// libjpeg calls this as it works, so reaching scan 257 ends the decode midway with this function's
// own message.
void JpegProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxJpegScans) {
    auto* e = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(e->message, sizeof e->message, "too many scans");
    std::longjmp(e->jump, 1);
  }
}

// Plain C state only between setjmp and longjmp: the texture is made before.
bool DecodeJpegInto(std::span<const uint8_t> bytes, const ImageLimits& limits, jpeg_decompress_struct& cinfo,
                    JpegError& err, engine::TexturePtr& tex, std::string& name, std::string& error) {
  jpeg_progress_mgr progress{};
  progress.progress_monitor = &JpegProgress;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = &JpegFail;
  err.mgr.emit_message = &JpegQuiet;
  err.message[0] = 0;
  if (setjmp(err.jump)) {
    error = std::string("cannot decode picture: ") + err.message;
    return false;
  }
  jpeg_create_decompress(&cinfo);
  // Set after jpeg_create_decompress, which clears the struct apart from err and client_data.
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = 64L * 1024 * 1024;
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (!WithinLimits(cinfo.image_width, cinfo.image_height, limits, error)) return false;
  // jpeg_read_header picks a default output colour space, so this choice must follow it.
  // libjpeg-turbo fills the alpha byte with 255.
  cinfo.out_color_space = JCS_EXT_RGBA;
  if (limits.fitSide > 0) {
    // libjpeg's own reduction (1/2, 1/4, 1/8) as far as it stays above the
    // size shown; the rest is filtered after.
    const unsigned largest = std::max(cinfo.image_width, cinfo.image_height);
    // The loop tests the next halving, rounded up, before taking it. For a largest side of 1000
    // and fitSide 200 it sees 500, 250 and then 125, which is too small, so denom stays 4 and the
    // decode gives 250. For fitSide 100 it goes on to 8 and gives 125.
    unsigned denom = 1;
    while (denom < 8 && (largest + denom * 2 - 1) / (denom * 2) >= static_cast<unsigned>(limits.fitSide)) denom *= 2;
    cinfo.scale_num = 1;
    cinfo.scale_denom = denom;
  }
  jpeg_start_decompress(&cinfo);
  const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
  if (!WithinLimits(w, h, limits, error) || cinfo.output_components != 4) {
    if (error.empty()) error = "cannot decode picture: unexpected colour layout";
    return false;
  }
  int fw = 0, fh = 0;
  FitSize(w, h, limits.fitSide, fw, fh);
  // The budget is held against the size left after the last reduction: a 250 x 250 decode for
  // fitSide 200 counts as 200 x 200, or 160000 bytes.
  if (!WithinDecodedBudget(fw, fh, limits, error)) return false;
  if (!tex) tex = NewTexture(w, h, std::move(name));
  const size_t row = size_t(w) * 4;
  while (cinfo.output_scanline < cinfo.output_height) {
    // Scanline 0 is the top and goes to texture row h - 1. jpeg_read_scanlines advances
    // output_scanline, which ends the loop.
    JSAMPROW line = &tex->rgba[size_t(h - 1 - static_cast<int>(cinfo.output_scanline)) * row];
    jpeg_read_scanlines(&cinfo, &line, 1);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

void DecodeJpeg(std::span<const uint8_t> bytes, const ImageLimits& limits, DecodeResult& r, std::string& name) {
  jpeg_decompress_struct cinfo;
  // Zeroed so that jpeg_destroy_decompress finds no memory manager and does nothing if creation
  // failed early.
  std::memset(&cinfo, 0, sizeof cinfo);
  JpegError err;
  engine::TexturePtr tex;
  const bool ok = DecodeJpegInto(bytes, limits, cinfo, err, tex, name, r.error);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) return;
  if (limits.fitSide > 0 && std::max(tex->width, tex->height) > limits.fitSide)
    tex = ScaleToLargestSide(*tex, limits.fitSide);
  r.texture = std::move(tex);
}

}  // namespace

DecodeResult DecodeImage(std::span<const uint8_t> bytes, std::string name, ImageLimits limits) {
  DecodeResult r;
  if (bytes.empty()) {
    r.error = "no image data";
    return r;
  }
  if (bytes.size() > limits.maxBytes) {
    r.error = "image data too large";
    return r;
  }
  if (IsPng(bytes)) DecodePng(bytes, limits, r, name);
  else if (IsJpeg(bytes)) DecodeJpeg(bytes, limits, r, name);
  else r.error = "not a PNG or JPEG picture";
  return r;
}

DecodeResult DecodeImage(const std::vector<uint8_t>& bytes, std::string name, ImageLimits limits) {
  return DecodeImage(std::span<const uint8_t>(bytes), std::move(name), limits);
}

engine::TexturePtr ScaleToLargestSide(const engine::Texture2D& src, int maxSide) {
  auto out = std::make_shared<engine::Texture2D>();
  out->name = src.name;
  const int sw = src.width, sh = src.height;
  // The result is never null: an unusable source or maxSide gives a texture with the name and no
  // scaled pixels.
  if (sw <= 0 || sh <= 0 || src.rgba.size() < size_t(sw) * size_t(sh) * 4 || maxSide <= 0) return out;
  if (std::max(sw, sh) <= maxSide) {
    *out = src;
    return out;
  }
  int dw = 0, dh = 0;
  FitSize(sw, sh, maxSide, dw, dh);
  out->width = dw;
  out->height = dh;
  out->rgba.assign(size_t(dw) * size_t(dh) * 4, 0);
  // Box filter: each target pixel averages the source pixels it covers.
  for (int y = 0; y < dh; ++y) {
    // The same bands as in ReadPngReduced, which promises an identical result, so the two must
    // change together.
    int y0 = static_cast<int>(static_cast<int64_t>(y) * sh / dh);
    int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * sh / dh));
    for (int x = 0; x < dw; ++x) {
      int x0 = static_cast<int>(static_cast<int64_t>(x) * sw / dw);
      int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * sw / dw));
      uint64_t acc[4] = {0, 0, 0, 0};
      for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) {
          const uint8_t* p = &src.rgba[(size_t(yy) * size_t(sw) + size_t(xx)) * 4];
          for (int c = 0; c < 4; ++c) acc[c] += p[c];
        }
      uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
      uint8_t* q = &out->rgba[(size_t(y) * size_t(dw) + size_t(x)) * 4];
      for (int c = 0; c < 4; ++c) q[c] = static_cast<uint8_t>((acc[c] + n / 2) / n);
    }
  }
  return out;
}

std::vector<uint8_t> EncodePng(const engine::Texture2D& t) {
  std::vector<uint8_t> out;
  if (t.width <= 0 || t.height <= 0 || t.rgba.size() < size_t(t.width) * size_t(t.height) * 4) return out;
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(t.width);
  img.height = static_cast<png_uint_32>(t.height);
  img.format = PNG_FORMAT_RGBA;
  // A negative row stride writes the bottom row last, so the file is top-first.
  const png_int_32 stride = -static_cast<png_int_32>(t.width * 4);
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size, which the second call takes as the room it
  // has.
  if (!png_image_write_to_memory(&img, nullptr, &size, 0, t.rgba.data(), stride, nullptr)) {
    png_image_free(&img);
    return {};
  }
  out.resize(size);
  if (!png_image_write_to_memory(&img, out.data(), &size, 0, t.rgba.data(), stride, nullptr)) {
    png_image_free(&img);
    return {};
  }
  out.resize(size);
  png_image_free(&img);
  return out;
}

}  // namespace platform
