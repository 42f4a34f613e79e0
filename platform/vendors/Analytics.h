#pragma once
// The analytics service stand-in: a session, a user id and app version, and
// events with text parameters, plain or timed. Every accepted event lands in
// a sink that tests read; an event that carries a secret (SecretGuard) is
// refused with a log line and never reaches the sink.
//
//   auto* a = AnalyticsService::Get();
//   a->StartSession("", androidKey, true);
//   a->SetUserId("7"); a->SetAppVersion("12");
//   a->LogEvent("Leaderboard Opened", {{"GameName", name}});
#include <string>
#include <vector>

#include "platform/vendors/SecretGuard.h"
#include "platform/vendors/StandIn.h"

namespace platform {

struct AnalyticsEvent {
  enum class Kind { Event, TimedStart, TimedEnd };
  std::string name;
  EventParams params;
  Kind kind = Kind::Event;
  bool beforeSession = false;  // logged before StartSession
  double at = 0;
  std::string Param(const std::string& key) const {
    auto it = params.find(key);
    return it == params.end() ? std::string() : it->second;
  }
};

class AnalyticsService : public VendorStandIn {
 public:
  AnalyticsService() : VendorStandIn("Analytics") {}
  void StartSession(const std::string& iosKey, const std::string& androidKey, bool sendErrorReports);
  void SetUserId(const std::string& userId);
  void SetAppVersion(const std::string& version);
  // Each returns whether the event was accepted.
  bool LogEvent(const std::string& name) { return LogEvent(name, EventParams{}, false); }
  bool LogEvent(const std::string& name, const EventParams& params) { return LogEvent(name, params, false); }
  bool LogEvent(const std::string& name, const EventParams& params, bool timed);
  bool EndTimedEvent(const std::string& name, const EventParams& params = {});

  bool sessionStarted() const { return sessionStarted_; }
  const std::string& apiKey() const { return apiKey_; }
  bool errorReports() const { return errorReports_; }
  const std::string& userId() const { return userId_; }
  const std::string& appVersion() const { return appVersion_; }

  // The sink.
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  std::vector<std::string> EventNames() const;
  int CountEvents(const std::string& name) const;  // accepted events of that name
  const AnalyticsEvent* Last(const std::string& name) const;
  int refusedCount() const { return refused_; }
  void ClearEvents() { events_.clear(); refused_ = 0; }

  // Whether accepted events are also written to the debug log (desktop).
  bool logEvents = false;

  static AnalyticsService* Get();  // the live engine's, added on first use

 private:
  bool Accept(AnalyticsEvent e);
  bool sessionStarted_ = false, errorReports_ = false;
  std::string apiKey_, userId_, appVersion_;
  std::vector<AnalyticsEvent> events_;
  std::vector<std::string> openTimed_;
  int refused_ = 0;
};

}  // namespace platform
