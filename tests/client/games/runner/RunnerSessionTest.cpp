// The runner's session hooks on the real scene: the tap to play, the run
// clock, distance and coin points with their score shadow, the three ends
// and their one score post each.
#include <cmath>

#include "engine/media/Renderers.h"

#include "tests/client/games/runner/RunnerFixture.h"

namespace arena::test {
namespace {

// The coin pop-ups showing: root objects with a "+10" text.
int PopUps() {
  int n = 0;
  engine::Engine::Current()->ForEachRoot([&](engine::GameObject* g) {
    if (g->activeInHierarchy())
      if (auto* t = g->GetComponentInChildren<engine::TextMesh>(); t && t->text == "+10") ++n;
    return true;
  });
  return n;
}

constexpr const char* kScoreAnswer = R"({"status":"success","error":"","leaderboard":[]})";

TEST_F(RunnerTest, TheSceneOpensOnTheMenuAndTheTapStartsTheSessionOnce) {
  TutorialDone();
  Modules::scorePlayer = 55;  // left over from an earlier run
  Modules::speedAddMoreUse = 1.4f;
  Load("SubwaySurfer");
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_EQ(Modules::scorePlayer, 0);
  EXPECT_EQ(Modules::speedGame, 0.78f);
  EXPECT_EQ(Modules::speedAddMoreUse, 1);
  EXPECT_EQ(Text("Canvas/ContainUIMenu/txt_title"), "Ferrowick - Multiplayer Runner");
  EXPECT_EQ(Text("Canvas/ContainUIMenu/TapToPlay/txt_tapToPlay"), "Tap to play");
  EXPECT_EQ(Text("Canvas/HUD/ScoreBack/txt_score"), "0000000");
  RunFor(2);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);  // nothing runs before the tap
  EXPECT_EQ(server().CountTo("game_start"), 0);

  ASSERT_TRUE(Tap("Canvas/ContainUIMenu/BtnTapToPlay"));
  EXPECT_FALSE(IsActive("Canvas/ContainUIMenu"));
  EXPECT_EQ(server().CountTo("game_start"), 1);
  // The intro: the status is start until the runners stand on their marks.
  RunFor(0.7);
  EXPECT_EQ(Modules::statusGame, StatusGame::start);
  RunFor(1.0);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_NEAR(hero()->transform().localPosition.z, 0, 1e-3);
  session()->StartTimer();
  EXPECT_EQ(server().CountTo("game_start"), 1);
}

// The clock from "InGameTimer" in plain seconds (never scaled by the
// multiplier), the label counting to 0, the time-out death one frame later
// and the score post 3 s after that.
TEST_F(RunnerTest, TheRunClockCountsDownFromInGameTimer) {
  struct Case {
    int pref;  // < 0: not set
    int start;
  };
  for (const Case c : {Case{-1, 60}, Case{0, 60}, Case{12, 12}}) {
    SCOPED_TRACE(c.pref);
    Restart();
    TutorialDone();
    server().AnswerJson("insert_contest_score", kScoreAnswer);
    if (c.pref >= 0) platform::PlayerPrefs::SetInt("InGameTimer", c.pref);
    Load("SubwaySurfer");
    gm()->MULTIPLIER = 4;
    ASSERT_TRUE(Tap("Canvas/ContainUIMenu/BtnTapToPlay"));
    while (Modules::statusGame != StatusGame::start) Frames(1);
    Frames(1);
    // Armed while the intro runs, the label shows the whole limit.
    EXPECT_EQ(Text("Canvas/HUD/TimerBack/txt_timer"), std::to_string(c.start));
    std::vector<std::string> labels{Text("Canvas/HUD/TimerBack/txt_timer")};
    while (Modules::statusGame != StatusGame::play) Frames(1);
    ClearCoins();
    labels.push_back(Text("Canvas/HUD/TimerBack/txt_timer"));
    double t = 0, zeroAt = -1, overAt = -1, postAt = -1;
    for (int f = 0; f < (c.start + 6) * 60 && postAt < 0; ++f) {
      ClearBarriers();
      Frames(1);
      t += kDt;
      const std::string shown = Text("Canvas/HUD/TimerBack/txt_timer");
      if (shown != labels.back()) labels.push_back(shown);
      if (shown == "0" && zeroAt < 0) zeroAt = t;
      if (Modules::statusGame == StatusGame::over && overAt < 0) overAt = t;
      if (server().CountTo("insert_contest_score") > 0 && postAt < 0) postAt = t;
    }
    // c.start, then c.start - 1 from the first frame of play, ... 0.
    ASSERT_EQ(static_cast<int>(labels.size()), c.start + 1);
    EXPECT_EQ(labels[1], std::to_string(c.start - 1));
    EXPECT_EQ(labels.back(), "0");
    EXPECT_NEAR(zeroAt, c.start - 1, 0.05);
    EXPECT_NEAR(overAt - zeroAt, kDt, 1e-6);
    EXPECT_EQ(hero()->statusHero, runner::StatusHero::fallC);
    EXPECT_EQ(hero()->lastAniKind, runner::TypeAniRun::dieCatch);
    EXPECT_FALSE(hero()->lastAniLoop);
    EXPECT_EQ(Modules::distanceEnemy, 0);
    EXPECT_NEAR(postAt - zeroAt, 3, 0.05);
    RunFor(4);
    ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
    EXPECT_EQ(LastPost("insert_contest_score")->Field("score"),
              std::to_string(static_cast<int>(Modules::scorePlayer)));
    EXPECT_TRUE(IsActive("Canvas/GameOverScreen"));
  }
}

// Distance points: 14 units a second at the start speed factor 0.78, one
// point a unit, shadowed on the fractional counter; none while the tutorial runs.
TEST_F(RunnerTest, DistancePointsAndTheirShadowOutsideTheTutorialOnly) {
  for (bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial);
    Restart();
    if (!tutorial) TutorialDone();
    StartRun();
    gm()->MULTIPLIER = 3;
    session()->randomNumber = 7;
    ClearCoins();
    const double frame1 = session()->frame1;
    const int64_t counter = session()->frame_counter;
    const float score = Modules::scorePlayer;
    RunClear(1.0);
    if (tutorial) {
      EXPECT_EQ(Modules::scorePlayer, 0);
      EXPECT_EQ(session()->frame1, frame1);
      EXPECT_EQ(session()->frame_counter, counter);
      continue;
    }
    const double gained = Modules::scorePlayer - score;
    EXPECT_NEAR(gained, 14 * 0.78 * 1.005, 0.06);
    EXPECT_EQ(session()->frame_counter - counter, 60 * 7);
    // Each frame adds (p + 3) x 3: in all, 3 x the points + 9 per frame.
    EXPECT_NEAR(session()->frame1 - frame1, 3 * gained + 9 * 60, 1e-3);
    EXPECT_EQ(session()->frame, 0);
  }
}

TEST_F(RunnerTest, ACoinIsTenPointsWithAPopUpAndItsOwnShadowStep) {
  // In the tutorial too: coins count while distance does not.
  StartRun();
  gm()->MULTIPLIER = 3;
  session()->randomNumber = 5;
  ClearBarriers();
  // The coins of the middle lane just ahead, the others gone.
  ClearCoins();
  auto& p = terrain()->pieces[2];
  const double frame1 = session()->frame1;
  const int64_t counter = session()->frame_counter;
  runner::TerrainController::Place(p.coins[static_cast<size_t>(1 * runner::TerrainController::kCoinsPerLine)].get(), true);
  const float coinZ = p.root->transform().localPosition.z + 7;
  RunClear(coinZ / 10.0 + 0.5);
  EXPECT_EQ(Modules::scorePlayer, 10);
  EXPECT_EQ(session()->frame1 - frame1, 3 * (3 + 10));
  EXPECT_EQ(session()->frame_counter - counter, 5);
  EXPECT_EQ(PopUps(), 1);
  EXPECT_EQ(Text("Canvas/HUD/ScoreBack/txt_score"), "0000010");
  RunClear(5.2);
  EXPECT_EQ(PopUps(), 0);
}

TEST_F(RunnerTest, TheScoreShowsInSevenDigitsAndIsSubmittedCutTowardZero) {
  TutorialDone();
  server().AnswerJson("insert_contest_score", kScoreAnswer);
  StartRun();
  ClearCoins();
  ClearBarriers();
  terrain()->numEditSpeed = 0;  // hold the score where it is put
  Modules::scorePlayer = 1234.6f;
  Frames(1);
  EXPECT_EQ(Text("Canvas/HUD/ScoreBack/txt_score"), "0001235");
  hero()->transform().localPosition = engine::Vector3(0, -60, 0);  // out of the world
  Frames(1);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  EXPECT_EQ(LastPost("insert_contest_score")->Field("score"), "1234");
}

// Each end hands the score over once, after the delay of its kind.
TEST_F(RunnerTest, EachEndHandsTheScoreOverOnceAfterItsDelay) {
  enum class End { FrontCrash, JumpIntoTrain, Caught, FallBelow, OffTheSide };
  struct Case {
    End end;
    double delay;
    runner::StatusHero status;
  };
  for (const Case c : {Case{End::FrontCrash, 1, runner::StatusHero::fallA},
                       Case{End::JumpIntoTrain, 2, runner::StatusHero::fallB},
                       Case{End::Caught, 3, runner::StatusHero::fall},
                       Case{End::FallBelow, 0, runner::StatusHero::fall},
                       Case{End::OffTheSide, 0, runner::StatusHero::fall}}) {
    SCOPED_TRACE(static_cast<int>(c.end));
    Restart();
    TutorialDone();
    server().AnswerJson("insert_contest_score", kScoreAnswer);
    StartRun();
    ClearCoins();
    RunClear(0.5);
    switch (c.end) {
      case End::FrontCrash: PlaceBarrier(BarrierKind::Block, 0); break;
      case End::JumpIntoTrain:
        PlaceBarrier(BarrierKind::Block, 0, 3);
        Swipe(SwipeDirection::Up);
        break;
      case End::Caught:
        // The chaser is still close from the start: running into the fence catches the hero.
        ASSERT_EQ(Modules::distanceEnemy, 1);
        Swipe(SwipeDirection::Left);
        RunClear(0.3);
        hero()->Move(SwipeDirection::Left);
        break;
      case End::FallBelow: hero()->transform().localPosition = engine::Vector3(0, -51, 0); break;
      case End::OffTheSide: hero()->transform().localPosition = engine::Vector3(10.5f, 0, 0); break;
    }
    double t = 0, overAt = -1, postAt = -1;
    for (int f = 0; f < 60 * 6 && postAt < 0; ++f) {
      Frames(1);
      t += kDt;
      if (Modules::statusGame == StatusGame::over && overAt < 0) overAt = t;
      if (server().CountTo("insert_contest_score") > 0) postAt = t;
    }
    ASSERT_GE(overAt, 0);
    EXPECT_EQ(hero()->statusHero, c.status);
    EXPECT_NEAR(postAt - overAt, c.delay, 0.03);
    RunFor(4);
    EXPECT_EQ(server().CountTo("insert_contest_score"), 1);
    EXPECT_TRUE(IsActive("Canvas/GameOverScreen"));
  }
}

// How each barrier is passed, and that a stumble brings the chaser back.
TEST_F(RunnerTest, BarriersArePassedByTheirOwnMove) {
  struct Case {
    BarrierKind kind;
    int swipe;  // -1 none, else a SwipeDirection
    bool survives;
  };
  const Case cases[] = {
      {BarrierKind::Low, -1, false},  {BarrierKind::Low, int(SwipeDirection::Up), true},
      {BarrierKind::Low, int(SwipeDirection::Down), false},
      {BarrierKind::High, -1, false}, {BarrierKind::High, int(SwipeDirection::Down), true},
      {BarrierKind::High, int(SwipeDirection::Up), false},
      {BarrierKind::Block, -1, false}, {BarrierKind::Block, int(SwipeDirection::Right), true},
      {BarrierKind::Block, int(SwipeDirection::Up), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.swipe);
    Restart();
    TutorialDone();
    StartRun();
    ClearCoins();
    PlaceBarrier(c.kind, 0, 4);
    // Wait until the barrier is a short reaction away, then move.
    engine::GameObject* b = nullptr;
    for (auto& p : terrain()->pieces)
      for (auto& g : p.barriers)
        if (runner::TerrainController::IsPlaced(g.get())) b = g.get();
    ASSERT_NE(b, nullptr);
    const float depth = c.kind == BarrierKind::Block ? 2.5f : 0.2f;  // its front face
    auto front = [&] { return b->transform().position().z - depth; };
    for (int f = 0; f < 600 && front() > 2.0f; ++f) Frames(1);
    ASSERT_EQ(Modules::statusGame, StatusGame::play);
    if (c.swipe >= 0) Swipe(static_cast<SwipeDirection>(c.swipe));
    RunFor(1.5);
    EXPECT_EQ(Modules::statusGame == StatusGame::play, c.survives);
  }
}

TEST_F(RunnerTest, ASwipeShorterThanTheThresholdDoesNothing) {
  TutorialDone();
  StartRun();
  Swipe(SwipeDirection::Right, 20);
  RunClear(0.3);
  EXPECT_EQ(hero()->lane(), 0);
  Swipe(SwipeDirection::Right);
  RunClear(0.3);
  EXPECT_EQ(hero()->lane(), 1);
  EXPECT_NEAR(hero()->transform().localPosition.x, 2, 1e-4);
}

TEST_F(RunnerTest, AStumbleBringsTheChaserCloseAndASecondOneCatches) {
  TutorialDone();
  StartRun();
  RunClear(5.5);
  EXPECT_EQ(Modules::distanceEnemy, 2);  // he fell back while the run was clean
  Swipe(SwipeDirection::Left);
  RunClear(0.3);
  Swipe(SwipeDirection::Left);  // into the fence
  RunClear(0.3);
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  Swipe(SwipeDirection::Left);
  Frames(1);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_EQ(Modules::distanceEnemy, 0);
}

}  // namespace
}  // namespace arena::test
