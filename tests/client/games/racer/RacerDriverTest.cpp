#include <algorithm>
#include <cstdio>
#include <map>

#include "tests/client/games/racer/RacerFixture.h"

namespace arena::test {
namespace {

// 100 seeded races of 60 s driven by the driver's own rule, through the touch
// pads: the races end in more than one way, scores spread, and no race posts
// twice or never.
TEST_F(RacerTest, SeededRacesWithTheDriver) {
  std::map<RaceEnd, int> ends;
  std::vector<float> scores, lengths;
  int nearMisses = 0, maxRow = 0;
  float bestRate = 0;  // points per second of play
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    TearDown();
    SetUp();
    server().AnswerJson("insert_contest_score", R"({"status":"success","error":"","leaderboard":[]})");
    engine::Random::InitState(seed);
    LoadRace(2, 60);
    RacerDriver driver(seed);
    double startedAt = -1;
    int f = 0;
    for (; f < 60 * 80 && !gm()->isGameOver; ++f) {
      driver.Tick();
      Frames(1);
      if (startedAt < 0 && handler()->gameStarted) startedAt = engine::Time::timeAsDouble();
    }
    ASSERT_TRUE(gm()->isGameOver) << "seed " << seed;
    const float length = static_cast<float>(engine::Time::timeAsDouble() - startedAt);
    RunFor(1.2);
    ASSERT_EQ(server().CountTo("insert_contest_score"), 1) << "seed " << seed;
    ++ends[player()->endedBy];
    scores.push_back(player()->score);
    lengths.push_back(length);
    nearMisses += player()->nearMisses;
    maxRow = std::max(maxRow, player()->maxCombo);
    bestRate = std::max(bestRate, player()->score / std::max(length, 1.f));
  }
  std::sort(scores.begin(), scores.end());
  std::sort(lengths.begin(), lengths.end());
  float sum = 0, lsum = 0;
  for (float s : scores) sum += s;
  for (float l : lengths) lsum += l;
  std::printf(
      "over 100 races: time up %d, crash %d, too slow %d, off road %d; length min %.1f median %.1f mean %.1f s; "
      "score min %.0f median %.0f mean %.0f max %.0f; near misses %d, best row %d; best rate %.2f points/s\n",
      ends[RaceEnd::Clock], ends[RaceEnd::Crash], ends[RaceEnd::TooSlow], ends[RaceEnd::OffRoad], lengths.front(),
      lengths[50], lsum / 100, scores.front(), scores[50], sum / 100, scores.back(), nearMisses, maxRow, bestRate);
  EXPECT_GT(ends[RaceEnd::Clock], 0);  // the race can be driven to the end
  EXPECT_GT(ends[RaceEnd::Crash], 0);  // and lost
  EXPECT_GT(scores.back(), scores.front() * 1.5f);
  EXPECT_GT(nearMisses, 0);
}

}  // namespace
}  // namespace arena::test
