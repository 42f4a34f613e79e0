/*
 * Keeps a panel's place in the shared back stack in step with its visibility, and closes it on
 * Back.
 */
#include "client/scenes/BackStackPanel.h"

#include "engine/input/Input.h"

namespace arena {

void BackStackPanel::OnEnable() {
  if (registerOnShow && tabHandler) tabHandler->currentVisibleObject.Add(gameObject());
}

void BackStackPanel::OnDisable() {
  if (tabHandler) tabHandler->currentVisibleObject.Remove(gameObject());
}

void BackStackPanel::Update() {
  if (!closeOnBack || !tabHandler || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (tabHandler->currentVisibleObject.TopAtBackPress() != gameObject()) return;
  MainTabHandler* tabs = tabHandler.get();
  gameObject()->SetActive(false);
  // Hiding came first, so OnDisable has already taken the panel off the stack when the tab
  // changes.
  if (backToHome) tabs->ChangeTab(1);
}

}  // namespace arena
