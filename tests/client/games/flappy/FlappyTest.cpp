/*
 * Plays the flappy scene with simulated taps and stepped frames, then checks what the player, the
 * score and the server would see. A round starts at the first accepted tap, moves its obstacles
 * left while points speed the world up, and ends with a crash or a fall off the bottom, after
 * which the score is posted once. Tests that need a certain situation place the bird or an
 * obstacle themselves and add points directly, while the last one plays a hundred seeded rounds
 * through the driver. Table tests rebuild the fixture for each row, so sound and request counts
 * start from zero.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "client/games/arcade/flappy/Background.h"
#include "engine/media/Audio.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/client/games/flappy/FlappyFixture.h"

namespace arena::test {
namespace {

using engine::Vector2;
using engine::Vector3;

constexpr const char* kAccepted = R"({"status":"success","error":"","leaderboard":[]})";

// The bird held where a test puts it, out of gravity's way.
void Hold(engine::Rigidbody2D* b, Vector2 at) {
  // A kinematic body ignores gravity but still moves by its velocity, so the velocity is cleared
  // as well.
  b->SetBodyType(engine::RigidbodyType2D::Kinematic);
  b->SetVelocity(Vector2(0, 0));
  b->SetPosition(at);
}

engine::GameObject* Obstacle(int i) { return engine::GameObject::Find("Obstacle" + std::to_string(i)); }

// Horizontal speed of a named scenery layer; a negative value means it scrolls left. The name must
// exist in the loaded scene and carry a rigid body, as nothing here checks for null.
float LayerSpeed(const char* name) {
  return engine::GameObject::Find(name)->GetComponent<engine::Rigidbody2D>()->velocity().x;
}

TEST_F(FlappyTest, TheBirdHangsUntilTheFirstAcceptedTapThenFlaps) {
  // The rows bracket the moment from which taps count: one at 0.4 s is ignored and one at 0.55 s
  // starts the round.
  struct Case {
    double tapAt;
    bool accepted;
  } cases[] = {{0.1, false}, {0.4, false}, {0.55, true}, {2.0, true}};
  for (const Case& c : cases) {
    // The framework has already set the fixture up, so each row tears that one down first. The
    // last SetUp is left for the framework's own TearDown.
    TearDown();
    SetUp();
    Load("FlappyScene");
    RunFor(c.tapAt);
    // Height before the tap, against which an ignored tap must show no movement at all.
    const float y0 = bird()->position().y;
    ASSERT_TRUE(Tap("Canvas/TapArea"));
    EXPECT_EQ(ui()->Bg_Back, c.accepted) << c.tapAt;
    EXPECT_EQ(IsActive("Canvas/Tutorial"), !c.accepted) << c.tapAt;
    EXPECT_EQ(IsActive("Canvas/TAP"), !c.accepted) << c.tapAt;
    EXPECT_EQ(server().CountTo("game_start"), c.accepted ? 1 : 0) << c.tapAt;
    EXPECT_EQ(Plays("flappy_flap"), c.accepted ? 1 : 0) << c.tapAt;
    if (c.accepted) {
      EXPECT_GT(bird()->velocity().y, 7) << c.tapAt;  // the kick, less a frame or two of gravity
      EXPECT_FALSE(bird()->isKinematic());
    } else {
      EXPECT_FLOAT_EQ(bird()->position().y, y0) << "still hanging at " << c.tapAt;
      EXPECT_TRUE(bird()->isKinematic());
    }
  }
}

TEST_F(FlappyTest, NoKickAtOrAboveTheTopButTheFlapSounds) {
  // 4.5 itself already counts as the top: a bird at 4.4 is kicked and one at exactly 4.5 is not.
  struct Case {
    float y;
    bool kick;
  } cases[] = {{4.4f, true}, {4.5f, false}, {5.2f, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Load("FlappyScene");
    RunFor(0.6);
    ASSERT_TRUE(Tap("Canvas/TapArea"));
    RunFor(0.5);
    bird()->SetPosition(Vector2(-1, c.y));
    bird()->SetVelocity(Vector2(0, 1));  // rising: the frame's step keeps it on its side of the top
    engine::InputDriver().TapAt(Vector2(360, 640));
    Frames(1);
    // One flap from the tap that started the round and one from the tap under test, which sounds
    // even when it gives no kick.
    EXPECT_EQ(Plays("flappy_flap"), 2) << c.y;
    // The bird was rising at 1, so a speed above 7 can only come from the kick.
    EXPECT_EQ(bird()->velocity().y > 7, c.kick) << c.y;
    Frames(1);
  }
}

TEST_F(FlappyTest, ScenerySpeedsByTagAndTheWorldStartsOnTheFirstTap) {
  Load("FlappyScene");
  // Start position of an obstacle, which must not change until the round begins even though the
  // scenery already scrolls.
  const float x0 = Obstacle(0)->transform().position().x;
  // Already moving while the bird waits, each layer by its tag.
  EXPECT_FLOAT_EQ(LayerSpeed("ground_1"), -2.5f);
  EXPECT_FLOAT_EQ(LayerSpeed("bg_1"), -1.1f);
  EXPECT_FLOAT_EQ(LayerSpeed("sky_2"), -0.6f);
  EXPECT_FLOAT_EQ(LayerSpeed("star_1"), -0.35f);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(Obstacle(0)->transform().position().x, x0);
  ASSERT_TRUE(Tap("Canvas/TapArea"));
  RunFor(0.5);
  // At 2.5 units a second, half a second moves the obstacle about 1.25 units, so one unit leaves
  // some slack.
  EXPECT_LT(Obstacle(0)->transform().position().x, x0 - 1);
  // A speed step moves the parallax layers with it; the ground keeps its start speed.
  for (int i = 0; i < 5; ++i) ui()->Score_Add();
  // Five points make one step of -0.2, added to each parallax layer's own start speed: -1.1
  // becomes -1.3, -0.6 becomes -0.8 and -0.35 becomes -0.55.
  EXPECT_NEAR(LayerSpeed("bg_2"), -1.3f, 1e-5);
  EXPECT_NEAR(LayerSpeed("sky_1"), -0.8f, 1e-5);
  EXPECT_NEAR(LayerSpeed("star_2"), -0.55f, 1e-5);
  EXPECT_FLOAT_EQ(LayerSpeed("ground_2"), -2.5f);
}

TEST_F(FlappyTest, EveryFifthPointSpeedsTheWorldUpToItsLimit) {
  Load("FlappyScene");
  // Each full five points add -0.2 to the speed and 0.15 to the distance. At 65 points that is 13
  // steps, -2.5 - 2.6 = -5.1 and 5 + 1.95 = 6.95. The 14th step, at 70, is the last, so 75 and 100
  // give the same values as 70.
  struct Step {
    int score;
    float speed, distance;
  } steps[] = {{4, -2.5f, 5.0f},   {5, -2.7f, 5.15f},  {9, -2.7f, 5.15f}, {10, -2.9f, 5.3f},
               {65, -5.1f, 6.95f}, {70, -5.3f, 7.1f}, {75, -5.3f, 7.1f}, {100, -5.3f, 7.1f}};
  for (const Step& s : steps) {
    while (ui()->score < s.score) ui()->Score_Add();
    // The tolerance allows for rounding that builds up over repeated float steps.
    EXPECT_NEAR(ui()->Scroll_Speed, s.speed, 1e-4) << s.score;
    EXPECT_NEAR(ui()->distance, s.distance, 1e-4) << s.score;
  }
  EXPECT_EQ(Text("Canvas/txt_score"), "100");
}

TEST_F(FlappyTest, AnObstaclePastTheLeftEdgeGoesBackToThePutBackPoint) {
  Load("FlappyScene");
  RunFor(0.6);
  ASSERT_TRUE(Tap("Canvas/TapArea"));
  // Ten points bring the distance to 5.3, the x at which a recycled obstacle is expected below.
  for (int i = 0; i < 10; ++i) ui()->Score_Add();
  // Keeps the bird from falling off the bottom and ending the round during the loop.
  Hold(bird(), Vector2(-1, 0));
  std::vector<float> heights;
  for (int round = 0; round < 20; ++round) {
    engine::GameObject* o = Obstacle(round % 3);
    o->transform().SetPosition(Vector3(-2.58f, 1, 0));
    Frames(1);
    const Vector3 p = o->transform().position();
    EXPECT_FLOAT_EQ(p.x, 5.3f);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, 3.25f);
    heights.push_back(p.y);
  }
  // The heights may span 0 to 3.25, so over 20 draws a spread above 1.5 shows that they vary
  // instead of repeating one value.
  EXPECT_GT(*std::max_element(heights.begin(), heights.end()) - *std::min_element(heights.begin(), heights.end()),
            1.5f);
}

TEST_F(FlappyTest, OnePointPerPassAndTheShadowAdvancesWithIt) {
  Load("FlappyScene");
  // Known values for the two inputs of the shadow figures checked at the end of the test.
  gm()->MULTIPLIER = 3;
  gameOver()->randomNumber = 5;
  RunFor(0.6);
  ASSERT_TRUE(Tap("Canvas/TapArea"));
  Hold(bird(), Vector2(-1, 0.5f));
  engine::GameObject* o = Obstacle(1);
  // The pass trigger sits at the obstacle's far side, across its gap.
  auto through = [&] { o->transform().SetPosition(Vector3(-1.35f, 0.5f + 1.6f, 0)); };
  // Moves the obstacle clear of the bird, so that the next visit is a fresh entry into the trigger
  // and not a continued contact.
  auto away = [&] { o->transform().SetPosition(Vector3(4, 0.5f + 1.6f, 0)); };
  // After a counted pass, further passes are ignored for a time between 0.45 and 0.6 s. Ignored
  // passes don't extend it: the visit at 0.6 scores although another came at 0.45. The visit at
  // 0.8 is too close to the one at 0.6, and 1.2 is far enough again.
  struct Visit {
    double after;  // seconds since the first pass
    int score;
  } visits[] = {{0, 1}, {0.25, 1}, {0.45, 1}, {0.6, 2}, {0.8, 2}, {1.2, 3}};
  double first = -1;
  for (const Visit& v : visits) {
    while (first >= 0 && engine::Time::timeAsDouble() - first < v.after) Frames(1);
    through();
    Frames(2);
    if (first < 0) first = engine::Time::timeAsDouble();
    EXPECT_EQ(ui()->score, v.score) << v.after;
    away();
    Frames(2);
  }
  EXPECT_EQ(Text("Canvas/txt_score"), "3");
  EXPECT_EQ(Plays("flappy_points"), 3);
  EXPECT_EQ(gameOver()->frame, 3 * 3 * (1 + 3));
  // Three points at a randomNumber of 5 each.
  EXPECT_EQ(gameOver()->frame_counter, 15);
  EXPECT_FALSE(ui()->GameOver);
}

TEST_F(FlappyTest, ACrashAtSevenStopsTheWorldAndSevenIsPostedOnceWhenTheBirdIsOffTheBottom) {
  server().AnswerJson("insert_contest_score", kAccepted);
  Load("FlappyScene");
  RunFor(0.6);
  ASSERT_TRUE(Tap("Canvas/TapArea"));
  RunFor(0.3);
  for (int i = 0; i < 7; ++i) ui()->Score_Add();
  const Vector2 at = bird()->position();
  // An obstacle's upper bar ends right where the bird is.
  Obstacle(0)->transform().SetPosition(Vector3(at.x, at.y + 0.5f, 0));
  Frames(2);
  ASSERT_TRUE(ui()->GameOver);
  EXPECT_EQ(Plays("flappy_hit"), 1);
  EXPECT_FALSE(IsActive("Bird/Particle_Sys"));
  EXPECT_FALSE(hero()->rb2d_Col->enabled());
  // Positions are recorded once the round is over and compared after the whole fall, so any later
  // scrolling would show.
  std::vector<float> xs;
  for (int i = 0; i < 3; ++i) xs.push_back(Obstacle(i)->transform().position().x);
  Frames(1);
  EXPECT_FLOAT_EQ(LayerSpeed("bg_1"), 0);
  EXPECT_FLOAT_EQ(LayerSpeed("ground_2"), 0);
  int frames = 0;
  // The score may not be posted while the bird is still at or above -4.41. The frame cap only
  // keeps the loop finite, and the assertion after it reports a bird that never got there.
  while (bird()->position().y >= -4.41f && frames++ < 600) {
    EXPECT_EQ(server().CountTo("insert_contest_score"), 0);
    Frames(1);
  }
  ASSERT_LT(frames, 600) << "the bird falls through the obstacle it hit";
  // Gives the game a frame in which to notice that the bird is below the limit.
  Frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(Obstacle(i)->transform().position().x, xs[i]);
  EXPECT_TRUE(IsActive("Canvas/GameOverScreen"));
  RunFor(2);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  EXPECT_EQ(server().RequestsTo("insert_contest_score")[0]->Field("score"), "7");
  // Further contacts and taps change nothing.
  hero()->Game_Over();
  engine::InputDriver().TapAt(Vector2(360, 640));
  RunFor(1);
  EXPECT_EQ(server().CountTo("insert_contest_score"), 1);
  EXPECT_EQ(Plays("flappy_hit"), 1);
}

TEST_F(FlappyTest, FallingOffTheBottomWithoutTappingEndsTheRound) {
  platform::PlayerPrefs::SetInt("InGameTimer", 1);  // the flappy game has no time limit
  server().AnswerJson("insert_contest_score", kAccepted);
  Load("FlappyScene");
  RunFor(0.6);
  ASSERT_TRUE(Tap("Canvas/TapArea"));
  RunFor(3);
  EXPECT_TRUE(ui()->GameOver);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  // A round without a single point is still posted, with a score of 0.
  EXPECT_EQ(server().RequestsTo("insert_contest_score")[0]->Field("score"), "0");
}

TEST_F(FlappyTest, TheZoneSwapsInTheExtraObstaclesAtFiveAndSixOnly) {
  struct Case {
    int score;
    const char* shown;  // nullptr: no swap
  } cases[] = {{4, nullptr}, {5, "Block_1"}, {6, "Block_2"}, {7, nullptr}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Load("FlappyScene");
    while (ui()->score < c.score) ui()->Score_Add();
    // The reference turns false once its object is destroyed, so it can be tested after the swap,
    // when a plain pointer would dangle.
    engine::Ref<engine::GameObject> entering(Obstacle(2));
    entering->transform().SetPosition(Vector3(-2.2f, 1, 0));
    Frames(3);
    // The entering obstacle is destroyed only when an extra one takes its place; at 4 and 7 points
    // it survives.
    EXPECT_EQ(static_cast<bool>(entering), c.shown == nullptr) << c.score;
    EXPECT_EQ(IsActive("Block_1"), c.shown && std::string(c.shown) == "Block_1") << c.score;
    EXPECT_EQ(IsActive("Block_2"), c.shown && std::string(c.shown) == "Block_2") << c.score;
    if (c.shown) {
      const Vector3 p = Find(c.shown)->transform().position();
      // The extra obstacle appears at a fixed 5, not at the distance, which is already 5.15 at
      // these scores.
      EXPECT_FLOAT_EQ(p.x, 5) << c.score;
      EXPECT_GE(p.y, -1);
      EXPECT_LE(p.y, 3.5f);
    }
  }
}

// Whole seeded rounds played by the driver through taps on the screen.
TEST_F(FlappyTest, SeededRoundsPlayedByTheDriver) {
  std::vector<int> scores;
  std::vector<double> lengths;
  int crashes = 0, falls = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    TearDown();
    SetUp();
    server().AnswerJson("insert_contest_score", kAccepted);
    // The scene's random numbers and the driver get the same seed, so a failing round can be
    // played again from the seed in its message.
    engine::Random::InitState(seed);
    Load("FlappyScene");
    FlappyDriver driver(seed);
    double started = -1;
    bool crashed = false, ended = false;
    // The loop runs past GameOver until call is set, because a crashed bird still has to fall
    // before the score goes out. The cap turns a round that never ends into a failed assertion.
    for (int f = 0; f < 60 * 600 && !hero()->call; ++f) {
      driver.Tick();
      Frames(1);
      if (started < 0 && ui()->Bg_Back) started = engine::Time::timeAsDouble();
      if (ui()->GameOver && !ended) {
        ended = true;
        // Judged in the first frame that shows GameOver, since a crashed bird later drops below
        // this height too.
        crashed = bird()->position().y >= -4.41f;  // a fall ends play below that height
      }
    }
    ASSERT_TRUE(hero()->call) << "seed " << seed;
    crashed ? ++crashes : ++falls;
    RunFor(0.5);
    ASSERT_EQ(server().CountTo("insert_contest_score"), 1) << seed;
    EXPECT_EQ(server().RequestsTo("insert_contest_score")[0]->Field("score"), std::to_string(ui()->score));
    scores.push_back(ui()->score);
    // Takes off the half second run after the end; the fall that follows a crash is still part of
    // the length.
    lengths.push_back(engine::Time::timeAsDouble() - 0.5 - started);
  }
  std::vector<int> sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  double total = 0, seconds = 0, best = 0;
  for (size_t i = 0; i < scores.size(); ++i) {
    total += scores[i];
    seconds += lengths[i];
    // Rounds under a second count as one second, so that a very short one can't inflate the best
    // rate.
    best = std::max(best, scores[i] / std::max(lengths[i], 1.0));
  }
  // The divisor 100 and the median index 50 both assume 100 seeds and must change with the loop
  // above.
  std::printf("flappy over 100 rounds: score min %d, median %d, max %d, mean %.1f; round %.1f s on average; "
              "%d crashes, %d falls; best rate %.2f points/s\n",
              sorted.front(), sorted[50], sorted.back(), total / 100, seconds / 100, crashes, falls, best);
  EXPECT_GT(total / 100, 3);       // playable: the driver gets through gaps
  EXPECT_LT(sorted.front(), 200);  // and not won for ever
  EXPECT_GT(sorted.back(), sorted.front());
}

}  // namespace
}  // namespace arena::test
