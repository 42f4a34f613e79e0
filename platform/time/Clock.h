#pragma once
// The device clock as a service, so tests can fix "now".
//   DateTime now = Clock::Now();
#include "engine/Engine.h"
#include "platform/time/DateTime.h"

namespace platform {

class ClockService : public engine::EngineService {
 public:
  virtual DateTime Now() const = 0;  // local time
};

class SystemClock final : public ClockService {
 public:
  DateTime Now() const override;
};

// A clock a test sets. With `follow` it moves on with the engine's unscaled
// time from the moment it was set.
class FixedClock final : public ClockService {
 public:
  explicit FixedClock(DateTime now = DateTime::FromParts(2024, 1, 1, 12).value()) { Set(now); }
  void Set(DateTime now);
  void Advance(TimeSpan by) { now_ = now_.Add(by); }
  bool follow = false;
  DateTime Now() const override;

 private:
  DateTime now_;
  double setAt_ = 0;
};

struct Clock {
  static DateTime Now();  // the service's time, else the system clock
};

}  // namespace platform
