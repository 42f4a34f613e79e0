#pragma once
// The list of every score one player posted in a contest whose scores add
// up. The leaderboard writes the player id and the contest id into the
// panel's hidden "txt_playerId" and "txt_contestId" before showing it.
#include <string>

#include "client/results/LeaderBoardData.h"
#include "engine/Engine.h"
#include "engine/Task.h"
#include "platform/http/Form.h"

namespace arena {

class ErrorHandler;

class AccumulatedScore : public engine::Component {
 public:
  std::string getAccumulated_score_url = "get_added_scores";
  platform::Form form;
  UserScore userScore;

  engine::Ref<engine::GameObject> content;
  engine::Ref<engine::GameObject> loading_screen;
  engine::Ref<engine::GameObject> rowTemplate;
  engine::Ref<ErrorHandler> errorHandler;

  UserScore ProcessJson(const std::string& body);
  void DisplayData(const UserScore& s);

  void OnEnable() override;

 private:
  engine::Task RequestAccumulatedScore(int playerId, int contestId);
};

}  // namespace arena
