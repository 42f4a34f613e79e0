// The jump round as a session: the clock, the session start at the first
// tap, gravity, and the two ends, each with one score post.
#include <optional>
#include <string>

#include "engine/ui/UI.h"
#include "tests/client/games/jump/JumpFixture.h"

namespace arena::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Follows a jump round from its waiting clock to its score post. The parameterised test runs the
// clock under several limits; the other two end a round by time and by a fall, and both count the
// posts again 3 s later to show that no second one follows. Time limits and seeds are set before
// Load, the contest values on GameManager after it.
constexpr const char* kAccepted =
    R"({"status":"success","error":"","rank":"1","lives":"2","time_left":"3:00","leaderboard":[]})";

// An absent limit and a limit of 0 both give 60 s.
struct ClockCase {
  std::optional<int> inGameTimer;  // nothing: the key is absent
  const char* before;              // shown until the first tap
  const char* tapFrame;            // shown in the frame of the first tap
};

class JumpClock : public JumpTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(JumpClock, ClockWaitsForTheFirstTapThenCountsDown) {
  const ClockCase c = GetParam();
  if (c.inGameTimer) prefs().SetInt("InGameTimer", *c.inGameTimer);
  Load("JumpJump");
  RunFor(2);
  EXPECT_EQ(Text("Canvas/txt_Timer"), c.before);
  EXPECT_EQ(server().CountTo("game_start"), 0);
  EXPECT_FALSE(session()->gameStarted);
  Tap("Canvas/TapArea");
  // The clock loses a whole second in the very frame of the tap: 60 turns to 59 at once, and 58 is
  // due one second later.
  EXPECT_EQ(Text("Canvas/txt_Timer"), c.tapFrame);
  EXPECT_FALSE(IsActive("Canvas/tapToStart"));
  EXPECT_TRUE(session()->gameStarted);
  RunFor(1);
  EXPECT_EQ(Text("Canvas/txt_Timer"), std::to_string(std::stoi(c.tapFrame) - 1));
  Tap("Canvas/TapArea");
  RunFor(1);
  EXPECT_EQ(server().CountTo("game_start"), 1);  // the session starts once
}

INSTANTIATE_TEST_SUITE_P(Limits, JumpClock,
                         ::testing::Values(ClockCase{std::nullopt, "60", "59"}, ClockCase{0, "60", "59"},
                                           ClockCase{60, "60", "59"}, ClockCase{45, "45", "44"}));

TEST_F(JumpTest, TimeUpDropsTheCubeAndHandsTheScoreOverAFifthOfASecondLater) {
  server().AnswerJson("insert_contest_score", kAccepted);
  prefs().SetInt("InGameTimer", 5);
  Load("JumpJump");
  RunFor(0.5);
  Tap("Canvas/TapArea");
  int frames = 0;
  // The disabled collider is the sign that time is up. The cap of 360 frames allows one second
  // beyond the 5 s limit.
  while (cube()->cl->enabled() && frames < 60 * 6) {
    Frames(1);
    ++frames;
  }
  ASSERT_FALSE(cube()->cl->enabled());
  EXPECT_NEAR(frames / 60.0, 5, 0.1);
  const float stoodAt = cube()->transform().position().y;
  EXPECT_EQ(Text("Canvas/txt_Timer"), "0");
  RunFor(0.15);
  EXPECT_EQ(server().CountTo("insert_contest_score"), 0);
  EXPECT_TRUE(cube()->gameObject()->activeSelf());
  // From rest under a gravity of 50 the cube falls about 50 x 0.15 x 0.15 / 2 = 0.56 in this time,
  // so 0.3 leaves room for step timing.
  EXPECT_LT(cube()->transform().position().y, stoodAt - 0.3f);  // falling through its platform
  RunFor(0.1);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  EXPECT_FALSE(cube()->gameObject()->activeSelf());
  RunFor(3);
  EXPECT_EQ(server().CountTo("insert_contest_score"), 1);
}

TEST_F(JumpTest, DroppingBelowTheScreenEndsTheRoundWithOneScorePost) {
  server().AnswerJson("insert_contest_score", kAccepted);
  engine::Random::InitState(5);
  Load("JumpJump");
  GameManager::instance->MULTIPLIER = 3;
  GameManager::instance->CURRENT_CONTEST_ID = 101;
  GameManager::instance->PLAYER_ID = 7;
  GameManager::instance->SALT = "ab12";
  RunFor(0.5);
  FreezePlatforms();
  GameObject* first = Platforms()[0];
  MoveTo(first, CubeX() + 0.3f);
  ASSERT_TRUE(JumpOnto(first));
  ASSERT_EQ(jump::playerCube::Score, 2);
  // Nothing to come down on: the platform slides away under the jump.
  MoveTo(Platforms()[1], CubeX() + 4);
  MoveTo(Find("fristPlatform"), 40);
  auto* s = first->GetComponent<jump::platformScript>();
  // A jump leaving at 26 under gravity 50 is back at its own height after 2 x 26 / 50 = 1.04 s; by
  // then the platform has moved about 2 units.
  s->speed = 2;
  s->initVel = 2;
  EXPECT_EQ(engine::Physics::gravity(), Vector3(0, -50, 0));  // the game's own while it plays
  Tap("Canvas/TapArea");
  RunFor(3);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  const auto* post = LastPost("insert_contest_score");
  EXPECT_EQ(post->Field("score"), "2");
  // A scoring landing adds MULTIPLIER x (points + MULTIPLIER), here 3 x (2 + 3) = 15.
  EXPECT_EQ(post->Field("frame"), std::to_string(3 * (2 + 3)));
  EXPECT_EQ(post->Field("frame_counter"), "1");
  // The hashed text is the player id, the contest id, the score and the salt, joined in this order
  // without separators.
  EXPECT_EQ(post->Field("hash"), GameOver::Md5Sum("71012ab12"));
  EXPECT_EQ(engine::Physics::gravity(), Vector3(0, -9.8f, 0));
  EXPECT_FALSE(cube()->gameObject()->activeSelf());
  EXPECT_TRUE(IsActive("Canvas/GameOverPanel"));
  EXPECT_EQ(Text("Canvas/GameOverPanel/txt_score"), "2");
  EXPECT_EQ(Text("Canvas/GameOverPanel/txt_level"), "Level 1");
  EXPECT_TRUE(IsActive("Canvas/gameOver_panel"));
  EXPECT_TRUE(GameManager::instance->isGameOver);
  RunFor(3);
  EXPECT_EQ(server().CountTo("insert_contest_score"), 1);
}

}  // namespace
}  // namespace arena::test
