/*
 * Keeps one tab selected and lays other screens over it. Enabling selects the first tab; Start
 * runs after that and may open a result screen on top or move to tab 3, following the OPEN_ flags
 * in GameManager. Tab ids count from 1, while the button and panel lists count from 0. Screens
 * recorded in currentVisibleObject are closed by a tap on the bar, which spares the tab panels
 * themselves for ChangeTab to switch.
 */
#include "client/core/MainTabHandler.h"

#include <algorithm>

#include "client/core/GameManager.h"
#include "client/core/ScreenKit.h"
#include "engine/ui/Graphic.h"
#include "platform/prefs/PlayerPrefs.h"

namespace arena {

namespace {

using screen::SetActive;

// The label of a tab button: its first Text that is not under an icon.
engine::Text* LabelOf(engine::GameObject* button) {
  if (!button) return nullptr;
  // Icons are skipped so that a Text inside one is not taken for the label and recoloured.
  for (auto& child : button->transform().children()) {
    if (child->name() == "img1" || child->name() == "img2") continue;
    if (auto* t = child->GetComponentInChildren<engine::Text>(true)) return t;
  }
  return button->GetComponent<engine::Text>();
}

}  // namespace

engine::GameObject* MainTabHandler::TabPanelFor(int buttonIndex) const {
  const bool store = GameManager::instance && GameManager::instance->IS_STORE_BUILD;
  // In a store build the fourth button opens the fifth panel: ChangeTab(4) selects index 3, which
  // becomes tabs[4].
  int index = (store && buttonIndex == 3) ? 4 : buttonIndex;
  if (index < 0 || index >= static_cast<int>(tabs.size())) return nullptr;
  return tabs[static_cast<size_t>(index)].get();
}

void MainTabHandler::ChangeTab(int id) {
  for (int i = 0; i < static_cast<int>(btns.size()); ++i) {
    engine::GameObject* button = btns[static_cast<size_t>(i)].get();
    const bool selected = i == id - 1;
    // The panel switches even when its button reference is null; only the icons and the label need
    // the button.
    SetActive(TabPanelFor(i), selected);
    if (!button) continue;
    SetActive(button->FindChild("img2"), selected);
    SetActive(button->FindChild("img1"), !selected);
    if (auto* label = LabelOf(button)) label->color = selected ? kSelectedLabel : kOtherLabel;
  }
}

void MainTabHandler::TapTab(int id) {
  auto isTab = [this](const engine::GameObject* g) {
    for (const auto& t : tabs)
      if (t.get() == g) return true;
    return false;
  };
  // From the top down, so each screen's own hide hook finds the stack as it expects.
  for (int i = currentVisibleObject.size() - 1; i >= 0; --i) {
    engine::GameObject* g = currentVisibleObject.At(i);
    if (!g || isTab(g)) continue;
    g->SetActive(false);
    currentVisibleObject.Remove(g);
    // Hiding a screen may run a hook that removes further entries, so the index is pulled back to
    // the new size. If i is 4 and three entries remain, i becomes 3 and the loop goes on at 2, the
    // new top.
    i = std::min(i, currentVisibleObject.size());
  }
  // The screens over the tabs that do not stand in the stack while shown.
  for (engine::GameObject* g : {panel_leaderboard.get(), panel_battleLeaderboard.get(),
                                panel_battleLeaderboardBot.get(), panel_challanges.get(),
                                panel_availableLeaguesPanel.get()})
    SetActive(g, false);
  ChangeTab(id);
}

void MainTabHandler::OnEnable() { ChangeTab(1); }

void MainTabHandler::Start() {
  ShowInvitePopUp();
  OpenReturnRoute();
}

void MainTabHandler::ShowInvitePopUp() {
  GameManager* gm = GameManager::instance;
  if (!gm || platform::PlayerPrefs::GetInt("is_shared", 0) != 0) return;
  // The counter is tested before it is raised: counting from 0, the fifth pass finds 4 and shows
  // the pop-up, and later passes are beyond it.
  if (gm->SHARE_COUNTER == 4 && invite_popUp) {
    invite_popUp->SetActive(true);
    if (auto* t = screen::TextAt(invite_popUp.get(), "Panel/img_ribbon/Text")) t->text = "Earn Rs." + gm->REF_AMOUNT;
  }
  gm->SHARE_COUNTER += 1;
}

// Needs a live GameManager, which OpenReturnRoute has checked before calling.
void MainTabHandler::OpenResultPanel(engine::GameObject* panel) {
  if (!panel) return;
  if (auto* t = screen::TextAt(panel, "txt_contestId")) t->text = std::to_string(GameManager::instance->CURRENT_CONTEST_ID);
  SetActive(panel_availableLeaguesPanel.get(), true);
  panel->SetActive(true);
}

void MainTabHandler::OpenReturnRoute() {
  GameManager* gm = GameManager::instance;
  if (!gm) return;
  // One flag is served per start, in this order of precedence; a lower one that is also set stays
  // set for a later start.
  if (gm->OPEN_BATTLE_LEADERBOARD) {
    gm->OPEN_BATTLE_LEADERBOARD = false;
    OpenResultPanel(panel_battleLeaderboard.get());
  } else if (gm->OPEN_BATTLE_LEADERBOARD_BOT) {
    gm->OPEN_BATTLE_LEADERBOARD_BOT = false;
    OpenResultPanel(panel_battleLeaderboardBot.get());
  } else if (gm->OPEN_LEADERBOARD) {
    // Cleared by the screens that consume it, not here.
    OpenResultPanel(panel_leaderboard.get());
  } else if (gm->OPEN_LEAGUE_SELECTION) {
    gm->OPEN_LEAGUE_SELECTION = false;
    SetActive(panel_availableLeaguesPanel.get(), true);
  } else if (gm->OPEN_CHALLANGES) {
    gm->OPEN_CHALLANGES = false;
    if (panel_challanges) {
      panel_challanges->SetActive(true);
      currentVisibleObject.Add(panel_challanges.get());
    }
    ChangeTab(3);
  }
}

}  // namespace arena
