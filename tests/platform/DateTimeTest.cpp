/*
 * Pins down how date text is parsed, subtracted and printed, and how the test clock moves. The
 * date tests parse literals into DateTime values and compare what comes back as text or as span
 * parts. The clock test installs core services on an engine and reads Clock::Now between steps,
 * first with a fixed time and then with one that follows the engine.
 */
#include <gtest/gtest.h>

#include "platform/Services.h"
#include "platform/time/DateTime.h"

using namespace platform;

TEST(DateTime, ParseTable) {
  struct Case {
    const char* text;
    bool ok;
    const char* shown;
  };
  Case cases[] = {
      {"2024-05-01 18:30:05", true, "2024-05-01 18:30:05"},
      {"2024-05-01T18:30:05", true, "2024-05-01 18:30:05"},
      {"2024-05-01T18:30:05.250", true, "2024-05-01 18:30:05"},
      {"2024-05-01T18:30:05Z", true, "2024-05-01 18:30:05"},
      {"2024-05-01T18:30:05+05:30", true, "2024-05-01 13:00:05"},  // folded to UTC
      {"2024-05-01 18:30", true, "2024-05-01 18:30:00"},
      {"2024-05-01", true, "2024-05-01 00:00:00"},
      {"2024-02-29 00:00:00", true, "2024-02-29 00:00:00"},
      {"2023-02-29 00:00:00", false, ""},
      {"2024-13-01 00:00:00", false, ""},
      {"2024-05-01 24:00:00", false, ""},
      {"2024-5-1 10:00:00", false, ""},
      {"null", false, ""},
      {"", false, ""},
      {"2024-05-01 18:30:05 junk", false, ""},
  };
  for (auto& c : cases) {
    auto d = DateTime::Parse(c.text);
    EXPECT_EQ(d.has_value(), c.ok) << c.text;
    // Rejected rows yield an empty optional, so their shown text is never compared.
    if (d) {
      EXPECT_EQ(d->ToString(), c.shown) << c.text;
    }
  }
  // ToString leaves the fraction out, so the table cannot tell whether the milliseconds survived
  // parsing.
  EXPECT_EQ(DateTime::Parse("2024-05-01T18:30:05.250")->Millisecond(), 250);
}

TEST(DateTime, SpanPartsTable) {
  // end = start + duration hours; left = end - now
  struct Case {
    const char* start;
    int durationHours;
    const char* now;
    int hours, minutes;
    double totalHours;
  };
  // Second row: 10:00 plus 30 hours is 16:00 the next day, which is 26 h 5 min after 13:55;
  // Hours() gives 2 and TotalHours() about 26.083. Third row: 11:00 minus 12:30 is minus 90
  // minutes, and both parts carry the sign, -1 and -30, rather than rounding down to -2 and 30.
  Case cases[] = {
      {"2024-05-01 10:00:00", 3, "2024-05-01 11:15:00", 1, 45, 1.75},
      {"2024-05-01 10:00:00", 30, "2024-05-01 13:55:00", 2, 5, 26 + 5 / 60.0},  // days dropped
      {"2024-05-01 10:00:00", 1, "2024-05-01 12:30:00", -1, -30, -1.5},         // past the end
      {"2024-12-31 23:00:00", 2, "2024-12-31 23:59:00", 1, 1, 1 + 1 / 60.0},    // across the year
      {"2024-05-01 10:00:00", 0, "2024-05-01 10:00:00", 0, 0, 0},
  };
  for (auto& c : cases) {
    DateTime end = DateTime::Parse(c.start)->AddHours(c.durationHours);
    TimeSpan left = end - *DateTime::Parse(c.now);
    EXPECT_EQ(left.Hours(), c.hours) << c.start << " " << c.now;
    EXPECT_EQ(left.Minutes(), c.minutes) << c.start << " " << c.now;
    EXPECT_DOUBLE_EQ(left.TotalHours(), c.totalHours) << c.start << " " << c.now;
  }
}

TEST(DateTime, FormatAndCalendar) {
  DateTime d = *DateTime::Parse("2024-03-09 07:05:03");
  EXPECT_EQ(d.Format("dd MMM yyyy, hh:mm tt"), "09 Mar 2024, 07:05 AM");
  // Single letters drop the leading zero, and case matters: M is the month, m the minute.
  EXPECT_EQ(d.Format("d/M/yyyy H:mm"), "9/3/2024 7:05");
  EXPECT_EQ(d.Format("ddd"), "Sat");
  // 07:05 plus 17 hours is 00:05 the next day, and the 12-hour form writes that hour as 12 AM, not
  // 00.
  EXPECT_EQ(d.AddHours(17).Format("yyyy-MM-dd hh tt"), "2024-03-10 12 AM");
  EXPECT_EQ(DateTime::FromUnixSeconds(0).ToString(), "1970-01-01 00:00:00");
  EXPECT_EQ(DateTime::Parse("2001-09-09 01:46:40")->ToUnixSeconds(), 1000000000);
  // A default value is the first day of year 1, not the Unix epoch tested above.
  EXPECT_EQ(DateTime().ToString(), "0001-01-01 00:00:00");
}

TEST(Clock, TestsSetNowAndItCanFollowEngineTime) {
  engine::Engine e;
  auto core = InstallTestCoreServices(e, {}, *DateTime::Parse("2024-05-01 10:00:00"));
  EXPECT_EQ(Clock::Now().ToString(), "2024-05-01 10:00:00");
  e.Step(0.25);
  EXPECT_EQ(Clock::Now().ToString(), "2024-05-01 10:00:00");  // fixed
  core.clock->follow = true;
  core.clock->Set(*DateTime::Parse("2024-05-01 10:00:00"));
  // Eight steps of 0.25 make exactly 2 seconds; a quarter is exact in binary, so no rounding can
  // pull the printed second down to 01.
  for (int i = 0; i < 8; ++i) e.Step(0.25);
  EXPECT_EQ(Clock::Now().ToString(), "2024-05-01 10:00:02");
}
