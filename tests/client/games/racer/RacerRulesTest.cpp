#include <cmath>

#include "tests/client/games/racer/RacerFixture.h"

namespace arena::test {
namespace {

// The clock starts at the limit times the multiplier and the dashboard shows
// it divided back; play, control and the session timer start 4 s after the spawn.
TEST_F(RacerTest, ClockStartAndDashboardForLimitsAndMultipliers) {
  struct Case {
    int timer, multiplier;
    float timeLeft;
    const char* shown;
  } cases[] = {{0, 1, 90, "90.0"}, {60, 3, 180, "60.0"}, {45, 2, 90, "45.0"}, {-30, 2, 180, "90.0"}, {60, 0, 0, "0.0"}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    LoadRace(c.multiplier, c.timer);
    RunFor(0.1);
    EXPECT_FLOAT_EQ(player()->timeLeft, c.timeLeft) << c.timer << " x" << c.multiplier;
    EXPECT_EQ(Text("Canvas/HUD/txt_timer"), c.shown) << c.timer << " x" << c.multiplier;
    EXPECT_FALSE(car()->canControl);
    EXPECT_EQ(server().CountTo("game_start"), 0);
    RunFor(3.8);
    EXPECT_FALSE(handler()->gameStarted);
    EXPECT_GT(player()->rigid->velocity().z, 20 / 3.6f);  // spawned rolling at 100 / 1.75 km/h
    RunFor(0.15);
    EXPECT_TRUE(handler()->gameStarted);
    EXPECT_TRUE(car()->canControl);
    EXPECT_EQ(server().CountTo("game_start"), 1);  // both start waits ran; one session start
  }
}

// Each rule ends the race in the frame it holds, and only then.
TEST_F(RacerTest, EachEndRuleInItsFrame) {
  struct Case {
    const char* what;
    int multiplier;
    float speed;  // km/h, held for the frame
    float x, y;   // where the car is put
    bool ends;
    RaceEnd why;
  } cases[] = {
      {"braked to 18 km/h", 2, 18, -1.7f, 0.05f, true, RaceEnd::TooSlow},
      {"at 25 km/h", 2, 25, -1.7f, 0.05f, false, RaceEnd::None},
      {"under 10 km/h with no multiplier", 0, 8, -1.7f, 0.05f, true, RaceEnd::TooSlow},
      {"at 15 km/h with no multiplier", 0, 15, -1.7f, 0.05f, false, RaceEnd::None},
      {"10.5 m to the right", 2, 120, 10.5f, 0.05f, true, RaceEnd::OffRoad},
      {"10.5 m to the left", 2, 120, -10.5f, 0.05f, true, RaceEnd::OffRoad},
      {"9.5 m to the left", 2, 120, -9.5f, 0.05f, false, RaceEnd::None},
      {"10.5 m up", 2, 120, -1.7f, 10.5f, true, RaceEnd::OffRoad},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    StartRace(c.multiplier);
    ClearTraffic();
    ASSERT_FALSE(gm()->isGameOver) << c.what;
    engine::Vector3 p = player()->transform().position();
    player()->rigid->SetPosition(engine::Vector3(c.x, c.y, p.z));
    SetSpeed(c.speed);
    player()->rigid->SetUseGravity(false);
    Frames(1);
    EXPECT_EQ(gm()->isGameOver, c.ends) << c.what;
    EXPECT_EQ(player()->gameOver, c.ends) << c.what;
    EXPECT_EQ(player()->endedBy, c.why) << c.what;
    if (c.ends) {
      EXPECT_FALSE(car()->canControl) << c.what;
      EXPECT_FALSE(car()->engineRunning) << c.what;
      EXPECT_FALSE(IsActive("Canvas")) << c.what;  // the gameplay canvas goes at once
    }
  }
}

// The clock runs out after its seconds of driving and posts the score cut
// toward zero, one second later; with no multiplier it never runs out.
TEST_F(RacerTest, TheClockEndsTheRaceUnlessTheMultiplierIsZero) {
  for (int m : {3, 0}) {
    TearDown();
    SetUp();
    server().AnswerJson("insert_contest_score", R"({"status":"success","error":"","leaderboard":[]})");
    StartRace(m, 20);
    ClearTraffic();
    RunFor(19.9);
    EXPECT_FALSE(gm()->isGameOver) << m;
    RunFor(0.2);
    EXPECT_EQ(gm()->isGameOver, m != 0) << m;
    EXPECT_EQ(Text("Canvas/HUD/txt_timer"), m ? "0.0" : "0.0");
    if (!m) {
      RunFor(30);
      EXPECT_FALSE(gm()->isGameOver);
      EXPECT_EQ(player()->timeLeft, 0);
      continue;
    }
    EXPECT_EQ(player()->endedBy, RaceEnd::Clock);
    const float score = player()->score;
    EXPECT_GT(score, 100);
    RunFor(0.75);
    EXPECT_EQ(server().CountTo("insert_contest_score"), 0);
    RunFor(0.35);
    ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
    EXPECT_EQ(LastPost("insert_contest_score")->Field("score"), std::to_string(static_cast<int>(score)));
    EXPECT_TRUE(IsActive("CanvasGameOver/GameOverNew"));
    EXPECT_TRUE(IsActive("CanvasGameOver/gameOver_panel"));
  }
}

// Points for speed: speed x frame time x 0.05 from 100 km/h up.
TEST_F(RacerTest, PointsForOneSecondAtASteadySpeed) {
  struct Case {
    float kmh, points;
  } cases[] = {{99, 0}, {100.2f, 5.01f}, {150, 7.5f}, {200, 10}, {230, 11.5f}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    StartRace(1);
    ClearTraffic();
    const float before = player()->score;
    for (int f = 0; f < 60; ++f) {
      SetSpeed(c.kmh);
      Frames(1);
    }
    EXPECT_NEAR(player()->score - before, c.points, 0.08f) << c.kmh << " km/h read as " << player()->speed;
  }
}

// Points of the near misses in a row: clamp(row / 1.5, 1, 20) x 10, on the
// side of the pass; a 2 s pause starts the row again.
TEST_F(RacerTest, NearMissPointsAlongARowAndItsReset) {
  StartRace(2);
  ClearTraffic({0});
  gm()->MULTIPLIER = 2;
  session()->randomNumber = 3;
  std::vector<float> points;
  auto pass = [&](float side) {
    const float before = player()->score;
    for (int f = 0; f < 6; ++f) {
      SetSpeed(120);
      PlaceTraffic(0, side * (f < 3 ? 2.5f : 8.f), 0, 120 / 3.6f);
      Frames(1);
    }
    points.push_back(player()->score - before);
  };
  for (int i = 0; i < 31; ++i) pass(i % 2 ? -1.f : 1.f);
  EXPECT_EQ(player()->nearMisses, 31);
  EXPECT_EQ(player()->maxCombo, 31);
  // Speed points of the six frames come on top: about 0.5.
  const struct {
    int row;
    float q;
  } expect[] = {{1, 10}, {2, 13.333f}, {3, 20}, {15, 100}, {29, 193.333f}, {30, 200}, {31, 200}};
  for (auto e : expect) EXPECT_NEAR(points[static_cast<size_t>(e.row - 1)], e.q + 0.5f, 0.3f) << e.row;
  EXPECT_TRUE(IsActive("Canvas/NearMissDisplay/NearMissRight"));  // the last pass was on the right
  EXPECT_EQ(Text("Canvas/NearMissDisplay/NearMissRight"), "+200");
  EXPECT_EQ(Text("Canvas/NearMissDisplay/NearMissLeft"), "+200");
  EXPECT_TRUE(Logged("combo 31"));
  RunFor(1.9);
  EXPECT_EQ(player()->combo, 31);
  RunFor(0.2);
  EXPECT_EQ(player()->combo, 0);
  pass(1);
  EXPECT_NEAR(points.back(), 10.5f, 0.3f);
  EXPECT_EQ(player()->maxCombo, 31);
}

// The fractional shadow: (points + M) x M per scoring event, the step once per
// event, the integer counter untouched.
TEST_F(RacerTest, ScoreShadowAdvancesTheFractionalCounter) {
  StartRace(3);
  ClearTraffic({0});
  session()->randomNumber = 7;
  const double f0 = session()->frame1;
  const int64_t c0 = session()->frame_counter;
  const float s0 = player()->score;
  int events = 0;
  for (int f = 0; f < 120; ++f) {
    SetSpeed(f < 60 ? 150.f : 90.f);  // a second scoring, a second not
    Frames(1);
    if (f < 60) ++events;
  }
  // two near misses on the way
  for (int k = 0; k < 2; ++k) {
    for (int f = 0; f < 3; ++f) {
      SetSpeed(90);
      PlaceTraffic(0, 2.5f, 0, 25);
      Frames(1);
    }
    for (int f = 0; f < 3; ++f) {
      SetSpeed(90);
      PlaceTraffic(0, 8, 0, 25);
      Frames(1);
    }
  }
  events += 2;
  const double points = player()->score - s0;
  EXPECT_NEAR(points, 7.5 + 10 + 13.333, 0.1);
  EXPECT_NEAR(session()->frame1 - f0, 3 * points + 9.0 * events, 0.01);
  EXPECT_EQ(session()->frame_counter - c0, 7 * events);
  EXPECT_EQ(session()->frame, 0);
}

// A crash into traffic ends the race: the car stops as a kinematic body; a
// touch too soft to crash leaves the race on.
TEST_F(RacerTest, CrashIntoTrafficAndASoftTouch) {
  struct Case {
    float closing;  // m/s faster than the car ahead
    bool crash;
  } cases[] = {{25, true}, {1.5f, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    StartRace(2);
    ClearTraffic({0});
    RunFor(3);  // traffic that has driven a while
    const float v = 120 / 3.6f;
    SetSpeed(120);
    PlaceTraffic(0, 0, 6, v - c.closing);
    for (int f = 0; f < 60 && !gm()->isGameOver; ++f) {
      traffic()->cars[0]->speed = std::max(0.f, player()->speed / 3.6f - c.closing);
      Frames(1);
    }
    EXPECT_EQ(gm()->isGameOver, c.crash) << c.closing;
    EXPECT_EQ(player()->rigid->isKinematic(), c.crash) << c.closing;
    if (c.crash) {
      EXPECT_EQ(player()->endedBy, RaceEnd::Crash);
      EXPECT_TRUE(IsActive("PlayerCar/CrashSparks"));
      EXPECT_TRUE(IsActive("CanvasGameOver/RaceOver"));
      EXPECT_EQ(Text("CanvasGameOver/RaceOver/txt_title"), "CRASHED!");
    }
  }
}

// Two ends in one frame (a crash, then the clock) hand the score over once.
TEST_F(RacerTest, ACrashAndTheClockInOneFramePostOnce) {
  server().AnswerJson("insert_contest_score", R"({"status":"success","error":"","leaderboard":[]})");
  StartRace(2);
  ClearTraffic();
  RunFor(3);
  player()->timeLeft = 0.001f;  // runs out in the next frame
  player()->OnGameOver(RaceEnd::Crash);
  player()->gameOver = false;  // the clock's frame still runs
  Frames(1);
  EXPECT_EQ(player()->endedBy, RaceEnd::Crash);
  RunFor(2);
  EXPECT_EQ(server().CountTo("insert_contest_score"), 1);
  EXPECT_FALSE(Logged("score already submitted"));
}

}  // namespace
}  // namespace arena::test
