/*
 * Keeps the invite panel's entry on the tab handler's stack: opening adds it, and a Back press,
 * polled on each update, hides the panel, switches to tab 1 and removes the entry.
 */
#include "client/wallet/InviteFriend.h"

#include "client/core/MainTabHandler.h"
#include "engine/input/Input.h"

namespace arena {

void InviteFriend::OpenInviteFriend() {
  if (tabHandler && inviteFriend_panel) tabHandler->currentVisibleObject.Add(inviteFriend_panel.get());
}

void InviteFriend::Update() {
  if (engine::Input::backPressed()) BackButton();
}

void InviteFriend::BackButton() {
  if (!tabHandler || !inviteFriend_panel) return;
  if (tabHandler->currentVisibleObject.TopAtBackPress() != inviteFriend_panel.get()) return;
  if (profile_panel && profile_panel->activeInHierarchy()) return;
  inviteFriend_panel->SetActive(false);
  tabHandler->ChangeTab(1);
  tabHandler->currentVisibleObject.Remove(inviteFriend_panel.get());
}

}  // namespace arena
