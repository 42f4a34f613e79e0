// A driver that plays like a quick player: whenever the board is still it
// drags the swap that clears the most tiles at once, with the same pointer
// drags a finger makes. 100 seeded rounds over the shipped levels show the
// game is playable, ends every round in one score post, and how it scores.
#include <algorithm>
#include <cstdio>
#include <map>

#include "tests/client/games/match3/Match3Fixture.h"

namespace arena::test {
namespace {

TEST_F(Match3Test, DriverPlaysOneHundredSeededRounds) {
  std::vector<int> scores;
  std::map<int, std::vector<double>> ratesByLevel;  // points per second of play
  int timeUp = 0, won = 0, shuffles = 0, maxSteps = 0;
  int32_t maxEvent = 0;
  double maxRate = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    TearDown();
    SetUp();
    const int world = static_cast<int>(seed % 6);
    EnterPlay({60, 3, world}, seed);
    const double start = engine::Time::timeAsDouble();
    double end = start;
    for (int f = 0; f < 60 * 80 && board()->playing(); ++f) {
      if (board()->still() && !board()->suggestion().has_value()) {
        auto best = board()->model().BestSwap();
        ASSERT_TRUE(best) << "a still board always has a move, seed " << seed;
        ASSERT_TRUE(DragOnto(best->a, best->b)) << seed;
        continue;
      }
      if (board()->still() && board()->suggestion()) {
        const match3::Swap s = *board()->suggestion();
        ASSERT_TRUE(DragOnto(s.a, s.b)) << seed;
        continue;
      }
      Frames(1);
    }
    end = engine::Time::timeAsDouble();
    ASSERT_FALSE(board()->playing()) << seed;
    RunFor(4);
    ASSERT_EQ(server().CountTo("insert_contest_score"), 1) << seed;
    const int score = std::stoi(LastPost("insert_contest_score")->Field("score"));
    EXPECT_EQ(score, clock()->final_score);
    scores.push_back(score);
    const double rate = score / (end - start);
    ratesByLevel[world + 1].push_back(rate);
    maxRate = std::max(maxRate, rate);
    if (IsActive("Popups/WinPopup")) ++won;
    else ++timeUp;
    shuffles += board()->shuffles();
    for (int32_t e : board()->scoringEvents()) maxEvent = std::max(maxEvent, e);
    maxSteps = std::max(maxSteps, board()->moves());
  }
  std::sort(scores.begin(), scores.end());
  std::printf("100 rounds of 60 s: score min %d, median %d, max %d; time up %d, goals met early %d; "
              "reshuffles %d; most moves in a round %d; largest scoring event %d; best %.1f points/s\n",
              scores.front(), scores[50], scores.back(), timeUp, won, shuffles, maxSteps, maxEvent, maxRate);
  for (auto& [level, rates] : ratesByLevel) {
    std::sort(rates.begin(), rates.end());
    std::printf("  level %d: %zu rounds, %.1f to %.1f points/s\n", level, rates.size(), rates.front(), rates.back());
  }
  EXPECT_EQ(timeUp + won, 100);
  EXPECT_GT(timeUp, won);  // the levels' goals outlast a minute of good play, as a rule
  EXPECT_GT(scores.front(), 0);
  EXPECT_LT(scores.front(), scores.back());
}

}  // namespace
}  // namespace arena::test
