// The session hooks of the match-3 scene: the level clock and its labels by
// timer and multiplier, the start countdown, the level file by game world,
// the score shadow at each scoring event, the end that the "END" objects
// signal and the one score hand-over, and the kit's objects that outlive it.
#include "platform/text/Fmt.h"
#include "tests/client/games/match3/Match3Fixture.h"

namespace arena::test {
namespace {

using match3::Pos;

constexpr const char* kLimit = "Canvas/HUD/txt_limit";
constexpr const char* kScore = "Canvas/HUD/txt_score";

TEST_F(Match3Test, LevelClockAndLabelsByTimerAndMultiplier) {
  struct Case {
    int timer, multiplier;
    int32_t masked;  // currentLimit when the level loads
    int seconds;     // of play
    const char* line;
  };
  const Case cases[] = {
      {60, 5, 300, 60, "changed from server"},
      {20, 3, 60, 20, "changed from server"},
      {12, 1, 12, 12, "changed from server"},
      {0, 2, 180, 90, "not changed from server"},  // level 1's own 45 s count double
      {0, 0, 90, 90, "not changed from server"},   // multiplier 0: the clock runs in plain seconds
      {15, 0, 15, 15, "changed from server"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.timer) + " s, multiplier " + std::to_string(c.multiplier));
    TearDown();
    SetUp();
    Enter({c.timer, c.multiplier, 0});
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(board()->currentLimit, c.masked);
    EXPECT_EQ(Text(kLimit), std::to_string(c.seconds));
    EXPECT_EQ(Text("Canvas/HUD/txt_limitTitle"), "Time");
    // The goals popup, then the start countdown: the clock holds, no session yet.
    RunFor(2.4 + 2.9);
    EXPECT_TRUE(IsActive("Canvas/Timer_Txt"));
    EXPECT_EQ(board()->currentLimit, c.masked);
    EXPECT_EQ(Text(kLimit), platform::Fmt::Pad2(c.seconds));
    EXPECT_EQ(server().CountTo("game_start"), 0);
    RunFor(0.3);
    EXPECT_FALSE(IsActive("Canvas/Timer_Txt"));
    EXPECT_EQ(server().CountTo("game_start"), 1);
    // Then one label a second, down to "00", which arms the end.
    std::vector<std::string> labels, expected;
    for (int s = c.seconds - 1; s >= 0; --s) expected.push_back(platform::Fmt::Pad2(s));
    std::string last = Text(kLimit);
    bool armed = false;
    for (int f = 0; f < (c.seconds + 3) * 60 && !IsActive("Popups/OutOfTimePopup"); ++f) {
      Frames(1);
      if (Text(kLimit) == last) continue;
      last = Text(kLimit);
      labels.push_back(last);
      if (last == "00") armed = clock()->checkGameOver;
    }
    EXPECT_EQ(labels, expected);
    EXPECT_TRUE(armed);
    EXPECT_LE(board()->currentLimit, 0);
    // The out-of-time popup is the one "END" object: the end UI shows, and
    // 2.5 s later the score is handed over, once.
    ASSERT_TRUE(IsActive("Popups/OutOfTimePopup"));
    Frames(2);
    EXPECT_TRUE(IsActive("Canvas/End_ui"));
    RunFor(2.3);
    EXPECT_EQ(server().CountTo("insert_contest_score"), 0);
    RunFor(0.4);
    EXPECT_FALSE(IsActive("Canvas/End_ui"));
    EXPECT_TRUE(IsActive("Canvas/GameOverScreen"));
    RunFor(5);
    ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
    EXPECT_EQ(LastPost("insert_contest_score")->Field("score"), Text("Canvas/End_ui/End_Scoretxt"));
  }
}

TEST_F(Match3Test, TheLevelFileByGameWorld) {
  const std::pair<int, int> worlds[] = {{0, 1}, {2, 3}, {5, 6}};
  for (auto [world, id] : worlds) {
    TearDown();
    SetUp();
    Enter({60, 3, world});
    EXPECT_EQ(board()->level.id, id) << world;
    EXPECT_EQ(Text("Popups/LevelGoalsPopup/Panel/txt_title"), "Level " + std::to_string(id));
  }
}

TEST_F(Match3Test, AMissingOrBrokenLevelShowsAMessageAndHandsNothingOver) {
  struct Case {
    int world;
    const char* override_;  // null: no such file
    const char* message;
  };
  const Case cases[] = {
      {41, nullptr, "Level 42 could not be loaded."},
      {0, "{\"id\": 1, \"width\": ", "Level 1 could not be loaded."},
      {0, R"({"id":1,"width":0,"height":8,"availableColors":["Red","Blue","Green"]})", "Level 1 could not be loaded."},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    if (c.override_) GiveLevel("Levels/1", c.override_);
    Enter({60, 3, c.world});
    EXPECT_TRUE(IsActive("Popups/MessagePopup")) << c.message;
    EXPECT_EQ(Text("Popups/MessagePopup/Panel/txt_message"), c.message);
    RunFor(90);
    EXPECT_EQ(server().CountTo("game_start"), 0);
    EXPECT_EQ(server().CountTo("insert_contest_score"), 0);
  }
  // Its one control leaves for the first scene of the build.
  Tap("Popups/MessagePopup/Panel/BtnBack");
  Frames(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "StartUp");
}

// The swap on the first row makes R R R; the fall then brings G G G together
// in the second row: a cascade of two scoring events, the second at double points.
const std::vector<std::string> kCascade = {"BYPOB", "PGGYR", "YBRGP", "RROPB"};

TEST_F(Match3Test, EachCascadeStepIsOneScoringEventWithItsShadowAdvance) {
  GiveLevel("Levels/1", FixedLevel(kCascade));
  EnterPlay({60, 4, 0});
  const int64_t frame0 = gameOver()->frame, counter0 = gameOver()->frame_counter;
  EXPECT_EQ(frame0, 0);
  ASSERT_TRUE(DragOnto({2, 0}, {2, 1}));
  UntilStill();
  const std::vector<int32_t>& events = board()->scoringEvents();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], 30);
  EXPECT_EQ(events[1], 60);
  int64_t frame = 0, sum = 0;
  for (int32_t e : events) {
    frame += 4 * (e + 4);
    sum += e;
  }
  EXPECT_EQ(board()->state.score, sum);
  EXPECT_EQ(Text(kScore), std::to_string(sum));
  EXPECT_EQ(gameOver()->frame, frame);
  EXPECT_EQ(gameOver()->frame_counter, int64_t(events.size()) * gameOver()->randomNumber);
  EXPECT_TRUE(Logged("added score 30"));
  // A 0-point event (the reset's call) moves neither counter.
  board()->UpdateScore(0);
  EXPECT_EQ(gameOver()->frame, frame);
  EXPECT_EQ(gameOver()->frame_counter, int64_t(events.size()) * gameOver()->randomNumber);
  (void)counter0;
}

TEST_F(Match3Test, ASwapThatMakesNoLineSwapsBack) {
  GiveLevel("Levels/1", FixedLevel(kCascade));
  EnterPlay();
  const std::vector<std::string> before = kCascade;
  const engine::Vector3 at = board()->TileAt({0, 3})->transform().localPosition;
  ASSERT_TRUE(DragOnto({0, 3}, {1, 3}));  // B and Y on the top row
  UntilStill();
  RunFor(0.5);
  EXPECT_EQ(board()->model().At({0, 3}), 4);  // Blue, back in its place
  EXPECT_EQ(board()->model().At({1, 3}), 2);  // Yellow
  EXPECT_EQ(board()->TileAt({0, 3})->transform().localPosition.x, at.x);
  EXPECT_TRUE(board()->scoringEvents().empty());
  EXPECT_EQ(board()->moves(), 0);
}

TEST_F(Match3Test, AfterIdleSecondsOnePossibleSwapIsSuggested) {
  GiveLevel("Levels/1", FixedLevel(kCascade));
  EnterPlay();
  RunFor(4.5);
  EXPECT_FALSE(board()->suggestion());
  RunFor(1);
  ASSERT_TRUE(board()->suggestion());
  const match3::Swap s = *board()->suggestion();
  EXPECT_TRUE(board()->model().SwapMakesLine(s.a, s.b));
  const float base = board()->cellSize() * 0.92f;
  bool pulses = false;
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    pulses |= std::fabs(board()->TileAt(s.a)->transform().localScale.x - base) > 0.02f;
  }
  EXPECT_TRUE(pulses);
  ASSERT_TRUE(DragOnto(s.a, s.b));
  EXPECT_FALSE(board()->suggestion());
}

TEST_F(Match3Test, ABoardWithNoMoveIsReshuffledWhileTheClockHolds) {
  GiveLevel("Levels/1", FixedLevel({"RGB", "BRG", "GBR"}));
  Enter();
  RunFor(2.5);  // the goals popup closes; the board has no move
  EXPECT_TRUE(IsActive("Canvas/GenerateCandy"));
  RunFor(1);
  EXPECT_FALSE(IsActive("Canvas/GenerateCandy"));
  EXPECT_EQ(board()->shuffles(), 1);
  EXPECT_TRUE(board()->model().HasPossibleMove());
  EXPECT_FALSE(board()->model().HasMatch());
  // While exactly one "GENERATE_CANDY" object shows, the clock loses no time.
  RunFor(3);
  const int32_t held = board()->currentLimit;
  ASSERT_LT(held, 180);
  Find("Canvas/GenerateCandy")->SetActive(true);
  RunFor(4);
  EXPECT_EQ(board()->currentLimit, held);
  EXPECT_TRUE(Logged("found"));
  Find("Canvas/GenerateCandy")->SetActive(false);
  RunFor(3);
  EXPECT_LT(board()->currentLimit, held);
}

TEST_F(Match3Test, TwoEndObjectsKeepTheEndWaitingAndLaterPointsAreNotSubmitted) {
  EnterPlay({4, 2, 0});
  for (int f = 0; f < 900 && !IsActive("Popups/OutOfTimePopup"); ++f) Frames(1);
  ASSERT_TRUE(IsActive("Popups/OutOfTimePopup"));
  Find("Popups/WinPopup")->SetActive(true);  // a second "END" object, before the next physics step
  RunFor(0.5);
  EXPECT_EQ(clock()->END, 2);
  RunFor(5);
  EXPECT_FALSE(IsActive("Canvas/End_ui"));
  EXPECT_EQ(server().CountTo("insert_contest_score"), 0);
  const std::string frozen = Text(kScore);
  board()->UpdateScore(500);  // points while two remain are not taken either
  EXPECT_EQ(Text(kScore), frozen);
  Find("Popups/WinPopup")->SetActive(false);
  Frames(2);
  EXPECT_TRUE(IsActive("Canvas/End_ui"));
  EXPECT_FALSE(clock()->checkGameOver);
  board()->UpdateScore(700);  // during the 2.5 s before the hand-over
  EXPECT_EQ(Text(kScore), frozen);
  EXPECT_EQ(Text("Canvas/End_ui/End_Scoretxt"), frozen);
  RunFor(3);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  EXPECT_EQ(LastPost("insert_contest_score")->Field("score"), frozen);
  EXPECT_EQ(clock()->final_score, std::stoi(frozen));
  RunFor(5);
  EXPECT_EQ(server().CountTo("insert_contest_score"), 1);
}

TEST_F(Match3Test, GoalsMetBeforeTheTimeIsUpWinAndStillHandTheScoreOver) {
  GiveLevel("Levels/1", FixedLevel(kCascade, R"({"type":"ReachScore","score":30})"));
  EnterPlay();
  ASSERT_TRUE(DragOnto({2, 0}, {2, 1}));
  UntilStill();
  RunFor(0.2);
  EXPECT_TRUE(IsActive("Popups/WinPopup"));
  EXPECT_FALSE(IsActive("Popups/OutOfTimePopup"));
  EXPECT_EQ(Text("Popups/WinPopup/Panel/txt_title"), "Level complete!");
  EXPECT_FALSE(board()->playing());
  RunFor(3);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  EXPECT_EQ(LastPost("insert_contest_score")->Field("score"), std::to_string(board()->state.score));
  EXPECT_EQ(LastPost("insert_contest_score")->Field("hash"),
            platform::Md5Hex("0" "55" + std::to_string(board()->state.score) + "ab12"));
}

TEST_F(Match3Test, KitObjectsOutliveTheSceneOnceEachAndSetTheirPreferences) {
  platform::PlayerPrefs::SetInt("num_coins", 7);
  Enter();
  engine().LoadScene("LoginScene");
  Frames(2);
  engine().LoadScene("CandyCrusher");
  Frames(2);
  engine().LoadScene("LoginScene");
  Frames(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
  for (const char* name : {"BackgroundMusic", "SoundManager", "PuzzleMatchManager", "Transition"}) {
    int count = 0;
    for (const auto& root : engine().persistentScene().roots()) count += root->name() == name;
    EXPECT_EQ(count, 1) << name;
  }
  EXPECT_EQ(platform::PlayerPrefs::GetInt("num_lives"), 5);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("num_coins"), 7);  // present, so kept
  EXPECT_EQ(platform::PlayerPrefs::GetInt("sound_enabled"), 1);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("music_enabled"), 1);
}

}  // namespace
}  // namespace arena::test
