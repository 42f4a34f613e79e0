// Number formats, UTF-8 helpers and MD5.
#include <gtest/gtest.h>

#include "platform/text/Fmt.h"

using namespace platform;

// Fixes the exact output of the number, UTF-8 and MD5 helpers with tables of inputs and expected
// text. Floats keep at most seven significant digits: 1234567 stays plain, 12345678 is rounded to
// 1.234568E+07, and 0.00001 turns to an exponent while 0.0001 does not. Negative zero loses its
// sign.
TEST(Fmt, FloatShortestGeneralFormTable) {
  struct Case {
    float v;
    const char* text;
  };
  Case cases[] = {
      {10, "10"}, {2.5f, "2.5"}, {0.1f, "0.1"}, {0, "0"}, {-0.f, "0"}, {-1.25f, "-1.25"},
      {1234567, "1234567"}, {12345678, "1.234568E+07"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"},
      {1.0f / 3, "0.3333333"}, {100.05f, "100.05"}, {1e7f, "1E+07"},
  };
  for (auto& c : cases) EXPECT_EQ(Fmt::Float(c.v), c.text) << c.text;
}

TEST(Fmt, DoubleIntFixedAndPadTable) {
  // The sum is really 0.30000000000000004; fifteen significant digits round that away.
  EXPECT_EQ(Fmt::Double(0.1 + 0.2), "0.3");
  EXPECT_EQ(Fmt::Double(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(Fmt::Double(123456789012.5), "123456789012.5");
  EXPECT_EQ(Fmt::Int(-2147483648LL), "-2147483648");

  struct Case {
    double v;
    int places;
    const char* text;
  };
  // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. A result of zero has no sign, as
  // -0.4 shows.
  Case fixed[] = {
      {2.675, 2, "2.68"},  // as shown, not as stored in binary (2.67499...)
      {0.125, 2, "0.13"},  {1.005, 2, "1.01"}, {2.5, 0, "3"},   {-2.5, 0, "-3"},
      {-0.4, 0, "0"},      {9.995, 2, "10.00"}, {12, 1, "12.0"}, {1234.5678, 1, "1234.6"},
      {0.05, 1, "0.1"},    {1e20, 0, "100000000000000000000"},
  };
  for (auto& c : fixed) EXPECT_EQ(Fmt::Fixed(c.v, c.places), c.text) << c.v << " F" << c.places;
  EXPECT_EQ(Fmt::Fixed(2.675f, 2), "2.68");
  EXPECT_EQ(Fmt::Fixed(0.1f, 2), "0.10");

  EXPECT_EQ(Fmt::Pad2(5), "05");
  EXPECT_EQ(Fmt::Pad2(0), "00");
  EXPECT_EQ(Fmt::Pad2(59), "59");
  EXPECT_EQ(Fmt::Pad2(123), "123");
  // The sign does not count toward the two digits.
  EXPECT_EQ(Fmt::Pad2(-5), "-05");
}

TEST(Text, Utf8LengthAndTruncateNeverSplitACharacter) {
  // Counts code points, not bytes: six here, although the rupee sign alone takes three bytes.
  EXPECT_EQ(Utf8Length("Rs.₹10"), 6u);
  EXPECT_EQ(Utf8Truncate("₹₹₹", 2), "₹₹");
  EXPECT_EQ(Utf8Truncate("ab😀cd", 3), "ab😀");
  EXPECT_EQ(Utf8Truncate("abc", 10), "abc");
  EXPECT_EQ(Utf8Truncate("abc", 0), "");
  EXPECT_TRUE(Utf8Valid("₹ ok 😀"));
  // The rupee sign without its last byte.
  EXPECT_FALSE(Utf8Valid("\xe2\x82"));
  EXPECT_FALSE(Utf8Valid("\xc0\xaf"));  // overlong
}

TEST(Md5, Rfc1321TestSuite) {
  struct Case {
    const char* in;
    const char* hex;
  };
  Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (auto& c : cases) EXPECT_EQ(Md5Hex(c.in), c.hex) << c.in;
  // The explicit length keeps the zero byte in the input; only the digest's length is checked, 16
  // bytes as hex.
  EXPECT_EQ(Md5Hex(std::string_view("a\0b", 3)).size(), 32u);
}
