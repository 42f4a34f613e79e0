/*
 * Turns analytics calls into an in-memory list of events for tests to read, and keeps session,
 * user and version details as plain fields. LogEvent and EndTimedEvent both build an event and
 * pass it to Accept, which asks the SecretGuard and then either stamps and appends it or refuses
 * it. Names of running timed events sit in a separate list that changes only once Accept has
 * agreed.
 */
#include "platform/vendors/Analytics.h"

#include <algorithm>
#include <memory>

namespace platform {

void AnalyticsService::StartSession(const std::string& iosKey, const std::string& androidKey, bool sendErrorReports) {
  // The API key identifies the app, not the player; only whether one was given is recorded.
  Record("StartSession", {iosKey.empty() ? "" : "(ios key)", androidKey.empty() ? "" : "(android key)",
                          sendErrorReports ? "true" : "false"});
  sessionStarted_ = true;
  // Only the Android key is kept for apiKey(); the iOS key leaves just its placeholder in the call
  // record.
  apiKey_ = androidKey;
  errorReports_ = sendErrorReports;
}

void AnalyticsService::SetUserId(const std::string& userId) {
  Record("SetUserId", {userId});
  userId_ = userId;
}

void AnalyticsService::SetAppVersion(const std::string& version) {
  Record("SetAppVersion", {version});
  appVersion_ = version;
}

bool AnalyticsService::Accept(AnalyticsEvent e) {
  const SecretGuard* guard = SecretGuard::Get();
  std::string why = guard ? guard->Check(e.name, e.params) : std::string();
  // The prefix test below relies on SecretGuard::Check starting its answer with "its name" when
  // the event name holds a secret, so change both texts together.
  if (!why.empty()) {
    ++refused_;
    // The name is shown only when it is not itself the problem.
    std::string shown = why.rfind("its name", 0) == 0 ? "(name withheld)" : "\"" + e.name + "\"";
    engine::Debug::Log("Analytics refused event " + shown + ": " + why);
    return false;
  }
  e.beforeSession = !sessionStarted_;
  e.at = engine::Time::unscaledTime();
  if (logEvents) {
    std::string line = "Analytics event \"" + e.name + "\"";
    for (auto& [k, v] : e.params) line += " " + k + "=" + v;
    engine::Debug::Log(line);
  }
  events_.push_back(std::move(e));
  return true;
}

bool AnalyticsService::LogEvent(const std::string& name, const EventParams& params, bool timed) {
  AnalyticsEvent e;
  e.name = name;
  e.params = params;
  e.kind = timed ? AnalyticsEvent::Kind::TimedStart : AnalyticsEvent::Kind::Event;
  if (!Accept(std::move(e))) return false;
  // A name started twice is listed twice and takes two EndTimedEvent calls to close.
  if (timed) openTimed_.push_back(name);
  return true;
}

bool AnalyticsService::EndTimedEvent(const std::string& name, const EventParams& params) {
  auto it = std::find(openTimed_.begin(), openTimed_.end(), name);
  if (it == openTimed_.end()) {
    engine::Debug::Log("Analytics: no timed event \"" + name + "\" to end");
    return false;
  }
  AnalyticsEvent e;
  e.name = name;
  e.params = params;
  e.kind = AnalyticsEvent::Kind::TimedEnd;
  if (!Accept(std::move(e))) return false;
  // Accept does not touch openTimed_, so the iterator is still valid here. A refused end has
  // already returned, leaving the event open for another try.
  openTimed_.erase(it);
  return true;
}

std::vector<std::string> AnalyticsService::EventNames() const {
  std::vector<std::string> out;
  for (auto& e : events_) out.push_back(e.name);
  return out;
}

// A timed event that was started and ended counts as two, since both halves carry the same name.
int AnalyticsService::CountEvents(const std::string& name) const {
  int n = 0;
  for (auto& e : events_) n += e.name == name ? 1 : 0;
  return n;
}

// The result points into events_, so the next accepted event or ClearEvents can invalidate it.
const AnalyticsEvent* AnalyticsService::Last(const std::string& name) const {
  for (auto it = events_.rbegin(); it != events_.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

AnalyticsService* AnalyticsService::Get() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetService<AnalyticsService>()) return s;
  return e->AddService(std::make_unique<AnalyticsService>());
}

}  // namespace platform
