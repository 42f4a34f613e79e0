// The round: the frozen start, the masked countdown, the score and its shadow
// counters, and the one score post whichever way the round ends.
#include "engine/media/Screen.h"
#include "tests/client/games/snake/SnakeFixture.h"

namespace arena::test {
namespace {

using engine::Vector3;

constexpr const char* kScoreAnswer = R"({"status":"success","error":"","leaderboard":[]})";

struct CountdownCase {
  const char* name;
  int storedSeconds;  // -1: the key is absent
  int multiplier;
  const char* first, *afterOne, *afterTen;
  double endsAfter;  // seconds of play until the round ends by time
};

TEST_F(SnakeTest, CountdownRunsInTheMaskedUnitOnceRoundStarts) {
  const CountdownCase cases[] = {
      {"absent, x3", -1, 3, "90", "89", "80", 90},
      {"zero, x3", 0, 3, "90", "89", "80", 90},
      {"12 s, x2", 12, 2, "12", "11", "2", 12},
      {"multiplier 0", 20, 0, "0", "0", "0", 1},
  };
  for (const CountdownCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    server().AnswerJson("insert_contest_score", kScoreAnswer);
    if (c.storedSeconds >= 0) platform::PlayerPrefs::SetInt("InGameTimer", c.storedSeconds);
    LoadSnake(c.multiplier);
    snake::Spawner::Instance()->beginLineBottom = 1e6f;  // an empty field: the round can only end by time
    EXPECT_EQ(Text("Canvas/txt_timer"), c.first);
    if (c.multiplier == 3) {
      EXPECT_EQ(round()->gameTimer, 270);
    }
    // Before the start button nothing moves and the display keeps its value.
    const Vector3 waiting = HeadAt();
    RunFor(5);
    EXPECT_EQ(Text("Canvas/txt_timer"), c.first);
    EXPECT_EQ(HeadAt().y, waiting.y);
    EXPECT_EQ(server().CountTo("game_start"), 0);
    StartRound();
    const double t0 = engine::Time::time();
    EXPECT_EQ(server().CountTo("game_start"), 1);
    RunFor(0.9);
    EXPECT_EQ(Text("Canvas/txt_timer"), c.first);
    EXPECT_GT(HeadAt().y, waiting.y);
    RunFor(0.2);
    EXPECT_EQ(Text("Canvas/txt_timer"), c.afterOne);
    if (c.endsAfter > 10) {
      RunFor(9.1);
      EXPECT_EQ(Text("Canvas/txt_timer"), c.afterTen);
    }
    // Each step waits for a whole second to gather (at 60 frames a second, 61
    // frames), so the round ends between the limit and 1/60 more.
    int frames = 0;
    while (!GameManager::instance->isGameOver && frames < 60 * 100) {
      Frames(1);
      ++frames;
    }
    const double played = engine::Time::time() - t0;
    EXPECT_GE(played, c.endsAfter - 0.01);
    EXPECT_LE(played, c.endsAfter * 61 / 60 + 0.1);
    EXPECT_TRUE(GameManager::instance->isGameOver);
    EXPECT_TRUE(IsActive("Canvas/TimesUp"));
    EXPECT_EQ(server().CountTo("insert_contest_score"), 0);  // the banner shows for a second first
    RunFor(1.1);
    EXPECT_FALSE(IsActive("Canvas/TimesUp"));
    EXPECT_EQ(server().CountTo("insert_contest_score"), 1);
  }
}

TEST_F(SnakeTest, StartScreenShowsTheStoredBestAndGivesWayToPlay) {
  platform::PlayerPrefs::SetInt("BestScore", 40);
  LoadSnake();
  EXPECT_TRUE(IsActive("Canvas/StartGameUI/BtnStart"));
  EXPECT_EQ(Text("Canvas/BestScoreUI"), "BestScore:40");
  EXPECT_FALSE(IsActive("Canvas/ContinueGameUI"));
  EXPECT_FALSE(IsActive("Canvas/TimesUp"));
  EXPECT_EQ(Text("Canvas/txt_score"), "0");
  EXPECT_EQ(engine::Time::timeScale(), 0);
  StartRound();
  EXPECT_FALSE(IsActive("Canvas/StartGameUI"));
  EXPECT_FALSE(IsActive("Canvas/BestScoreUI"));
  EXPECT_TRUE(Started());
}

// Leaving before the start button does not leave the next scene frozen;
// entered after a landscape game, the field stands upright.
TEST_F(SnakeTest, SceneChangesAroundTheRoundKeepTimeAndShape) {
  LoadSnake();
  ASSERT_EQ(engine::Time::timeScale(), 0);
  engine().LoadScene("LoginScene");
  Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  engine().LoadScene("Snake");
  Frames(2);
  EXPECT_EQ(engine::Screen::width(), 720);
  EXPECT_EQ(engine::Screen::height(), 1280);
  EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 9.6f);
}

// Block hits score one point each and advance the shadow counters; the hit
// that takes the last ball is scored before the round ends.
struct EndCase {
  const char* name;
  int bestBefore;
  bool byTime;         // else the chain empties
  bool emptyAfterTime; // the chain also empties within the banner's second
  int bestAfter;
};

TEST_F(SnakeTest, EachEndPostsOnceWithTheRightScoreAndBest) {
  // The time-up cases score their last five points during the banner's second.
  const EndCase cases[] = {
      {"empty chain beats the best", 40, false, false, 50},
      {"empty chain below the best", 60, false, false, 60},
      {"time up keeps the best", 40, true, false, 40},
      {"time up, then the chain empties", 40, true, true, 40},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    server().AnswerJson("insert_contest_score", kScoreAnswer);
    platform::PlayerPrefs::SetInt("BestScore", c.bestBefore);
    LoadSnake(3, c.byTime ? 2 : 60);
    StartRound();
    for (int i = 0; i < 45; ++i) snake::ScoreManager::Instance()->AddScore(1);
    if (c.byTime) {
      RunFor(2.2);  // the countdown ends after two whole seconds: the banner shows
      ASSERT_TRUE(GameManager::instance->isGameOver);
      for (int i = 0; i < (c.emptyAfterTime ? 4 : 5); ++i) snake::ScoreManager::Instance()->AddScore(1);
      if (c.emptyAfterTime) {
        // The last ball's hit, the way a block reports it.
        ShortenChain(1);
        head()->Hit(PlaceBlock(HeadAt() + Vector3(0, 1.2f, 0), 9));
        EXPECT_EQ(chain()->BallCount(), 0);
      }
      RunFor(1.0);
    } else {
      // The last five points are the five balls of the chain, hit on a block of 99.
      PlaceBlock(HeadAt() + Vector3(0, 1.5f, 0), 99);
      for (int f = 0; f < 120 && server().CountTo("insert_contest_score") == 0; ++f) Frames(1);
      EXPECT_EQ(chain()->BallCount(), 0);
      EXPECT_FALSE(IsActive("BallSnake/Text"));
    }
    RunFor(2);
    ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
    EXPECT_EQ(LastPost("insert_contest_score")->Field("score"), "50");
    EXPECT_EQ(platform::PlayerPrefs::GetInt("BestScore", 0), c.bestAfter);
    EXPECT_EQ(Logged("Avoided"), c.emptyAfterTime);
  }
}

TEST_F(SnakeTest, EveryBlockHitAdvancesTheShadowCounters) {
  for (int multiplier : {3, 0}) {
    SCOPED_TRACE(multiplier);
    TearDown();
    SetUp();
    server().AnswerJson("insert_contest_score", kScoreAnswer);
    LoadSnake(multiplier, 60);
    StartRound();
    PlaceBlock(HeadAt() + Vector3(0, 1.5f, 0), 4);
    RunFor(2);
    ASSERT_EQ(Score(), 4);
    EXPECT_EQ(Text("Canvas/txt_score"), "4");
    EXPECT_EQ(gameOver()->frame, 4 * multiplier * (1 + multiplier));
    EXPECT_EQ(gameOver()->frame_counter, 4 * gameOver()->randomNumber);
  }
}

}  // namespace
}  // namespace arena::test

namespace arena::test {
namespace {

// Play again re-joins and reloads the scene: a fresh round waits for its
// start button with a score of 0, and every scene-wide kind is the new scene's.
TEST_F(SnakeTest, PlayAgainStartsAFreshRound) {
  server().AnswerJson("insert_contest_score",
                      R"({"status":"success","error":"","leaderboard":[],"lives":"2","max_lives":"3"})");
  server().AnswerJson("join_contest", R"({"status":"success","salt":"c3d4","multi":"2","timer":"30"})");
  LoadSnake(3, 60);
  StartRound();
  const snake::BallSnake* before = chain();
  PlaceBlock(HeadAt() + Vector3(0, 1.5f, 0), 99);
  RunFor(2);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  RunFor(1);
  ASSERT_TRUE(Tap("Canvas/gameOver_panel/Panel/Btn_replay"));
  RunFor(4);
  ASSERT_EQ(server().CountTo("join_contest"), 1);
  ASSERT_NE(chain(), nullptr);
  EXPECT_NE(chain(), before);
  EXPECT_EQ(chain()->BallCount(), 5);
  EXPECT_EQ(Score(), 0);
  EXPECT_EQ(Text("Canvas/txt_score"), "0");
  EXPECT_EQ(Text("Canvas/txt_timer"), "60");  // the replay keeps the stored round length
  EXPECT_EQ(round()->gameTimer, 120);        // in the new multiplier
  EXPECT_FALSE(GameManager::instance->isGameOver);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_TRUE(IsActive("Canvas/StartGameUI/BtnStart"));
  EXPECT_EQ(snake::Spawner::Instance()->currentLine, 1);
  StartRound();
  RunFor(1.1);
  EXPECT_EQ(Text("Canvas/txt_timer"), "59");
  EXPECT_GT(HeadAt().y, -4);
}

}  // namespace
}  // namespace arena::test
