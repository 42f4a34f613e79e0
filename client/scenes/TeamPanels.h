#pragma once
// The Team tab with its popups, the Challenges tab and the clan invitations
// panel of "LoginScene".
#include "engine/Engine.h"

namespace arena {

class ConfirmEnterContest;
class Contest;
class ErrorHandler;
class MainTabHandler;

struct TeamPanelsDeps {
  engine::GameObject* canvas = nullptr;  // popups go over everything
  engine::GameObject* teamPanel = nullptr;
  engine::GameObject* challengesPanel = nullptr;
  engine::GameObject* lobby = nullptr;
  engine::GameObject* notificationPanel = nullptr;  // the home screen's invitations panel
  engine::GameObject* loadingScreen = nullptr;
  engine::GameObject* gameLoader = nullptr;
  ErrorHandler* errorHandler = nullptr;
  MainTabHandler* tabHandler = nullptr;
  Contest* contest = nullptr;
  ConfirmEnterContest* confirm = nullptr;
};

// An empty tab panel over the content area with a header and its title.
engine::GameObject* MakeTabPanel(const char* name, engine::GameObject* lobby, const char* title);

void BuildTeamPanels(const TeamPanelsDeps& d);
void BuildChallengesPanel(const TeamPanelsDeps& d);
// The clan invitations, on the home screen's invitations panel.
void BuildNotificationPanel(const TeamPanelsDeps& d);
// The home screen's way into the challenges.
void AddChallengesEntry(engine::GameObject* home, engine::GameObject* challengesPanel);

}  // namespace arena
