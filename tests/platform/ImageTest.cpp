#include <gtest/gtest.h>

#include "platform/image/Image.h"

using namespace platform;

namespace {
engine::Texture2D Checker(int w, int h) {
  engine::Texture2D t(w, h, "checker");
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t.SetPixel(x, y, (x + y) % 2 ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 1, 0.5f));
  return t;
}
ImageLimits Limits(void (*set)(ImageLimits&)) {
  ImageLimits l;
  set(l);
  return l;
}
}  // namespace

TEST(Image, PngRoundTripKeepsPixelsAndRowOrder) {
  engine::Texture2D t = Checker(5, 3);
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
  EXPECT_EQ(tall->width, 3);
  auto same = ScaleToLargestSide(t, 1024);
  EXPECT_EQ(same->width, 400);
  EXPECT_EQ(same->rgba, t.rgba);
}
