#pragma once
// The home tab and the contest lobby of "LoginScene", with their row
// templates, popups, the cosmetics shop and the tutorial overlays.
#include "client/scenes/AdObjects.h"
#include "engine/Engine.h"

namespace arena {

class Contest;
class ErrorHandler;
class GameSelectionScreen;
class GetAvailableContest;
class MainTabHandler;

struct LobbyPanelsDeps {
  engine::GameObject* lobby = nullptr;  // the tab handler's object
  ErrorHandler* errorHandler = nullptr;
  MainTabHandler* tabHandler = nullptr;
  Contest* contest = nullptr;
  AdManagers ads;
};

struct LobbyPanels {
  engine::GameObject* home = nullptr;          // "availableGames_panel"
  engine::GameObject* contestLobby = nullptr;  // "availableContest_panel"
  GameSelectionScreen* homeScreen = nullptr;
  GetAvailableContest* lobbyScreen = nullptr;
};

LobbyPanels BuildLobbyPanels(const LobbyPanelsDeps& deps);

// Wiring that needs objects built after the panels: the loading overlays and
// the ended-contests badge on the tab bar's second button.
void FinishLobbyPanels(const LobbyPanels& panels, engine::GameObject* loading_screen,
                       engine::GameObject* loading_screenLeague, engine::GameObject* myContestsButton);

}  // namespace arena
