// Placeholder bodies of the join controller; the contest join work replaces them.
#include "client/lobby/Contest.h"

namespace arena {

void Contest::JoinTheContest(const std::string&) {}
void Contest::JoinTeamContest(const std::string&) {}
void Contest::JoinTheBotFightMode(const std::string&) {}
void Contest::JoinTheFightMode(const std::string&) {}
void Contest::PlayTheContest(const std::string&) {}
void Contest::ConfirmEnterContest(const std::string&) {}
void Contest::EnterTheContest(const std::string&) {}
void Contest::EnterNormalContest() {}
void Contest::RewardAdResponse() {}
void Contest::ShowLeaderboard(const std::string&) {}
void Contest::ShowTeamLeaderboard(const std::string&) {}
void Contest::SelectGame(int) {}
void Contest::GetUserMoney(engine::Text*, engine::Text*) {}
void Contest::GetRewardedLives(int) {}
void Contest::OpenLooby(int) {}

}  // namespace arena
