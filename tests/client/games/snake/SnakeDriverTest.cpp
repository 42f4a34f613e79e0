// Whole seeded rounds played by the steering driver through the pointer, as
// a player would: the game is playable, neither trivially won nor lost, and
// every round ends in exactly one score post.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/client/games/snake/SnakeFixture.h"

namespace arena::test {
namespace {

TEST_F(SnakeTest, HundredSeededRoundsWithTheSteeringDriver) {
  constexpr int kSeconds = 60;  // the sandbox's contest rounds
  std::vector<int> scores;
  int byTime = 0, byEmptyChain = 0, longestChain = 0;
  double fastest = 0, shortest = 1e9;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    TearDown();
    SetUp();
    server().AnswerJson("insert_contest_score", R"({"status":"success","error":"","leaderboard":[]})");
    engine::Random::InitState(seed);
    LoadSnake(3, kSeconds);
    StartRound();
    const double t0 = engine::Time::time();
    SteeringDriver driver(seed);
    int frames = 0;
    for (; frames < 60 * (kSeconds + 5) && !GameManager::instance->isGameOver; ++frames) {
      driver.Tick();
      Frames(1);
      longestChain = std::max(longestChain, chain()->BallCount());
    }
    ASSERT_TRUE(GameManager::instance->isGameOver) << seed;
    const double played = engine::Time::time() - t0;
    const bool emptied = chain()->BallCount() == 0;
    emptied ? ++byEmptyChain : ++byTime;
    RunFor(1.5);
    ASSERT_EQ(server().CountTo("insert_contest_score"), 1) << seed;
    EXPECT_EQ(LastPost("insert_contest_score")->Field("score"), std::to_string(Score())) << seed;
    EXPECT_EQ(gameOver()->frame, int64_t{Score()} * 3 * (1 + 3)) << seed;
    scores.push_back(Score());
    shortest = std::min(shortest, played);
    fastest = std::max(fastest, Score() / played);
  }
  std::sort(scores.begin(), scores.end());
  double mean = 0;
  for (int s : scores) mean += s;
  mean /= scores.size();
  std::printf(
      "100 rounds of %d s: score min %d, median %d, mean %.1f, max %d; ended by time %d, by an empty chain %d; "
      "shortest round %.1f s; longest chain %d; best rate %.2f points/s\n",
      kSeconds, scores.front(), scores[50], mean, scores.back(), byTime, byEmptyChain, shortest, longestChain,
      fastest);
  EXPECT_GT(scores.front(), 0);
  EXPECT_GT(scores.back(), scores.front());
  EXPECT_GT(byTime, 0);
  EXPECT_GT(byEmptyChain, 0);
  // One ball per 0.15 s cooldown at most: no round scores faster.
  EXPECT_LE(fastest, 1 / 0.15);
}

}  // namespace
}  // namespace arena::test
