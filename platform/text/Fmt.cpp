/*
 * Turns numbers into text without consulting the locale, measures, cuts and checks UTF-8, and
 * hashes bytes to hexadecimal. Floating-point values take one of two routes: General limits the
 * significant digits, while FixedImpl takes the shortest text that reads back as the value and
 * lets RoundText round it as decimal digits. No state is kept between calls.
 */
#include "platform/text/Fmt.h"

#include <openssl/evp.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform {

std::string Fmt::Int(int64_t v) { return std::to_string(v); }

namespace {
// %g-style text with `digits` significant digits, trailing zeros dropped and
// the exponent written as E+07.
std::string General(double v, int digits) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";  // no "-0"
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
  std::string s(buf, r.ptr);
  auto e = s.find('e');
  std::string mant = e == std::string::npos ? s : s.substr(0, e);
  // Zeros may go only after a decimal point; without this test "100" would shrink to "1".
  if (mant.find('.') != std::string::npos) {
    while (mant.back() == '0') mant.pop_back();
    if (mant.back() == '.') mant.pop_back();
  }
  if (e == std::string::npos) return mant;
  return mant + "E" + s.substr(e + 1);
}

// Rounds the decimal text of |v| (digits and one optional '.') to `decimals`
// places, halves away from zero.
std::string RoundText(std::string digits, bool negative, int decimals) {
  auto dot = digits.find('.');
  std::string ip = dot == std::string::npos ? digits : digits.substr(0, dot);
  std::string fp = dot == std::string::npos ? "" : digits.substr(dot + 1);
  // Looks at the first dropped digit before resize cuts it off: "2.675" with 2 places has '5'
  // there, so 267 becomes 268 and then "2.68".
  bool up = static_cast<int>(fp.size()) > decimals && fp[decimals] >= '5';
  fp.resize(decimals, '0');
  std::string all = ip + fp;
  if (up) {
    int i = static_cast<int>(all.size()) - 1;
    for (; i >= 0; --i) {
      if (all[i] == '9') {
        all[i] = '0';
      } else {
        ++all[i];
        break;
      }
    }
    // The carry ran through a row of nines: 9.996 with 2 places goes from 999 to 000, then 1000,
    // and reads "10.00".
    if (i < 0) all.insert(all.begin(), '1');
  }
  std::string out = all.substr(0, all.size() - decimals);
  if (out.empty()) out = "0";
  if (decimals > 0) out += "." + all.substr(all.size() - decimals);
  // A value that rounds to nothing loses its sign, so -0.001 with 2 places is "0.00".
  bool zero = out.find_first_not_of("0.") == std::string::npos;
  return (negative && !zero ? "-" : "") + out;
}

template <class F>
std::string FixedImpl(F v, int decimals) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (decimals < 0) decimals = 0;
  char buf[512];
  // shortest text that reads back as the same value, in fixed notation
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
  return RoundText(std::string(buf, r.ptr), std::signbit(v), decimals);
}
}  // namespace

std::string Fmt::Float(float v) { return General(static_cast<double>(v), 7); }
std::string Fmt::Double(double v) { return General(v, 15); }
std::string Fmt::Fixed(double v, int decimals) { return FixedImpl(v, decimals); }
std::string Fmt::Fixed(float v, int decimals) { return FixedImpl(v, decimals); }

std::string Fmt::Pad2(int v) {
  char buf[16];
  // Widened before negating, because the negative of the smallest int does not fit in an int.
  if (v < 0) std::snprintf(buf, sizeof buf, "-%02lld", -static_cast<long long>(v));
  else std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

size_t Utf8Length(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string Utf8Truncate(std::string_view text, size_t maxCodePoints) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // Cuts where the first surplus code point starts, so the bytes of the one before it stay
      // together.
      if (n == maxCodePoints) return std::string(text.substr(0, i));
      ++n;
    }
  }
  return std::string(text);
}

bool Utf8Valid(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n;
    uint32_t cp;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { n = 1; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { n = 2; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { n = 3; cp = c & 0x07; }
    else return false;
    // The last continuation byte would lie at i + n; a sequence cut off by the end of the text is
    // invalid.
    if (i + n >= s.size()) return false;
    for (int k = 1; k <= n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (C0 80 decodes to 0, below the two-byte minimum 0x80), values past
    // the Unicode range and UTF-16 surrogates.
    if (cp < minimum[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

std::string Md5Hex(std::string_view data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  // A failed digest gives an empty string, not 32 digits.
  if (EVP_Digest(data.data(), data.size(), md, &len, EVP_md5(), nullptr) != 1) return {};
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(hex[md[i] >> 4]);
    out.push_back(hex[md[i] & 15]);
  }
  return out;
}

}  // namespace platform
