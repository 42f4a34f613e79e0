#pragma once
// Calendar date-times as the server writes them, without time zones, and
// signed spans between them.
//
//   auto end = DateTime::Parse("2024-05-01 18:00:00")->AddHours(3);
//   TimeSpan left = end - DateTime::Parse(current).value();
//   text = std::to_string(left.Hours()) + "h " + std::to_string(left.Minutes()) + "m";
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A signed duration in milliseconds. Part accessors truncate toward zero and
// share the span's sign: -90 minutes is Hours() -1, Minutes() -30.
class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  static constexpr TimeSpan FromMilliseconds(int64_t ms) { return TimeSpan(ms); }
  static constexpr TimeSpan FromSeconds(double s) { return TimeSpan(static_cast<int64_t>(s * 1000)); }
  static constexpr TimeSpan FromHours(double h) { return TimeSpan(static_cast<int64_t>(h * 3600000)); }

  int Days() const { return static_cast<int>(ms_ / 86400000); }
  int Hours() const { return static_cast<int>(ms_ / 3600000 % 24); }  // whole days dropped
  int Minutes() const { return static_cast<int>(ms_ / 60000 % 60); }
  int Seconds() const { return static_cast<int>(ms_ / 1000 % 60); }
  int Milliseconds() const { return static_cast<int>(ms_ % 1000); }
  double TotalDays() const { return ms_ / 86400000.0; }
  double TotalHours() const { return ms_ / 3600000.0; }
  double TotalMinutes() const { return ms_ / 60000.0; }
  double TotalSeconds() const { return ms_ / 1000.0; }
  int64_t TotalMilliseconds() const { return ms_; }

  constexpr auto operator<=>(const TimeSpan&) const = default;
  TimeSpan operator+(TimeSpan o) const { return TimeSpan(ms_ + o.ms_); }
  TimeSpan operator-(TimeSpan o) const { return TimeSpan(ms_ - o.ms_); }
  TimeSpan operator-() const { return TimeSpan(-ms_); }

 private:
  constexpr explicit TimeSpan(int64_t ms) : ms_(ms) {}
  int64_t ms_ = 0;
};

class DateTime {
 public:
  DateTime() = default;  // 0001-01-01 00:00:00, the "zero date"
  static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                           int second = 0, int millisecond = 0);
  // "YYYY-MM-DD HH:MM:SS", "YYYY-MM-DDTHH:MM:SS" (optional ".fff", and "Z" or
  // "+HH:MM" which is folded into the time so all values compare in UTC) and
  // "YYYY-MM-DD". Invalid fields (month 13, 30 February) give nothing.
  static std::optional<DateTime> Parse(std::string_view text);
  // Seconds since 1970-01-01 00:00:00.
  static DateTime FromUnixSeconds(int64_t seconds);
  int64_t ToUnixSeconds() const;

  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday

  DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
  DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromSeconds(minutes * 60)); }
  DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
  DateTime AddDays(double days) const { return Add(TimeSpan::FromHours(days * 24)); }
  DateTime Add(TimeSpan span) const { return DateTime(ms_ + span.TotalMilliseconds()); }
  TimeSpan operator-(const DateTime& o) const { return TimeSpan::FromMilliseconds(ms_ - o.ms_); }
  auto operator<=>(const DateTime&) const = default;

  // Tokens: yyyy MM M dd d HH H hh h mm ss tt MMM ddd; anything else is copied.
  std::string Format(std::string_view pattern) const;
  std::string ToString() const { return Format("yyyy-MM-dd HH:mm:ss"); }

 private:
  explicit DateTime(int64_t ms) : ms_(ms) {}
  int64_t ms_ = 0;  // milliseconds since 0001-01-01 00:00:00
};

}  // namespace platform
