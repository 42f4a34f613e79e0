/*
 * Supplies the current local time, from a registered ClockService if the engine has one and
 * otherwise from the system clock.
 */
#include "platform/time/Clock.h"

#include <ctime>

namespace platform {

DateTime SystemClock::Now() const {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  // tm_sec can be 60 in a leap second, which FromParts would refuse, so it is held at 59.
  auto d = DateTime::FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                               tm.tm_sec > 59 ? 59 : tm.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
  return d ? *d : DateTime::FromUnixSeconds(ts.tv_sec);
}

namespace {
double Realtime() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->clock.realtimeSinceStartup : 0;
}
}  // namespace

void FixedClock::Set(DateTime now) {
  now_ = now;
  setAt_ = Realtime();
}

// Set at realtime 10 and read at 12.5, a following clock is 2.5 s ahead.
DateTime FixedClock::Now() const { return follow ? now_.AddSeconds(Realtime() - setAt_) : now_; }

DateTime Clock::Now() {
  if (engine::Engine* e = engine::Engine::Current())
    if (auto* c = e->GetService<ClockService>()) return c->Now();
  return SystemClock().Now();
}

}  // namespace platform
