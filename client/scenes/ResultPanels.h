#pragma once
// The lobby's result screens: the leaderboard panel (contest and team boards,
// with the members' board, the accumulated score list and the winners popup
// over it) and the my-contests tab, with their row templates.
#include "client/scenes/AdObjects.h"
#include "engine/Engine.h"

namespace arena {

class Contest;
class ErrorHandler;
class GetLeaderboard;
class GetMyContest;
class MainTabHandler;

struct ResultPanelsDeps {
  engine::GameObject* canvas = nullptr;  // popups over everything
  engine::GameObject* lobby = nullptr;   // the tab handler's object
  MainTabHandler* tabHandler = nullptr;
  ErrorHandler* errorHandler = nullptr;
  Contest* contest = nullptr;
  AdManagers ads;
  engine::GameObject* otherProfilePopup = nullptr;  // another player's profile ("txt_playerId")
};

struct ResultPanels {
  engine::GameObject* leaderboardPanel = nullptr;  // "leaderboard_panel"
  GetLeaderboard* leaderboard = nullptr;
  engine::GameObject* myContestPanel = nullptr;  // "myContest_panel"
  GetMyContest* myContests = nullptr;
};

ResultPanels BuildResultPanels(const ResultPanelsDeps& deps);

}  // namespace arena
