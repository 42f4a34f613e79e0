#pragma once
// The sandbox's contest results: score posts checked against the salt the
// join opened, high scores and ranks per contest (and per team in team
// contests), contests that end by time, leaderboards, the scores of
// accumulating contests, the player's own contests page by page, and
// challenge scores. The contests themselves are State::contests; called
// under the sandbox's lock.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sandbox/Endpoints.h"

namespace arena::sandbox {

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

// What the results keep beside the contests (State::contests).
struct Results {
  std::map<std::pair<int, int>, ScorePost> scorePosts;  // (player, contest): the last one
  std::map<int, ResultChallenge> challenges;
  std::map<std::pair<int, int>, std::string> challengeSalts;  // (player, challenge)
  std::map<int, std::vector<int>> seenEnded;  // player -> ended contests already seen

  // Into `state`: the contests the join does not seed (instant, accumulating,
  // team; joinable with types of their own) and ended ones of the seed
  // players; here: the challenge. Contests the join knows are dated at their
  // first showing.
  static Results Seed(State& state, int64_t now);
};

// Whether the post's "hash" is the MD5 of the player id, the contest id, the
// score and the salt the lobby's join issued for that contest (State's
// entries); the salt is used up either way, so a score is taken once per join.
bool CheckScoreHash(Call& c, int contestId, int64_t score);

// A score post of a contest (or battle) `contestId` of game `gameId`, judged
// as an honest server would: a repeat of the last verified post (same score
// and hash) gets that post's answer again; otherwise the hash must match the
// join's salt, and the score must be one the game allows in the post's
// "total_time" ("hacked" else); `accept` then records it and gives the answer.
nlohmann::json JudgeScorePost(Call& c, int contestId, int gameId, int64_t score,
                              const std::function<nlohmann::json()>& accept);

// A contest as its results show it, dated at its first showing; null for a
// contest nobody knows.
ContestRun* Ensure(Call& c, int contestId);

// "insert_contest_score" of a contest that is no bot battle.
nlohmann::json InsertContestScore(Call& c);
// sandbox/Clans.cpp: the challenges tab's list of these challenges.
nlohmann::json ActiveChallenges(Call& c);

// "YYYY-MM-DD HH:MM:SS" of unix seconds (UTC).
std::string ServerTime(int64_t unixSeconds);
// Lower-case hex MD5.
std::string Md5Hex(const std::string& text);

}  // namespace arena::sandbox
