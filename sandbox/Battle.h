#pragma once
// Bot battles in the sandbox: "join_bot" hands out a bot with its per-ball
// scores (again with the same bot for a rematch), and "get_live_leaderboard"
// answers live until the bot's innings has had time to replay, then the
// result with the prize. The player's score comes in through RecordScore
// (the score post of a bot battle).
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace arena::sandbox {

struct BotBattle {
  int player_id = 0;
  int contest_id = 0;
  int type_id = 0;
  int bot_id = 0;
  std::string bot_name;
  std::vector<int> bot_scores;  // runs per ball, -1 the ball the bot is out on
  int player_score = -1;        // -1 until the score post
  std::chrono::steady_clock::time_point joined;
};

class BotBattles {
 public:
  using Clock = std::chrono::steady_clock;
  // Seconds each bot ball takes to replay on the client (its mean pause).
  double secondsPerBotBall = 3;
  int cashPrize = 10;

  // A contest id of 0 takes the next of the battles' own; the app's join passes
  // the contest it opened (its fee paid and its salt kept).
  nlohmann::json Join(int playerId, int typeId, int gameId, int botId, const std::string& salt, int contestId = 0);
  nlohmann::json LiveLeaderboard(int playerId, int contestId, Clock::time_point now = Clock::now());
  // The player's final score of the battle; false when there is no such battle.
  bool RecordScore(int playerId, int contestId, int botId, int score);
  const BotBattle* Find(int playerId, int contestId) const;
  // Whether the player has battled this bot (a rematch may name it).
  bool HasMet(int playerId, int botId) const;

  // The bot's runs before it is out.
  static int BotTotal(const std::vector<int>& scores);

 private:
  std::map<std::pair<int, int>, BotBattle> battles_;  // (player, contest)
  int nextContest_ = 9000;
  std::mt19937 rng_{20261227};
};

}  // namespace arena::sandbox
