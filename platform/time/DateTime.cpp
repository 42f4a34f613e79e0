/*
 * Converts between calendar fields, text and a single count of milliseconds since 0001-01-01.
 * FromParts checks the fields and builds the count through DaysFromCivil; Parse reads text, hands
 * the fields to FromParts and then takes off any UTC offset. The accessors work the fields out
 * again from the count on each call, and Format builds its text from those accessors.
 */
#include "platform/time/DateTime.h"

#include <cstdio>

namespace platform {

namespace {
constexpr int64_t kMsPerDay = 86400000;
constexpr int64_t kEpochDays = 719162;  // 0001-01-01 to 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so the leap day falls at the end of the year and month lengths follow
  // one formula. January and February belong to the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era is 400 years, or 146097 days; 719468 is the distance from 0000-03-01 to 1970-01-01. For
  // 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, which is 1
// January; the final (m <= 2) moves the year from 1969 to 1970.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

// The month must be 1 to 12, as it indexes the table; FromParts tests that before calling.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : days[m - 1];
}

// Rounds down where plain division rounds toward zero: -1 ms belongs to day -1, not day 0. Counts
// below zero can arise when Parse folds an offset into a time on 0001-01-01.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Reads exactly `n` digits.
bool Digits(std::string_view s, size_t& at, int n, int& out) {
  out = 0;
  for (int i = 0; i < n; ++i, ++at) {
    if (at >= s.size() || s[at] < '0' || s[at] > '9') return false;
    out = out * 10 + (s[at] - '0');
  }
  return true;
}
}  // namespace

std::optional<DateTime> DateTime::FromParts(int y, int mo, int d, int h, int mi, int s, int ms) {
  if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h < 0 || h > 23 || mi < 0 ||
      mi > 59 || s < 0 || s > 59 || ms < 0 || ms > 999)
    return std::nullopt;
  int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) + kEpochDays;
  return DateTime(days * kMsPerDay + ((h * 60 + mi) * 60 + s) * 1000LL + ms);
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  size_t at = 0;
  int y, mo, d, h = 0, mi = 0, s = 0, ms = 0;
  // Each bounds test stands before the text[at++] it guards; the order of these conditions
  // matters.
  if (!Digits(text, at, 4, y) || at >= text.size() || text[at++] != '-' || !Digits(text, at, 2, mo) ||
      at >= text.size() || text[at++] != '-' || !Digits(text, at, 2, d))
    return std::nullopt;
  int offsetMinutes = 0;
  if (at < text.size()) {
    if (text[at] != ' ' && text[at] != 'T' && text[at] != 't') return std::nullopt;
    ++at;
    // Once a separator follows the date, hours and minutes are required; seconds remain optional.
    if (!Digits(text, at, 2, h) || at >= text.size() || text[at++] != ':' || !Digits(text, at, 2, mi))
      return std::nullopt;
    if (at < text.size() && text[at] == ':') {
      ++at;
      if (!Digits(text, at, 2, s)) return std::nullopt;
      if (at < text.size() && text[at] == '.') {
        ++at;
        int scale = 100, n = 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
          // The digits weigh 100, 10, 1 and then 0, so ".5" is 500 ms and ".1239" is cut to 123
          // ms.
          ms += (text[at] - '0') * scale;
          scale /= 10;
          ++at;
          ++n;
        }
        if (n == 0) return std::nullopt;
      }
    }
    if (at < text.size()) {
      char z = text[at];
      if ((z == 'Z' || z == 'z') && at + 1 == text.size()) {
        ++at;
      } else if (z == '+' || z == '-') {
        ++at;
        int oh, om = 0;
        if (!Digits(text, at, 2, oh)) return std::nullopt;
        // The colon is optional and so are the minutes: "+05:30", "+0530" and "+05" are all read.
        if (at < text.size() && text[at] == ':') ++at;
        if (at < text.size() && !Digits(text, at, 2, om)) return std::nullopt;
        if (oh > 23 || om > 59) return std::nullopt;
        offsetMinutes = (z == '+' ? 1 : -1) * (oh * 60 + om);
      }
      if (at != text.size()) return std::nullopt;
    }
  }
  auto dt = FromParts(y, mo, d, h, mi, s, ms);
  if (!dt) return std::nullopt;
  // Local time minus offset is UTC: "18:00:00+02:00" becomes 16:00:00. Text without an offset
  // stays as written.
  return dt->AddMinutes(-offsetMinutes);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) { return DateTime((seconds + kEpochDays * 86400) * 1000); }
// Rounds down, so one millisecond before 1970 is second -1.
int64_t DateTime::ToUnixSeconds() const { return FloorDiv(ms_, 1000) - kEpochDays * 86400; }

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ms_, kMsPerDay) - kEpochDays, y, m, d);
  return y;
}
int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ms_, kMsPerDay) - kEpochDays, y, m, d);
  return m;
}
int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(FloorDiv(ms_, kMsPerDay) - kEpochDays, y, m, d);
  return d;
}
// Subtracting the start of the day first leaves a remainder of 0 to 86399999 ms, even for a
// negative count.
int DateTime::Hour() const { return static_cast<int>((ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay) / 3600000); }
int DateTime::Minute() const { return static_cast<int>((ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay) / 60000 % 60); }
int DateTime::Second() const { return static_cast<int>((ms_ - FloorDiv(ms_, kMsPerDay) * kMsPerDay) / 1000 % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ms_ - FloorDiv(ms_, 1000) * 1000); }
int DateTime::DayOfWeek() const {
  // 0001-01-01 was a Monday.
  int64_t days = FloorDiv(ms_, kMsPerDay);
  // Day 0 gives 1, Monday. The second modulo keeps negative days in range: day -1 gives 0, Sunday.
  return static_cast<int>(((days + 1) % 7 + 7) % 7);
}

std::string DateTime::Format(std::string_view p) const {
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::string out;
  char buf[16];
  // Length of the run of equal letters at i, which tells "M", "MM" and "MMM" apart.
  auto run = [&](size_t i) {
    size_t n = 1;
    while (i + n < p.size() && p[i + n] == p[i]) ++n;
    return n;
  };
  for (size_t i = 0; i < p.size();) {
    char c = p[i];
    size_t n = run(i);
    auto num = [&](int v, int width) {
      std::snprintf(buf, sizeof buf, "%0*d", width, v);
      out += buf;
    };
    // Within a letter the longer token is tested first; otherwise "MMM" would be taken as "MM" and
    // "M".
    if (c == 'y' && n >= 4) { num(Year(), 4); i += 4; continue; }
    if (c == 'M' && n >= 3) { out += months[Month() - 1]; i += 3; continue; }
    if (c == 'M') { num(Month(), n >= 2 ? 2 : 1); i += n >= 2 ? 2 : 1; continue; }
    if (c == 'd' && n >= 3) { out += days[DayOfWeek()]; i += 3; continue; }
    if (c == 'd') { num(Day(), n >= 2 ? 2 : 1); i += n >= 2 ? 2 : 1; continue; }
    if (c == 'H') { num(Hour(), n >= 2 ? 2 : 1); i += n >= 2 ? 2 : 1; continue; }
    // On the 12-hour clock, hour 0 and hour 12 both show as 12, and 13 shows as 1.
    if (c == 'h') { int h = Hour() % 12; num(h == 0 ? 12 : h, n >= 2 ? 2 : 1); i += n >= 2 ? 2 : 1; continue; }
    if (c == 'm') { num(Minute(), n >= 2 ? 2 : 1); i += n >= 2 ? 2 : 1; continue; }
    if (c == 's') { num(Second(), n >= 2 ? 2 : 1); i += n >= 2 ? 2 : 1; continue; }
    if (c == 't' && n >= 2) { out += Hour() < 12 ? "AM" : "PM"; i += 2; continue; }
    // Patterns have no escape: a literal d, H, h, M, m or s is replaced by a number.
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace platform
