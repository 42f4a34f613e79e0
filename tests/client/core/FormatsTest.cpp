/*
 * Checks two small formatters: the remaining-time text made from a TimeSpan, and the badge that
 * shows a life count as words or hearts.
 */
#include "client/core/Formats.h"

#include <gtest/gtest.h>

namespace arena {
namespace {

using platform::TimeSpan;

// 26 h 5 min loses one 24-hour day and reads "2h 5m"; below zero, hours and minutes both carry the
// sign.
TEST(FormatsTest, TimeLeftDropsWholeDaysAndKeepsNegativeParts) {
  struct Case {
    double hours;
    const char* text;
  } cases[] = {
      {0, "0h 0m"},
      {1.5, "1h 30m"},
      {26 + 5.0 / 60, "2h 5m"},
      {-(1 + 10.0 / 60), "-1h -10m"},
  };
  for (const Case& c : cases) EXPECT_EQ(TimeLeftText(TimeSpan::FromHours(c.hours)), c.text) << c.hours;
}

// The flag outranks the count: 5 with true is "Unlimited".
TEST(FormatsTest, LivesBadgeKinds) {
  EXPECT_EQ(LivesBadge::For(5, true).text, "Unlimited");
  EXPECT_EQ(LivesBadge::For(0, false).text, "None");
  EXPECT_EQ(LivesBadge::For(4, false).text, "4 lives");
  LivesBadge three = LivesBadge::For(3, false);
  EXPECT_EQ(three.kind, LivesBadge::Kind::Hearts);
  EXPECT_EQ(three.hearts, 3);
  EXPECT_EQ(LivesBadge::For(1, false).hearts, 1);
}

}  // namespace
}  // namespace arena
