/*
 * Checks that PNG and JPEG bytes become textures with the right pixels, size and row order, and
 * that bad or oversized input yields an error text instead of a texture. Pictures are built in
 * memory by the helpers here, encoded, and passed through DecodeImage, with ImageLimits setting
 * the caps and the size to reduce to. Reduced decodes are compared with ScaleToLargestSide applied
 * to the full picture, so the two paths must agree byte for byte on PNGs. The last tests cover the
 * cache that holds decoded pictures within a byte budget and the decoder that works away from the
 * frame thread.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <png.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/image/Image.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/PictureCache.h"

using namespace platform;

namespace {
// Cells with an odd x + y are opaque red, the others half-transparent blue, so averaging an even
// mix gives 0.5 red, 0.5 blue and 0.75 alpha.
engine::Texture2D Checker(int w, int h) {
  engine::Texture2D t(w, h, "checker");
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, (x + y) % 2 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 1, 0.5f));
  return t;
}
// Lets a table row start from the default limits and change one field inline. The parameter is a
// plain function pointer, so the lambda passed in cannot capture anything.
ImageLimits Limits(void (*set)(ImageLimits&)) {
  ImageLimits l;
  set(l);
  return l;
}
}  // namespace

TEST(Image, PngRoundTripKeepsPixelsAndRowOrder) {
  engine::Texture2D t = Checker(5, 3);
  // With three rows the checker looks the same upside down, and with five columns the same
  // mirrored, so without this marker a flipped decode would still compare equal.
  t.SetPixel(0, 0, engine::Color(0, 1, 0, 1));  // bottom-left marker
  std::vector<uint8_t> png = EncodePng(t);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  DecodeResult d = DecodeImage(png, "back");
  ASSERT_TRUE(d) << d.error;
  EXPECT_EQ(d.texture->width, 5);
  EXPECT_EQ(d.texture->height, 3);
  EXPECT_EQ(d.texture->name, "back");
  EXPECT_EQ(d.texture->rgba, t.rgba);
}

TEST(Image, BadInputIsReportedNotDecoded) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    ImageLimits limits;
  };
  std::vector<uint8_t> png = EncodePng(Checker(64, 32));
  std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  // The last three rows reuse one valid 64 x 32 picture and tighten a single limit each: its side
  // of 64 exceeds 32, and its 2048 pixels exceed 1000.
  Case cases[] = {
      {"empty", {}, {}},
      {"not a picture", {'<', 'h', 't', 'm', 'l', '>'}, {}},
      {"truncated", cut, {}},
      {"larger than the side limit", png, Limits([](ImageLimits& l) { l.maxSide = 32; })},
      {"more pixels than allowed", png, Limits([](ImageLimits& l) { l.maxPixels = 1000; })},
      {"more bytes than allowed", png, Limits([](ImageLimits& l) { l.maxBytes = 10; })},
  };
  for (auto& c : cases) {
    DecodeResult d = DecodeImage(c.bytes, "x", c.limits);
    EXPECT_FALSE(d) << c.what;
    EXPECT_FALSE(d.error.empty()) << c.what;
  }
}

TEST(Image, ScaleToLargestSideKeepsAspectAndAverages) {
  engine::Texture2D t = Checker(400, 200);
  auto s = ScaleToLargestSide(t, 100);
  EXPECT_EQ(s->width, 100);
  EXPECT_EQ(s->height, 50);
  // each target pixel covers 4x4 checker cells: half red, half blue
  engine::Color c = s->GetPixel(10, 10);
  EXPECT_NEAR(c.r, 0.5f, 0.01f);
  EXPECT_NEAR(c.b, 0.5f, 0.01f);
  EXPECT_NEAR(c.a, 0.75f, 0.01f);
  auto tall = ScaleToLargestSide(Checker(10, 3000), 1024);
  EXPECT_EQ(tall->height, 1024);
  // 10 * 1024 / 3000 is 3.41, which comes out as 3.
  EXPECT_EQ(tall->width, 3);
  // A picture already smaller than the target is not enlarged; its pixels come back unchanged.
  auto same = ScaleToLargestSide(t, 1024);
  EXPECT_EQ(same->width, 400);
  EXPECT_EQ(same->rgba, t.rgba);
}

namespace {
// A baseline JPEG of the picture, top row first as files store it.
std::vector<uint8_t> EncodeJpeg(int w, int h, void (*pixel)(int x, int y, uint8_t* rgb)) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error handler must be in place before jpeg_create_compress, which can itself report an
  // error through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // Starting from null and zero makes jpeg_mem_dest allocate the buffer itself and grow it as
  // needed. The caller then owns it, so the bytes are copied out below before free releases it.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Derives its settings from in_color_space, so the colour space has to be set first; the quality
  // call then adjusts those defaults.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixel(x, y, &row[size_t(x) * 3]);
    // libjpeg takes an array of row pointers. One row is passed per call, which lets the same
    // buffer be refilled for the next.
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<uint8_t> bytes(out, out + size);
  jpeg_destroy_compress(&c);
  free(out);
  return bytes;
}

// Rewrites the frame size the JPEG header announces.
void SetJpegSize(std::vector<uint8_t>& j, int w, int h) {
  // Starts past the two-byte start marker and looks for a baseline (C0) or progressive (C2) frame
  // header. After the marker come two length bytes and one precision byte, then height and width,
  // high byte first: 60000 is 0xEA60, stored as EA 60. The bound keeps all four writes inside the
  // vector, and data without such a marker is left as it was.
  for (size_t i = 2; i + 9 < j.size(); ++i)
    if (j[i] == 0xFF && (j[i + 1] == 0xC0 || j[i + 1] == 0xC2)) {
      j[i + 5] = uint8_t(h >> 8), j[i + 6] = uint8_t(h), j[i + 7] = uint8_t(w >> 8), j[i + 8] = uint8_t(w);
      return;
    }
}
}  // namespace

TEST(Image, JpegDecodesWithItsTopRowLast) {
  // Top half red, bottom half green.
  std::vector<uint8_t> jpg = EncodeJpeg(32, 16, [](int, int y, uint8_t* p) {
    p[0] = y < 8 ? 255 : 0, p[1] = y < 8 ? 0 : 255, p[2] = 0;
  });
  DecodeResult d = DecodeImage(jpg, "photo");
  ASSERT_TRUE(d) << d.error;
  EXPECT_EQ(d.texture->width, 32);
  EXPECT_EQ(d.texture->height, 16);
  // Texture rows count from the bottom while the file starts at the top: y = 13 is file row 2, in
  // the red half, and y = 2 is file row 13, in the green. Both lie away from the colour edge,
  // where JPEG loss is greatest.
  engine::Color bottom = d.texture->GetPixel(4, 2), top = d.texture->GetPixel(4, 13);
  EXPECT_GT(top.r, 0.9f);
  EXPECT_LT(top.g, 0.1f);
  EXPECT_GT(bottom.g, 0.9f);
  EXPECT_LT(bottom.r, 0.1f);
  // JPEG stores no alpha, so the decoder has to fill in full opacity.
  EXPECT_FLOAT_EQ(top.a, 1.0f);
}

TEST(Image, OnlyPngAndJpegWithinTheSizeCapsAreDecoded) {
  std::vector<uint8_t> jpg = EncodeJpeg(16, 16, [](int x, int y, uint8_t* p) { p[0] = p[1] = p[2] = uint8_t(x * y); });
  std::vector<uint8_t> huge = jpg;
  SetJpegSize(huge, 60000, 60000);  // a small file claiming 14 GB of pixels
  std::vector<uint8_t> wide = jpg;
  // One pixel past the 4096 cap, with the other side left small, so only the side limit can refuse
  // it.
  SetJpegSize(wide, 4097, 16);
  std::vector<uint8_t> png = EncodePng(Checker(64, 64));
  // A PNG header altered to claim 5000 x 5000 fails its checksum.
  std::vector<uint8_t> bigPng = png;
  // Bytes 16 to 19 of a PNG hold the width and 20 to 23 the height, high byte first. 5000 is
  // 0x1388, and the upper two bytes of each are already zero for a 64-pixel side.
  bigPng[18] = 0x13, bigPng[19] = 0x88, bigPng[22] = 0x13, bigPng[23] = 0x88;
  // Twenty bytes cover just the start marker and the JFIF segment, so the data ends before any
  // frame size is announced.
  std::vector<uint8_t> cutJpeg(jpg.begin(), jpg.begin() + 20);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  const Case cases[] = {
      {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "not a PNG or JPEG picture"},
      {"bmp", {'B', 'M', 0x3a, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}, "not a PNG or JPEG picture"},
      {"jpeg larger than 4096 on a side", wide, "picture too large: 4097 x 16"},
      {"jpeg bomb", huge, "picture too large: 60000 x 60000"},
      {"png bomb", bigPng, nullptr},
      {"jpeg cut inside its header", cutJpeg, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DecodeResult d = DecodeImage(c.bytes, "x");
    EXPECT_FALSE(d);
    // A null error means the row requires some message without fixing its wording.
    if (c.error) EXPECT_EQ(d.error, c.error);
    else EXPECT_FALSE(d.error.empty());
  }
  // The unaltered sources decode, so the rejections above come from the edits and not from the
  // pictures themselves.
  EXPECT_TRUE(DecodeImage(jpg, "x"));
  EXPECT_TRUE(DecodeImage(png, "x"));
}

namespace {
// A PNG written by libpng's own writer in any layout: 8 or 16 bits, grey or
// colour, with or without alpha, interlaced or not. `value(x, y, channel)`
// gives each sample.
std::vector<uint8_t> WritePng(int w, int h, int depth, int colour, bool interlaced, int (*value)(int, int, int)) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng delivers the file in pieces, each appended to out. The callback is a C function pointer
  // and cannot capture, so the vector travels as the io pointer.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, w, h, depth, colour, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The channel count follows from the colour type, so it can be read only after png_set_IHDR.
  const int channels = png_get_channels(png, info), bytes = depth / 8;
  // Allocated at full size up front: pointers keeps addresses into these rows, which must stay put
  // until png_write_png has read them.
  std::vector<std::vector<png_byte>> rows(h, std::vector<png_byte>(size_t(w) * channels * bytes));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        const int v = value(x, y, c);
        png_byte* at = &rows[y][(size_t(x) * channels + c) * bytes];
        // PNG stores 16-bit samples high byte first. At 8 bits only the low byte of the value is
        // kept.
        if (bytes == 2) at[0] = png_byte(v >> 8), at[1] = png_byte(v);
        else at[0] = png_byte(v);
      }
    pointers.push_back(rows[y].data());
  }
  png_set_rows(png, info, pointers.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}
}  // namespace

TEST(Image, EveryPngLayoutReducesAsTheWholePictureWould) {
  struct Case {
    const char* name;
    int depth, colour;
    bool interlaced;
  };
  const Case cases[] = {
      {"grey", 8, PNG_COLOR_TYPE_GRAY, false},
      {"grey and alpha, 16 bits", 16, PNG_COLOR_TYPE_GRAY_ALPHA, false},
      {"colour, 16 bits", 16, PNG_COLOR_TYPE_RGB, false},
      {"colour and alpha, interlaced", 8, PNG_COLOR_TYPE_RGB_ALPHA, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Multiplying by 257 repeats a byte in both halves of a 16-bit value: at x = 1, y = 0, channel
    // 0 the sample is 37 * 257 = 9509, or 0x2525. The 8-bit layouts keep 0x25, so both depths
    // describe the same picture.
    const std::vector<uint8_t> file = WritePng(90, 70, c.depth, c.colour, c.interlaced, [](int x, int y, int ch) {
      return ((x * 37 + y * 11 + ch * 53) % 256) * 257;
    });
    DecodeResult whole = DecodeImage(file, "p");
    ASSERT_TRUE(whole) << whole.error;
    ImageLimits fit;
    fit.fitSide = 30;
    DecodeResult reduced = DecodeImage(file, "p", fit);
    ASSERT_TRUE(reduced) << reduced.error;
    EXPECT_EQ(reduced.texture->width, 30);
    // 70 * 30 / 90 is 23.33, which comes out as 23.
    EXPECT_EQ(reduced.texture->height, 23);
    EXPECT_EQ(reduced.texture->rgba, ScaleToLargestSide(*whole.texture, 30)->rgba);
  }
}

TEST(Image, PicturesDecodeReducedToTheSizeShown) {
  // The channels repeat at different periods and the blue one depends on x * y, so swapped,
  // skipped or shifted rows change the averages.
  auto gradient = [](int w, int h) {
    engine::Texture2D t(w, h, "g");
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        t.SetPixel(x, y, engine::Color(float(x % 251) / 250, float(y % 241) / 240, float((x * y) % 7) / 6, 0.5f));
    return t;
  };
  // Read row by row, a PNG comes out as the whole picture filtered down would.
  struct Case {
    int w, h, side, outW, outH;
  };
  // The short side is scaled and cut to a whole number: 97 * 40 / 311 is 12.47, giving 12. A
  // 50-pixel picture stays as it is under a target of 64, and 3 * 100 / 1000 is 0.3, which is held
  // at 1 so that no side vanishes.
  for (const Case& c : {Case{300, 200, 30, 30, 20}, Case{97, 311, 40, 12, 40}, Case{50, 50, 64, 50, 50},
                        Case{1000, 3, 100, 100, 1}}) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " to " + std::to_string(c.side));
    const engine::Texture2D source = gradient(c.w, c.h);
    const std::vector<uint8_t> png = EncodePng(source);
    // The limits stay at their defaults, so despite its name this result is the reference that is
    // scaled down for the comparison below.
    DecodeResult reduced = DecodeImage(png, "p", Limits([](ImageLimits&) {}));
    ASSERT_TRUE(reduced);
    ImageLimits fit;
    fit.fitSide = c.side;
    DecodeResult d = DecodeImage(png, "p", fit);
    ASSERT_TRUE(d) << d.error;
    EXPECT_EQ(d.texture->width, c.outW);
    EXPECT_EQ(d.texture->height, c.outH);
    EXPECT_EQ(d.texture->rgba, ScaleToLargestSide(*reduced.texture, c.side)->rgba);
  }
  // The largest picture a board may be sent, kept at the size of its avatar.
  engine::Texture2D big(4096, 4096, "big");
  for (int y = 0; y < 4096; y += 512)
    for (int x = 0; x < 4096; ++x) big.SetPixel(x, y, engine::Color(1, 0, 0, 1));
  ImageLimits avatar;
  avatar.fitSide = 64;
  DecodeResult small = DecodeImage(EncodePng(big), "big", avatar);
  ASSERT_TRUE(small) << small.error;
  EXPECT_EQ(small.texture->width, 64);
  EXPECT_EQ(small.texture->rgba.size(), 64u * 64 * 4);
  // JPEGs through libjpeg's scaled decode.
  std::vector<uint8_t> jpg = EncodeJpeg(800, 400, [](int, int y, uint8_t* p) {
    p[0] = y < 200 ? 255 : 0, p[1] = y < 200 ? 0 : 255, p[2] = 0;
  });
  DecodeResult photo = DecodeImage(jpg, "photo", avatar);
  ASSERT_TRUE(photo) << photo.error;
  EXPECT_EQ(photo.texture->width, 64);
  EXPECT_EQ(photo.texture->height, 32);
  // The result is 32 rows high and counted from the bottom, so y = 28 lies near the top of the
  // photo and y = 3 near its foot.
  EXPECT_GT(photo.texture->GetPixel(10, 28).r, 0.9f);  // the top stays red
  EXPECT_GT(photo.texture->GetPixel(10, 3).g, 0.9f);
  // A picture that could not be kept is refused before its pixels exist.
  ImageLimits tight = avatar;
  // 64 x 32 at 4 bytes a pixel is 8192 bytes, and the limit is one less. Both sources below have a
  // 2:1 shape and reduce to that size, so they share one message, which names the reduced size
  // rather than the size in the file.
  tight.maxDecodedBytes = 64 * 32 * 4 - 1;
  for (const auto& bytes : {EncodePng(gradient(300, 150)), jpg}) {
    DecodeResult refused = DecodeImage(bytes, "x", tight);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, "picture too large to keep: 64 x 32");
  }
  std::vector<uint8_t> cut = EncodePng(gradient(300, 200));
  // Truncation has to be reported on the reducing path too, not returned as a partly filled
  // picture.
  cut.resize(cut.size() / 2);
  DecodeResult broken = DecodeImage(cut, "x", avatar);
  EXPECT_FALSE(broken);
  EXPECT_FALSE(broken.error.empty());
}

TEST(PictureCache, KeepsTheRecentlyUsedWithinItsBudgetAndRefusesWhatCannotFit) {
  auto picture = [](int side) { return std::make_shared<engine::Texture2D>(side, side, "p"); };
  // Room for exactly three 64 x 64 pictures at 4 bytes a pixel: 3 * 16384 = 49152 bytes.
  PictureCache cache(3 * 64 * 64 * 4);
  EXPECT_TRUE(cache.Put("a", picture(64)));
  EXPECT_TRUE(cache.Put("b", picture(64)));
  EXPECT_TRUE(cache.Put("c", picture(64)));
  ASSERT_NE(cache.Find("a"), nullptr);  // "b" is now the oldest
  EXPECT_TRUE(cache.Put("d", picture(64)));
  EXPECT_EQ(cache.Find("b"), nullptr);
  EXPECT_NE(cache.Find("a"), nullptr);
  EXPECT_EQ(cache.bytes(), 3u * 64 * 64 * 4);
  // 111 * 111 * 4 is 49284 bytes, just over the whole budget, so emptying the cache would not make
  // room; a side of 110 would need 48400.
  EXPECT_FALSE(cache.Put("huge", picture(111)));
  EXPECT_EQ(cache.Find("huge"), nullptr);
  EXPECT_EQ(cache.size(), 3u);  // nothing was let go for it
  EXPECT_EQ(cache.LimitsFor(64).fitSide, 64);
  EXPECT_EQ(cache.LimitsFor(64).maxDecodedBytes, cache.budget());
}

TEST(ImageDecoder, PicturesDecodeOffTheFrameThreadAndArriveInTheFrameLoop) {
  engine::Engine e;
  // The engine takes ownership; the returned pointer is used at the end to read the pending count.
  auto* decoder = e.AddService(std::make_unique<ImageDecoder>());
  struct Viewer : engine::Component {
    std::string bytes;
    std::optional<DecodeResult> result;
    std::thread::id resumedOn;
    engine::Task Show() {
      DecodeResult r = co_await DecodeImageAsync(bytes, "avatar");
      resumedOn = std::this_thread::get_id();
      result = std::move(r);
    }
  };
  std::vector<uint8_t> png = EncodePng(Checker(300, 200));
  auto* shown = engine::GameObject::New("shown")->AddComponent<Viewer>();
  auto* gone = engine::GameObject::New("gone")->AddComponent<Viewer>();
  for (Viewer* v : {shown, gone}) {
    v->bytes.assign(png.begin(), png.end());
    v->StartTask(v->Show());
  }
  EXPECT_FALSE(shown->result);  // not decoded inside the frame that asked
  // This viewer goes away while its request is outstanding. It is not touched again, but its
  // request must still leave the pending count.
  engine::Destroy(gone->gameObject());
  // Simulated steps take almost no real time, so the sleep gives the worker a chance to run. The
  // loop ends once the result arrives and gives up after 500 frames, at least a second of waiting.
  for (int i = 0; i < 500 && !shown->result; ++i) {
    e.Step(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(shown->result);
  // The line above checks that a result arrived at all; this one checks that the decode it carries
  // succeeded.
  ASSERT_TRUE(*shown->result) << shown->result->error;
  EXPECT_EQ(shown->result->texture->width, 300);
  EXPECT_EQ(shown->result->texture->name, "avatar");
  // The task must resume on the thread that calls Step, which here is the test's own.
  EXPECT_EQ(shown->resumedOn, std::this_thread::get_id());
  e.Step(1.0 / 60);
  EXPECT_EQ(decoder->pending(), 0);
}
