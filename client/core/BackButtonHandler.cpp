/*
 * Keeps this object in the tab handler's panel stack for as long as it is enabled.
 */
#include "client/core/BackButtonHandler.h"

namespace arena {

void BackButtonHandler::OnEnable() {
  if (tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
}

void BackButtonHandler::OnDisable() {
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
}

}  // namespace arena
