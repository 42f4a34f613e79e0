/*
 * The work is one chain of lookups, from plug-in to activity to class to instance, ending in the
 * single call that creates the channels; a link that comes back null stops the chain with its own
 * error line.
 */
#include "client/account/CreateNotificationChannels.h"

#include "platform/device/NotificationChannels.h"

namespace arena {

void CreateNotificationChannels::Start() {
  platform::NotificationChannelPlugin* plugin = platform::NotificationChannelPlugin::Get();
  // Leaving here, ahead of the activity lookup, keeps other platforms free of error lines.
  if (!plugin->runsOnAndroid()) return;
  const platform::AndroidActivity* activity = plugin->CurrentActivity();
  if (!activity) {
    engine::Debug::LogError("Notification channels: no current Android activity");
    return;
  }
  auto* cls = plugin->FindClass(platform::NotificationChannelPlugin::kClassName);
  if (!cls) {
    engine::Debug::LogError(std::string("Notification channels: class not found: ") +
                            platform::NotificationChannelPlugin::kClassName);
    return;
  }
  auto* creator = cls->getInstance();
  if (!creator) {
    engine::Debug::LogError("Notification channels: getInstance returned nothing");
    return;
  }
  creator->createNotificationChannels(*activity);
}

}  // namespace arena
