#pragma once
// Numbers into texts, the same on every locale.
//   Fmt::Float(2.5f) == "2.5", Fmt::Float(10) == "10", Fmt::Fixed(2.675, 2) == "2.68"
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Fmt {
  static std::string Int(int64_t v);
  // Shortest general form with at most 7 significant digits, no trailing
  // zeros; exponent form ("1.234568E+07") from 1e7 up and below 1e-4.
  static std::string Float(float v);
  static std::string Double(double v);  // the same with up to 15 digits
  // Fixed point with `decimals` places ("F0", "F1", "F2"). Halves round away
  // from zero, judged on the shortest decimal text of the value, so what the
  // player saw as 2.675 shows as 2.68 and -0.5 with no places as "-1".
  static std::string Fixed(double v, int decimals);
  static std::string Fixed(float v, int decimals);
  static std::string Pad2(int v);  // "D2": 5 -> "05", -5 -> "-05", 123 -> "123"
};

// UTF-8 aware helpers: lengths and cuts count code points, never split one.
size_t Utf8Length(std::string_view text);
std::string Utf8Truncate(std::string_view text, size_t maxCodePoints);
bool Utf8Valid(std::string_view text);

// Lower-case hexadecimal MD5 of the bytes (32 digits).
std::string Md5Hex(std::string_view data);

}  // namespace platform
