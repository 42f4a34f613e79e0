#pragma once
// Texts many screens share: the money marks, the time left of a contest and
// the lives cell.
//
//   txt_fee->text = std::string(MoneyGlyph::kCash) + Fmt::Int(fee);
//   txt_time->text = TimeLeftText(endTime - serverNow);
#include <string>

#include "platform/time/DateTime.h"

namespace arena {

// Rich-text marks before amounts; the "...Icon" forms, without the blank,
// stand alone as currency icons.
namespace MoneyGlyph {
inline constexpr const char* kCash = "<color=#18C244>$</color> ";
inline constexpr const char* kCoins = "<color=#ffb700>*</color> ";
inline constexpr const char* kCoinsYellow = "<color=#F8E900>*</color> ";
inline constexpr const char* kCashIcon = "<color=#18C244>$</color>";
inline constexpr const char* kCoinsIcon = "<color=#ffb700>*</color>";
inline constexpr const char* kCoinsYellowIcon = "<color=#F8E900>*</color>";
}  // namespace MoneyGlyph

// "Hh Mm" of a span measured against the server's current time: whole days
// are dropped (26 h 5 min reads "2h 5m") and a span past the end gives
// negative parts.
std::string TimeLeftText(platform::TimeSpan left);

// The lives cell of contest rows, leaderboards, my contests and the game-over
// panel: "Unlimited" when the contest has no life limit, "None" at 0, the
// number and " lives" above 3, otherwise one heart per life.
struct LivesBadge {
  enum class Kind { Unlimited, None, Text, Hearts };
  Kind kind = Kind::None;
  int hearts = 0;    // for Hearts
  std::string text;  // what a text cell shows (empty for Hearts)

  static LivesBadge For(int lives, bool unlimited);
};

}  // namespace arena
