#pragma once
// The notification-channel plug-in of the app's makers. On the phone it is the
// Android class below with two calls; off the phone it is a stand-in that does
// nothing but record the calls, so a test can check the start-up sequence:
//
//   auto* plugin = NotificationChannelPlugin::Get();
//   if (!plugin->runsOnAndroid()) return;
//   const AndroidActivity* activity = plugin->CurrentActivity();   // may be null
//   auto* cls = plugin->FindClass(NotificationChannelPlugin::kClassName);  // may be null
//   auto* creator = cls ? cls->getInstance() : nullptr;           // may be null
//   creator->createNotificationChannels(*activity);
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace platform {

struct AndroidActivity {
  std::string name = "com.quorvane.arena.MainActivity";
};

class NotificationChannelPlugin : public engine::EngineService {
 public:
  static constexpr const char* kClassName = "com.quorvane.notificationchannelcontroller.NotificationChannelCreator";

  class Creator {
   public:
    void createNotificationChannels(const AndroidActivity& activity);
    NotificationChannelPlugin* owner = nullptr;
  };
  class JavaClass {
   public:
    Creator* getInstance();  // null when the plug-in gives no instance
    NotificationChannelPlugin* owner = nullptr;
  };

  NotificationChannelPlugin();
  bool runsOnAndroid() const { return android; }
  const AndroidActivity* CurrentActivity() const { return android && hasActivity ? &activity_ : nullptr; }
  JavaClass* FindClass(std::string_view name);

  // What this stand-in pretends (off the phone: nothing is there).
  bool android = false;
  bool hasActivity = true;
  bool hasClass = true;
  bool hasInstance = true;

  // "getInstance" and "createNotificationChannels <activity>", in call order.
  std::vector<std::string> calls;
  int channelsCreated = 0;

  // The live engine's plug-in; an off-the-phone one is added on first use.
  static NotificationChannelPlugin* Get();

 private:
  AndroidActivity activity_;
  JavaClass class_;
  Creator creator_;
};

}  // namespace platform
