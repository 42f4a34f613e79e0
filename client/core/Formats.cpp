/*
 * Builds short display texts from the values passed in alone, without shared state.
 */
#include "client/core/Formats.h"

#include "platform/text/Fmt.h"

namespace arena {

std::string TimeLeftText(platform::TimeSpan left) {
  return platform::Fmt::Int(left.Hours()) + "h " + platform::Fmt::Int(left.Minutes()) + "m";
}

LivesBadge LivesBadge::For(int lives, bool unlimited) {
  LivesBadge b;
  // The flag wins over the count, and the order of the tests leaves 1 to 3 for hearts, so 4 reads
  // "4 lives".
  if (unlimited) {
    b.kind = Kind::Unlimited;
    b.text = "Unlimited";
  } else if (lives <= 0) {
    b.kind = Kind::None;
    b.text = "None";
  } else if (lives > 3) {
    b.kind = Kind::Text;
    b.text = platform::Fmt::Int(lives) + " lives";
  } else {
    b.kind = Kind::Hearts;
    b.hearts = lives;
  }
  return b;
}

}  // namespace arena
