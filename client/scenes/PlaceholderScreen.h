#pragma once
// Stands in for a lobby screen that later work fills: while shown the panel
// stands in the BackStack, and Back closes it when it is on top (returning to
// the home tab for the screens whose Back does so).
#include "client/core/MainTabHandler.h"

namespace arena {

class PlaceholderScreen : public engine::Component {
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
