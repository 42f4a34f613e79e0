#pragma once
// The join controller of "LoginScene": the entry operations the lobby rows,
// the confirm page, the lives panel, the Team tab and the ad managers call,
// the "join_contest" request and the launch of the game scene. It stays
// active for the whole stay in the lobby, so its balance refresh and lives
// requests finish even when the screen that asked is hidden.
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Graphic.h"

namespace arena {

class Contest : public engine::Component {
 public:
  // Lives left in the joined contest, as the last join or lives answer said.
  int lives = 0;

  // Entry operations; the texts are a row's hidden id label.
  void JoinTheContest(const std::string& contestId);
  void JoinTeamContest(const std::string& contestId);
  void JoinTheBotFightMode(const std::string& contestType);
  void JoinTheFightMode(const std::string& contestType);
  void PlayTheContest(const std::string& contestId);
  void ConfirmEnterContest(const std::string& contestId);
  void EnterTheContest(const std::string& unused);
  void EnterNormalContest();
  void RewardAdResponse();
  void ShowLeaderboard(const std::string& contestId);
  void ShowTeamLeaderboard(const std::string& contestId);
  void SelectGame(int gameId);

  // The balance refresh: writes the cash and coin figures into the two texts
  // (and the lobby's other balance texts).
  void GetUserMoney(engine::Text* money, engine::Text* coins);

  // The reward of a lives video watched on the lives panel.
  void GetRewardedLives(int contestId);
  // The bot-battle lobby with its opponent search.
  void OpenLooby(int contestType);
};

}  // namespace arena
