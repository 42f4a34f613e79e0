#pragma once
// Plain panel registration: the panel stands in the BackStack while shown.
// It does not react to Back itself; the screen owning the panel closes it.
#include "client/core/MainTabHandler.h"

namespace arena {

class BackButtonHandler : public engine::Component {
 public:
  engine::Ref<MainTabHandler> tabHandler;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace arena
