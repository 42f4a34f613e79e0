#pragma once
// The lobby's Back handling of the invite panel: Back with the panel on top
// closes it and returns the lobby to the home tab. While the profile screen
// is shown it handles Back on the invite panel itself, so this one stands
// aside and one press never acts twice.
#include "engine/Engine.h"

namespace arena {

class MainTabHandler;

class InviteFriend : public engine::Component {
 public:
  engine::Ref<engine::GameObject> inviteFriend_panel;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<engine::GameObject> profile_panel;  // optional

  // Appends the panel to the BackStack; the button that calls it shows the panel.
  void OpenInviteFriend();
  void BackButton();
  void Update() override;
};

}  // namespace arena
