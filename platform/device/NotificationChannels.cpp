/*
 * Leads a caller from class lookup to instance to channel creation, with the plug-in's flags
 * deciding where that chain ends in null. The nested objects keep no record themselves: they write
 * to the plug-in through their owner pointer.
 */
#include "platform/device/NotificationChannels.h"

#include <memory>

namespace platform {

NotificationChannelPlugin::NotificationChannelPlugin() {
  class_.owner = this;
  creator_.owner = this;
}

NotificationChannelPlugin::JavaClass* NotificationChannelPlugin::FindClass(std::string_view name) {
  if (!android || !hasClass || name != kClassName) return nullptr;
  return &class_;
}

NotificationChannelPlugin::Creator* NotificationChannelPlugin::JavaClass::getInstance() {
  // Recorded before the check, so a call that yields null is listed too.
  owner->calls.push_back("getInstance");
  return owner->hasInstance ? &owner->creator_ : nullptr;
}

void NotificationChannelPlugin::Creator::createNotificationChannels(const AndroidActivity& activity) {
  owner->calls.push_back("createNotificationChannels " + activity.name);
  ++owner->channelsCreated;
}

NotificationChannelPlugin* NotificationChannelPlugin::Get() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* p = e->GetService<NotificationChannelPlugin>()) return p;
  return e->AddService(std::make_unique<NotificationChannelPlugin>());
}

}  // namespace platform
