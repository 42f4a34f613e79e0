/*
 * Passes the app's events and session details to the analytics service. LogEvent drops an event
 * silently when the flag is off or there is no service.
 */
#include "client/core/SessionAnalytics.h"

#include "client/core/GameManager.h"
#include "platform/vendors/Analytics.h"

namespace arena {

// The flag is read at each call, so a change takes effect with the next event.
bool SessionAnalytics::enabled() { return GameManager::instance && GameManager::instance->IS_FLURRY_ON; }

void SessionAnalytics::LogEvent(const std::string& name, const platform::EventParams& params) {
  if (!enabled()) return;
  if (auto* a = platform::AnalyticsService::Get()) a->LogEvent(name, params);
}

void SessionAnalytics::StartSession(const std::string& androidKey, int playerId, int version) {
  auto* a = platform::AnalyticsService::Get();
  a->StartSession("", androidKey, true);
  a->SetUserId(std::to_string(playerId));
  a->SetAppVersion(std::to_string(version));
}

}  // namespace arena
