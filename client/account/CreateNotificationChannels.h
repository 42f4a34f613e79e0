#pragma once
// Asks the makers' Android plug-in to create the app's notification
// channels, once, when its scene starts. Off the phone it does nothing; a
// missing piece on the phone only writes an error line.
#include "engine/Engine.h"

namespace arena {

class CreateNotificationChannels : public engine::Component {
 public:
  void Start() override;
};

}  // namespace arena
