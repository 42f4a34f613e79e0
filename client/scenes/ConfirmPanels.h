#pragma once
// The contest-entry panels of "LoginScene": the confirm page
// ("confirmEnter_panel"), the bot-battle and live-battle lobbies
// ("panel_botBattle", "panel_liveBattle"), the lives panel
// ("panel_livesNotAvailable") and the game loader ("panel_gameLoader"), wired
// to the join controller `Contest`.
//
//   ConfirmPanelsDeps deps{...};
//   ConfirmPanels entry = BuildConfirmPanels(deps);   // with the lobby screens
//   BuildJoinPopups(deps, entry);                     // later, above everything
#include "client/scenes/AdObjects.h"
#include "engine/Engine.h"

namespace arena {

class Contest;
class ConfirmEnterContest;
class ErrorHandler;
class MainTabHandler;

struct ConfirmPanelsDeps {
  engine::GameObject* canvas = nullptr;  // popups go here
  engine::GameObject* lobby = nullptr;   // the lobby screens' parent
  ErrorHandler* errorHandler = nullptr;
  MainTabHandler* tabHandler = nullptr;
  Contest* contest = nullptr;
  AdManagers ads;
  engine::GameObject* contestLobby = nullptr;  // "availableContest_panel"
  engine::GameObject* leaderboard = nullptr;   // "leaderboard_panel", with "txt_contestId"
};

struct ConfirmPanels {
  engine::GameObject* confirmPanel = nullptr;
  ConfirmEnterContest* confirm = nullptr;
  engine::GameObject* botLobby = nullptr;
  engine::GameObject* liveLobby = nullptr;
  engine::GameObject* livesPanel = nullptr;
  engine::GameObject* gameLoader = nullptr;
};

ConfirmPanels BuildConfirmPanels(const ConfirmPanelsDeps& deps);
// The lives panel and the game loader, also the error handler's.
void BuildJoinPopups(const ConfirmPanelsDeps& deps, ConfirmPanels& panels);

}  // namespace arena
