#pragma once
// A panel that stands in the BackStack while it is shown, and that Back closes
// when it is on top (returning to the home tab for the screens whose Back does
// so): the lobby's tab screens that later work fills, and the real popups
// whose only Back handling this is.
#include "client/core/MainTabHandler.h"

namespace arena {

class BackStackPanel : public engine::Component {
 public:
  engine::Ref<MainTabHandler> tabHandler;
  bool registerOnShow = true;  // false where the opener appends the panel itself
  bool closeOnBack = true;     // false for the home tab (its Back opens the quit popup)
  bool backToHome = false;     // select tab 1 after closing

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace arena
