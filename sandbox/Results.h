#pragma once
// The sandbox's contests and their results: joins with the session salt,
// score posts checked against it, high scores and ranks per contest (and per
// team in team contests), contests that end by time, leaderboards, the
// scores of accumulating contests, the player's own contests page by page,
// and challenge scores. Called under the sandbox's lock.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sandbox/State.h"

namespace arena::sandbox {

struct ResultEntry {
  int64_t high = 0;
  int64_t total = 0;
  std::vector<int64_t> scores;
  int lives = 0;  // left; ignored when the contest has no limit
  bool joined = false;
};

struct ResultContest {
  int id = 0;
  std::string name;
  int game_id = 1;
  std::string game_name;
  int type_id = 1;
  int entry_fee = 0;
  std::string fee_type = "c";
  int max_players = 100;
  int min_players = 0;
  int winners = 3;
  double total_winnings = 0;
  int coin_winnings = 0;
  int max_lives = 3;  // 0: unlimited
  int is_instant = 0;
  int is_add = 0;
  int64_t start = 0;  // unix seconds
  int duration = 24;  // hours
  int is_cancel = 0;
  bool team = false;
  std::map<int, ResultEntry> entries;  // by player id
  int64_t End() const { return start + int64_t(duration) * 3600; }
};

struct ResultChallenge {
  int id = 0;
  int max_times = 3;
  int max_lives = 3;
  int target = 10;  // a score of at least this counts as one success
  double winnings = 5;
  std::string winnings_type = "wm";
  std::string description;
  std::map<int, std::pair<int, int>> progress;  // player -> (successes, tries)
};

// A score post whose salt checked out, kept so that the same post sent
// again (the answer was lost on the way) gets the same answer.
struct ScorePost {
  std::string hash;
  int64_t score = 0;
  nlohmann::json answer;
};

struct Results {
  std::map<int, ResultContest> contests;
  std::map<std::pair<int, int>, ScorePost> scorePosts;  // (player, contest): the last one
  std::map<int, ResultChallenge> challenges;
  std::map<std::pair<int, int>, std::string> challengeSalts;  // (player, challenge)
  std::map<int, std::vector<int>> seenEnded;  // player -> ended contests already seen

  // The contests the join does not seed (instant, accumulating, team; added
  // to `state` so they can be joined) and ended ones of the seed players.
  // Contests the join knows get their result record at their first score.
  static Results Seed(State& state, int64_t now);
};

// What one request gives a handler.
struct ResultsCall {
  std::function<std::string(const std::string&)> field;
  Player& me;
  State& state;
  Results& results;
  int64_t now;  // unix seconds
  std::mt19937_64& rng;
};

// Whether the post's "hash" is the MD5 of the player id, the contest id, the
// score and the salt the lobby's join issued for that contest (State's
// entries); the salt is used up either way, so a score is taken once per join.
bool CheckScoreHash(ResultsCall& c, int contestId, int64_t score);

// A score post of a contest (or battle) `contestId` of game `gameId`, judged
// as an honest server would: a repeat of the last verified post (same score
// and hash) gets that post's answer again; otherwise the hash must match the
// join's salt, and the score must be one the game allows in the post's
// "total_time" ("hacked" else); `accept` then records it and gives the answer.
nlohmann::json JudgeScorePost(ResultsCall& c, int contestId, int gameId, int64_t score,
                              const std::function<nlohmann::json()>& accept);

// The result record of a contest, made from the join's contest and its type
// at its first use; null for a contest nobody knows.
ResultContest* Ensure(ResultsCall& c, int contestId);

nlohmann::json JoinChallenges(ResultsCall& c);
// sandbox/Clans.cpp: the challenges tab's list of these challenges.
nlohmann::json ActiveChallenges(ResultsCall& c);
nlohmann::json GameStart(ResultsCall& c);
nlohmann::json InsertContestScore(ResultsCall& c);
nlohmann::json InsertChallengesScore(ResultsCall& c);
nlohmann::json GetContestLeaderboard(ResultsCall& c);
nlohmann::json GetClanLeaderboard(ResultsCall& c);
nlohmann::json GetClanPlayersLeaderboard(ResultsCall& c);
nlohmann::json GetAddedScores(ResultsCall& c);
nlohmann::json GetMyContests(ResultsCall& c);
nlohmann::json GetMyContestsComp(ResultsCall& c);
nlohmann::json NewContestRead(ResultsCall& c);

// "YYYY-MM-DD HH:MM:SS" of unix seconds (UTC).
std::string ServerTime(int64_t unixSeconds);
// Lower-case hex MD5.
std::string Md5Hex(const std::string& text);

}  // namespace arena::sandbox
