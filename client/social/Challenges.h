#pragma once
// The lobby's Challenges tab: the active challenges with their progress,
// lives and prize; a row's join enters the challenge and loads its game.
#include <string>
#include <vector>

#include "client/social/ChallengeResult.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "platform/http/Form.h"
#include "platform/time/DateTime.h"

namespace arena {

class Contest;
class ErrorHandler;
class MainTabHandler;

class Challenges : public engine::Component {
 public:
  // The "get_active_challenges" answer, one list per key (index = row).
  struct ChallengesData {
    bool success = false;
    std::string error;
    platform::DateTime current_time;
    std::vector<int> id, group_id, game_id, max_lives, max_times, score, level, timer, is_player_joined, times, lives,
        is_unlock;
    std::vector<std::string> name, game_name, winnings_type, description;
    std::vector<float> winnings;
  };

  platform::Form form;
  std::string getChallenges_url = "get_active_challenges";
  std::string joinChallenges_url = "join_challenges";
  engine::Ref<ErrorHandler> errorHandler;
  engine::Ref<engine::GameObject> rowTemplate, panel_gameLoader, scrolRect;
  ChallengesData data;
  engine::Ref<MainTabHandler> tabHandler;
  engine::Ref<Contest> contest;
  engine::Ref<engine::Text> txt_ownMoney, txt_ownCoins;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void BackButton();
  void OpenChallenges();
  engine::Task GetActiveChallenges();
  ChallengesData ProcessJson(const std::string& body);
  void DisplayData(const ChallengesData& d);
  void SelectGameId(engine::Text* gameId);
  void PlayChallenge(engine::Text* challengeId);
  engine::Task RequestEnterContest(int challengeId);

 private:
  void BindRow(engine::GameObject* row, int i);
  // The row's game, read together with its id so the loader names it right.
  std::string selectedGameName_;
  ChallengesData shown_;  // the records the list's rows are bound from
};

}  // namespace arena
