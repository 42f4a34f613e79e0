#pragma once
// The analytics service as the app uses it: nothing is sent unless
// GameManager::IS_FLURRY_ON is set.
//
//   SessionAnalytics::LogEvent("Login");
//   SessionAnalytics::LogEvent("Error Popups", {{"amount", text}});
#include <string>

#include "platform/vendors/SecretGuard.h"

namespace arena {

struct SessionAnalytics {
  static bool enabled();  // a live GameManager with IS_FLURRY_ON
  static void LogEvent(const std::string& name, const platform::EventParams& params = {});
  // Session start with the Android key, an empty key for the other platform
  // and error reports on; then the user id and the app version.
  static void StartSession(const std::string& androidKey, int playerId, int version);
};

}  // namespace arena
