#include "client/core/SessionAnalytics.h"

#include "client/core/GameManager.h"
#include "platform/vendors/Analytics.h"

namespace arena {

bool SessionAnalytics::enabled() { return GameManager::instance && GameManager::instance->IS_FLURRY_ON; }

void SessionAnalytics::LogEvent(const std::string& name, const std::map<std::string, std::string>& params) {
  if (!enabled()) return;
  platform::EventParams p;
  for (const auto& [k, v] : params) p[k] = v;
  platform::AnalyticsService::Get()->LogEvent(name, p);
}

void SessionAnalytics::StartSession(const std::string& androidKey, int playerId, int version) {
  auto* a = platform::AnalyticsService::Get();
  a->StartSession("", androidKey, true);
  a->SetUserId(std::to_string(playerId));
  a->SetAppVersion(std::to_string(version));
}

}  // namespace arena
