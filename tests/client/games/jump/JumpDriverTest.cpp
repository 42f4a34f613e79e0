// Seeded rounds played by the driver through the same taps a player makes:
// the game can be played well and badly, rounds end both ways, and every
// round ends in exactly one score post.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/client/games/jump/JumpFixture.h"

namespace arena::test {
namespace {

// Plays one hundred seeded rounds to their end, checking each by itself and then the spread of
// them all. Every round starts from a rebuilt fixture; JumpDriver decides frame by frame whether
// to tap, and scoring landings are noticed from outside, as changes of the static Score. The
// closing checks ask that the rounds differ: both endings, unequal scores and at least one
// bullseye.
TEST_F(JumpTest, SeededRoundsPlayedByTheDriver) {
  std::vector<int> scores;
  std::vector<double> lengths;
  int dropped = 0, timedOut = 0, landings = 0, centred = 0, bullseyes = 0;
  double bestRate = 0, shortestFlight = 1e9;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    TearDown();
    SetUp();
    server().AnswerJson("insert_contest_score", R"({"status":"success","error":"","leaderboard":[]})");
    // Seeded before Load, because the first batch of platforms is already in place when Load
    // returns.
    engine::Random::InitState(seed);
    Load("JumpJump");
    RunFor(0.3);
    JumpDriver driver(seed);
    int last = 0, frames = 0, lastLandingFrame = -1;
    const int before = Played("jump_bullseye"), perfectBefore = Played("jump_perfect");
    // The cap of 4200 frames is 70 s, ten more than the default clock, so a round that does not
    // end stops here and fails the assertion below.
    while (cube()->gameObject()->activeSelf() && frames < 60 * 70) {
      if (driver.Tick(static_cast<float>(kDt))) {
        Tap("Canvas/TapArea");
        frames += 2;
      } else {
        Frames(1);
        ++frames;
      }
      if (jump::playerCube::Score != last) {
        ++landings;
        // Scores at frames 100 and 154 give 54 / 60 = 0.9 s. The first landing has none before it
        // and gives no time.
        if (lastLandingFrame >= 0) shortestFlight = std::min(shortestFlight, (frames - lastLandingFrame) / 60.0);
        lastLandingFrame = frames;
        last = jump::playerCube::Score;
      }
    }
    RunFor(0.5);
    ASSERT_FALSE(cube()->gameObject()->activeSelf()) << "seed " << seed;
    ASSERT_EQ(server().CountTo("insert_contest_score"), 1) << "seed " << seed;
    EXPECT_EQ(LastPost("insert_contest_score")->Field("score"), std::to_string(jump::playerCube::Score));
    const double played = session()->game_timer;
    scores.push_back(jump::playerCube::Score);
    lengths.push_back(frames / 60.0);
    // Both endings deactivate the cube, so the clock tells them apart.
    if (cube()->Timerss <= 0) ++timedOut;
    else ++dropped;
    bullseyes += Played("jump_bullseye") - before;
    centred += Played("jump_perfect") - perfectBefore;
    if (played > 5) bestRate = std::max(bestRate, jump::playerCube::Score / played);
  }
  std::sort(scores.begin(), scores.end());
  std::sort(lengths.begin(), lengths.end());
  std::printf(
      "over 100 rounds: score min %d, median %d, max %d; round length min %.1f s, median %.1f s, max %.1f s; "
      "dropped %d, timed out %d; landings that scored %d (centred %d, bullseyes %d); best rate %.2f points/s; "
      "shortest time between scoring landings %.2f s\n",
      scores.front(), scores[50], scores.back(), lengths.front(), lengths[50], lengths.back(), dropped, timedOut,
      landings, centred, bullseyes, bestRate, shortestFlight);
  EXPECT_GT(dropped, 0);
  EXPECT_GT(timedOut, 0);
  EXPECT_GT(scores.back(), scores.front());
  EXPECT_GT(bullseyes, 0);
  // A landing scores at most 6, and a jump to the next platform takes its time.
  EXPECT_GE(shortestFlight, 0.7);
}

}  // namespace
}  // namespace arena::test
