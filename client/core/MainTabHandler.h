#pragma once
// The lobby's tab bar: switches the tab panels, opens the screen a returning
// game asked for, offers the invite pop-up, and owns the BackStack.
//
//   tabHandler->ChangeTab(1);                         // home
//   tabHandler->currentVisibleObject.Add(panel);      // a screen opening
#include <vector>

#include "client/core/BackStack.h"
#include "engine/Engine.h"

namespace arena {

class MainTabHandler : public engine::Component {
 public:
  // Scene references.
  std::vector<engine::Ref<engine::GameObject>> tabs;  // at least five
  std::vector<engine::Ref<engine::GameObject>> btns;  // children "img1", "img2" and a label
  engine::Ref<engine::GameObject> panel_leaderboard;
  engine::Ref<engine::GameObject> panel_battleLeaderboard;
  engine::Ref<engine::GameObject> panel_battleLeaderboardBot;
  engine::Ref<engine::GameObject> panel_availableLeaguesPanel;
  engine::Ref<engine::GameObject> panel_challanges;
  engine::Ref<engine::GameObject> invite_popUp;

  BackStack currentVisibleObject;

  // Selects tab `id`, counted from 1.
  void ChangeTab(int id);
  // A tap on the tab bar: closes every screen and popup open over the tab
  // panels (the contest lobby, a leaderboard, the challenges...) so that the
  // tab shows with nothing over it, then selects it.
  void TapTab(int id);

  void OnEnable() override;
  void Start() override;

  static constexpr engine::Color kSelectedLabel{0, 0, 0, 1};
  static constexpr engine::Color kOtherLabel{0.5f, 0.5f, 0.5f, 1};

 private:
  void ShowInvitePopUp();
  void OpenReturnRoute();
  void OpenResultPanel(engine::GameObject* panel);
  engine::GameObject* TabPanelFor(int buttonIndex) const;
};

}  // namespace arena
