/*
 * Drives the helix scene through taps, drags and stepped frames, and checks the tower, scoring,
 * clock, menus and score posting. The round state is static and outlives a scene load, so the
 * fixture resets part of it before each test and some tests write it directly. A ball placed below
 * some slices counts as having fallen past them, which lets a test choose the length of a run;
 * turning the tower then chooses what it lands on. However a round ends, its score is posted about
 * a second later, so many tests look at the server both before and after that wait. The last test
 * plays a hundred seeded rounds through the driver.
 */
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/input/InputDriver.h"
#include "engine/ui/Canvas.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/client/games/helix/HelixFixture.h"

namespace arena::test {
namespace {

using engine::Vector3;

constexpr const char* kAccepted = R"({"status":"success","error":"","leaderboard":[]})";

// Opacity of a screen's canvas group, which the object must have. The menu is judged by this value
// because it is hidden by fading.
float Alpha(engine::GameObject* g) { return g->GetComponent<engine::CanvasGroup>()->alpha; }

TEST_F(HelixTest, TheTowerFillsItselfWithOrdinarySlicesAndStartsUnturned) {
  Load("Helix");
  RunFor(0.3);
  ASSERT_EQ(tower()->transform().childCount(), 8);
  // The driver and the aiming helper turn the tower from here, so a full tower has to begin at the
  // identity rotation.
  EXPECT_EQ(Slice(0)->transform().rotation(), engine::Quaternion::identity());
  for (int i = 0; i < 8; ++i) {
    // Slices hang 2.6 apart, from 0 for the first down to -18.2 for the eighth.
    EXPECT_NEAR(Slice(i)->transform().position().y, -2.6f * i, 1e-4) << i;
    for (auto* piece : Slice(i)->GetComponentsInChildren<engine::MeshCollider>()) {
      EXPECT_EQ(piece->gameObject()->tag, "Cheese") << "below 10 points every slice is ordinary";
    }
  }
  // Outside play the tower stays filled but does not turn; in play a drag turns it.
  const engine::Quaternion before = tower()->transform().rotation();
  // Far longer than the drag used in play below, so a tower that reacted outside play would
  // clearly show it.
  engine::InputDriver().DragAt({300, 600}, {100, 0}, 0.1f);
  RunFor(0.3);
  EXPECT_EQ(tower()->transform().rotation(), before);
  ASSERT_TRUE(Tap("Canvas/MENU/BtnPlay"));
  engine::InputDriver().DragAt({300, 600}, {10, 0}, 0.05f);
  RunFor(0.2);
  // The tower turns by -0.5 degrees for each unit dragged: 10 units give -5, which reads as 355.
  EXPECT_NEAR(tower()->transform().eulerAngles().y, 355, 0.05f);
  // The first slice rests the ball: it bounces without scoring.
  RunFor(2);
  EXPECT_EQ(Game_Controller::SCORE, 0);
  EXPECT_GT(Plays("helix_bounce"), 0);
}

TEST_F(HelixTest, FallsScoreTheRunPerSliceAndALongRunBreaksTheLandingSlice) {
  // The nth slice of a run is worth n points. Three slices give 1 + 2 + 3 = 6, and the landing
  // slice, broken by a run of three or more, adds the run's length again for 9. Four give 10 + 4 =
  // 14. The broken slice is also one more scoring event, hence 4 events for 3 passes.
  struct Case {
    int passes;
    int score;      // the slices fallen past, plus the landing slice after three or more
    int events;     // scoring events
    bool landingBreaks;
  } cases[] = {{1, 1, 1, false}, {2, 3, 2, false}, {3, 9, 4, true}, {4, 14, 5, true}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Play();
    gm()->MULTIPLIER = 2;
    gameOver()->randomNumber = 3;
    // Fetched before the drop, because slices that break leave the tower and the indices of the
    // others shift.
    helix::Cheese_Behavior* landing = Slice(c.passes);
    engine::Ref<engine::GameObject> landingRef(landing->gameObject());
    ASSERT_TRUE(AimOver(landing, "Cheese")) << c.passes;
    // The ball starts 0.7 above the landing slice and so already below the ones before it. With 2
    // passes it starts at -4.5, under the slices at 0 and -2.6, and lands on the one at -5.2.
    Drop(Vector3(0, landing->transform().position().y + 0.7f, -1.4f));
    RunFor(0.5);
    EXPECT_EQ(Game_Controller::SCORE, c.score) << c.passes;
    // randomNumber is 3, and the counter grows by it once per scoring event, not once per point.
    EXPECT_EQ(gameOver()->frame_counter, 3 * c.events) << c.passes;
    EXPECT_EQ(helix::Player_Controller::cheeseCombo, 0) << "the landing ends the run";
    // Stops the test here if the slice is already gone, as the next line reads it through a plain
    // pointer.
    ASSERT_TRUE(static_cast<bool>(landingRef));
    EXPECT_EQ(landing->didExplode, c.landingBreaks) << c.passes;
    RunFor(1);
    EXPECT_EQ(static_cast<bool>(landingRef), !c.landingBreaks) << c.passes << ": a broken slice is gone a second later";
    EXPECT_EQ(Plays("helix_perfect_break"), c.landingBreaks ? 1 : 0);
    EXPECT_GT(ball()->velocity().y, 0) << "it bounced";
    EXPECT_EQ(Game_Controller::gameState, GS::GAME);
    EXPECT_EQ(Text("Canvas/GAME/txt_score"), std::to_string(c.score));
  }
}

TEST_F(HelixTest, ABrokenSliceLeavesTheTowerFliesApartAndTheTowerGrowsBelow) {
  Play();
  helix::Cheese_Behavior* top = Slice(0);
  engine::Ref<engine::GameObject> topRef(top->gameObject());
  const float lowest = Slice(7)->transform().position().y;
  // Between the first slice at 0 and the second at -2.6, so exactly one slice counts as passed and
  // the score ends at 1.
  Hold(Vector3(0, -1.2f, -1.4f));
  // A piece and its position are taken while the slice is whole, to compare with where it flies.
  engine::GameObject* piece = top->GetComponentInChildren<engine::MeshCollider>()->gameObject();
  const Vector3 at = piece->transform().position();
  RunFor(0.1);
  EXPECT_TRUE(top->didExplode);
  EXPECT_EQ(top->transform().parent(), nullptr);
  // A trigger collider doesn't block other bodies, so loose pieces can't stop the ball.
  EXPECT_TRUE(piece->GetComponent<engine::MeshCollider>()->isTrigger());
  ASSERT_NE(piece->GetComponent<engine::Rigidbody>(), nullptr);
  RunFor(0.4);
  EXPECT_LT(piece->transform().position().y, at.y - 0.5f);  // the pieces fall away
  EXPECT_EQ(tower()->transform().childCount(), 8);
  // The broken slice no longer counts as a child, so index 7 now names a new slice, one spacing
  // below the old lowest.
  EXPECT_NEAR(Slice(7)->transform().position().y, lowest - 2.6f, 1e-4);
  RunFor(0.6);
  // By now 1.1 s have passed since the break, beyond the second for which a broken slice lives on.
  EXPECT_FALSE(topRef);
  EXPECT_EQ(Game_Controller::SCORE, 1);
}

TEST_F(HelixTest, ADangerousLandingEndsTheRoundUnlessARunOfThreeCarriesTheBall) {
  struct Case {
    int passes;
    bool ends;
  } cases[] = {{1, true}, {2, true}, {3, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    server().AnswerJson("insert_contest_score", kAccepted);
    // Loaded by hand instead of with Play(), because the threshold must be changed before the
    // frames in which the tower fills.
    Load("Helix");
    tower()->startSpawningEnemiesAt = 0;  // every slice after the first has dangerous pieces
    RunFor(0.3);
    ASSERT_TRUE(Tap("Canvas/MENU/BtnPlay"));
    helix::Cheese_Behavior* landing = Slice(c.passes);
    engine::Ref<engine::GameObject> landingRef(landing->gameObject());
    ASSERT_TRUE(AimOver(landing, "Enemy")) << c.passes;
    Drop(Vector3(0, landing->transform().position().y + 0.7f, -1.4f));
    // Bounces from before the drop are already in the list of clips, so only an increase over this
    // count says anything about the landing.
    const int bounces = Plays("helix_bounce");
    RunFor(0.4);
    // The slices passed give 1, 3 or 6 points. Only the run of three breaks the dangerous slice
    // and earns its length on top, 6 + 3 = 9; a landing that ends the round adds nothing.
    const int score = c.passes * (c.passes + 1) / 2 + (c.ends ? 0 : c.passes);
    EXPECT_EQ(Game_Controller::SCORE, score) << c.passes;
    EXPECT_EQ(Game_Controller::gameState, c.ends ? GS::GAMEOVER : GS::GAME) << c.passes;
    EXPECT_EQ(Plays("helix_bounce") > bounces, !c.ends) << c.passes;
    EXPECT_EQ(landing->didExplode, !c.ends) << c.passes;
    if (c.ends) {
      EXPECT_TRUE(ball()->isKinematic());
      EXPECT_FALSE(Find("Ball")->GetComponent<engine::MeshRenderer>()->enabled());
      // Only 0.4 s after the drop, the score must still be waiting; the next 1.1 s take it past
      // the one-second delay.
      EXPECT_EQ(server().CountTo("insert_contest_score"), 0);
      RunFor(1.1);
      ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
      EXPECT_EQ(server().RequestsTo("insert_contest_score")[0]->Field("score"), std::to_string(score));
      // The end of a round puts gravity back to -9.8, while a round in play runs under -18.
      EXPECT_EQ(engine::Physics::gravity(), Vector3(0, -9.8f, 0));
      EXPECT_TRUE(IsActive("Canvas/GameOverScreen"));
    } else {
      RunFor(1.1);
      EXPECT_FALSE(landingRef);
      EXPECT_EQ(engine::Physics::gravity(), Vector3(0, -18, 0));
    }
  }
}

TEST_F(HelixTest, TheRoundClockCountsInPlaySecondsAndEndsTheRound) {
  // A timer preference of zero or less falls back to 90 seconds.
  struct Case {
    int pref;
    const char* shown;
  } cases[] = {{30, "30"}, {0, "90"}, {-5, "90"}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    platform::PlayerPrefs::SetInt("InGameTimer", c.pref);
    server().AnswerJson("insert_contest_score", kAccepted);
    Load("Helix");
    RunFor(1);  // the menu: the clock waits
    EXPECT_EQ(Text("Canvas/GAME/Timer_T"), c.shown) << c.pref;
    // Called directly and not through a tap, so that the test decides which frame is the first one
    // of play.
    gc()->SetGame();  // what the play button calls
    Frames(1);
    EXPECT_EQ(server().CountTo("game_start"), 1);
    // The other rows only check the fallback value; playing them to the end would take 90 seconds
    // each.
    if (c.pref != 30) continue;
    EXPECT_EQ(Text("Canvas/GAME/Timer_T"), "30") << "the first frame of play";
    Frames(1);
    // One frame into the count the text already drops to 29, so it shows whole seconds passed
    // below and not rounded up.
    EXPECT_EQ(Text("Canvas/GAME/Timer_T"), "29");
    Hold(Vector3(0, 1, -1.4f));  // out of harm's way
    const double start = engine::Time::timeAsDouble();
    while (Game_Controller::gameState == GS::GAME && engine::Time::timeAsDouble() - start < 40) Frames(1);
    // The start time is taken a couple of frames into the count, which the tolerance covers.
    EXPECT_NEAR(engine::Time::timeAsDouble() - start, 30, 0.05);
    // The two waits bracket the delay before posting: nothing after 0.9 s, one request after 1.1
    // s.
    RunFor(0.9);
    EXPECT_EQ(server().CountTo("insert_contest_score"), 0);
    RunFor(0.2);
    EXPECT_EQ(server().CountTo("insert_contest_score"), 1);
  }
}

TEST_F(HelixTest, EndsRequestedTogetherOrDuringTheWaitPostOnce) {
  // Variant 0 raises both reasons for an end in the same frame. Variant 1 raises a second and a
  // third request while the first is still waiting. Either way just one score may go out.
  for (int variant = 0; variant < 2; ++variant) {
    TearDown();
    SetUp();
    server().AnswerJson("insert_contest_score", kAccepted);
    Play();
    Hold(Vector3(0, 1, -1.4f));
    if (variant == 0) {
      // The clock runs out in the frame a dangerous piece is touched.
      player()->Timer = 0.001f;
      Game_Controller::gameoverTrigger = true;
      Frames(1);
    } else {
      Game_Controller::gameoverTrigger = true;
      Frames(1);
      RunFor(0.5);
      gc()->SetMenuFromPause();  // the menu from the pause panel, inside the wait
      Game_Controller::gameoverTrigger = true;
    }
    // Long enough for a second post to show up, had one been started by the later requests.
    RunFor(3);
    EXPECT_EQ(server().CountTo("insert_contest_score"), 1) << variant;
  }
}

TEST_F(HelixTest, PauseFreezesTheClockAndTheMenuHandsTheScoreOverASecondLater) {
  server().AnswerJson("insert_contest_score", kAccepted);
  Play();
  // Holds the ball above the tower, so that no landing scores or ends the round while the clock is
  // watched.
  Hold(Vector3(0, 1, -1.4f));
  RunFor(1);
  ASSERT_TRUE(Tap("Canvas/GAME/BtnPause"));
  EXPECT_TRUE(IsActive("Canvas/PausePanel"));
  const float left = player()->Timer;
  RunFor(2);
  EXPECT_FLOAT_EQ(player()->Timer, left);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  ASSERT_TRUE(Tap("Canvas/PausePanel/Panel/BtnResume"));
  RunFor(1);
  EXPECT_NEAR(player()->Timer, left - 1, 0.05);
  ASSERT_TRUE(Tap("Canvas/GAME/BtnPause"));
  // A value that play didn't produce, so the post at the end must have read the score as it stood
  // when the menu was chosen.
  Game_Controller::SCORE = 12;
  ASSERT_TRUE(Tap("Canvas/PausePanel/Panel/BtnMenu"));
  EXPECT_EQ(Game_Controller::gameState, GS::MENU);
  EXPECT_FLOAT_EQ(Alpha(Find("Canvas/MENU")), 1);
  // The menu shows at once, but the score follows only after the same one-second wait as at the
  // end of a round.
  EXPECT_EQ(server().CountTo("insert_contest_score"), 0);
  RunFor(1.1);
  ASSERT_EQ(server().CountTo("insert_contest_score"), 1);
  EXPECT_EQ(server().RequestsTo("insert_contest_score")[0]->Field("score"), "12");
}

TEST_F(HelixTest, TheShopFadeIgnoresPressesAndShowsTheShopAtItsMiddle) {
  Load("Helix");
  ASSERT_TRUE(Tap("Canvas/MENU/BtnShop"));
  int frames = 0;
  // Every frame of the fade presses three buttons. None may start a round, pause or restart the
  // fade, or the shop would come late or not at all.
  while (Game_Controller::gameState != GS::SHOP && frames < 100) {
    gc()->SetGame();
    gc()->SetPause();
    gc()->SetShop();
    Frames(1);
    ++frames;
  }
  // The state changes about 25 frames in, at the middle of the fade; a fade begun again by the
  // presses would overshoot the upper bound.
  EXPECT_GE(frames, 23);
  EXPECT_LE(frames, 27);
  EXPECT_TRUE(IsActive("Canvas/ShopScreen"));
  EXPECT_FLOAT_EQ(Alpha(Find("Canvas/MENU")), 0);
  // Lets the second half of the fade finish, after which presses are accepted again.
  RunFor(0.6);
  EXPECT_TRUE(gc()->canClick);
  EXPECT_EQ(Text("Canvas/ShopScreen/Character1/PriceTag/txt_price"), "250");
  ASSERT_TRUE(Tap("Canvas/ShopScreen/BtnBack"));
  RunFor(0.8);
  EXPECT_EQ(Game_Controller::gameState, GS::MENU);
  EXPECT_FALSE(IsActive("Canvas/ShopScreen"));
  EXPECT_FLOAT_EQ(Alpha(Find("Canvas/MENU")), 1);
  // Confirms that none of the SetGame calls during the fade started a round.
  EXPECT_EQ(server().CountTo("game_start"), 0);
}

TEST_F(HelixTest, AReplayStartsAtZeroWithTheTowerStillUntilPlay) {
  server().AnswerJson("insert_contest_score", kAccepted);
  Play();
  // A score other than zero, so that the check after the reload can tell a reset from a score that
  // was zero anyway.
  Game_Controller::SCORE = 7;
  Game_Controller::gameoverTrigger = true;
  RunFor(1.5);
  ASSERT_EQ(Game_Controller::gameState, GS::GAMEOVER);
  engine().LoadScene("Helix");  // a replay through the session component loads the scene again
  RunFor(0.5);
  EXPECT_EQ(Game_Controller::SCORE, 0);
  EXPECT_EQ(Text("Canvas/GAME/txt_score"), "0");
  // The finished round had left gravity at -9.8; loading the scene has to bring back the value for
  // play.
  EXPECT_EQ(engine::Physics::gravity(), Vector3(0, -18, 0));
  const engine::Quaternion before = tower()->transform().rotation();
  const float left = player()->Timer;
  engine::InputDriver().DragAt({300, 600}, {120, 0}, 0.1f);
  RunFor(1);
  EXPECT_EQ(tower()->transform().rotation(), before);
  EXPECT_FLOAT_EQ(player()->Timer, left);
  // The state stays GAMEOVER across the load, and that alone keeps the tower and the clock still
  // until the play button is tapped.
  EXPECT_EQ(Game_Controller::gameState, GS::GAMEOVER);
  ASSERT_TRUE(Tap("Canvas/MENU/BtnPlay"));
  EXPECT_EQ(Game_Controller::gameState, GS::GAME);
}

TEST_F(HelixTest, PassSoundsFollowTheRunAndStopAtTheLast) {
  Load("Helix");
  auto* sounds = Find("PerfectSounds")->GetComponent<helix::Perfect_Sounds_Manager>();
  // Indexed by run length minus one; runs of 5, 6 and 7 all get the fifth sound.
  const char* expected[] = {"helix_pass_1", "helix_pass_2", "helix_pass_3", "helix_pass_4",
                            "helix_pass_5", "helix_pass_5", "helix_pass_5"};
  for (int run = 1; run <= 7; ++run) {
    // Counted before each call because the fifth clip is expected three times, and each call must
    // add exactly one.
    const int before = Plays(expected[run - 1]);
    sounds->PlayPerfectSound(run);
    EXPECT_EQ(Plays(expected[run - 1]), before + 1) << run;
  }
  const size_t total = engine::AudioListener::playedClips().size();
  sounds->PlayPerfectSound(0);  // the run is already over
  EXPECT_EQ(engine::AudioListener::playedClips().size(), total);
}

// Whole seeded rounds of 20 s played by the driver through drags on the screen.
TEST_F(HelixTest, SeededRoundsPlayedByTheDriver) {
  std::vector<int> scores;
  int clockEnds = 0, hazardEnds = 0, longest = 0;
  double seconds = 0, bestRate = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    TearDown();
    SetUp();
    // Short rounds keep a hundred of them affordable and let some reach the end of the clock.
    platform::PlayerPrefs::SetInt("InGameTimer", 20);
    server().AnswerJson("insert_contest_score", kAccepted);
    engine::Random::InitState(seed);
    Load("Helix");
    RunFor(0.3);
    ASSERT_TRUE(Tap("Canvas/MENU/BtnPlay"));
    HelixDriver driver(seed);
    const double start = engine::Time::timeAsDouble();
    int run = 0;
    // The cap lies well beyond the 20-second clock, so reaching it means the round failed to end,
    // which the assertion below reports.
    for (int f = 0; f < 60 * 30 && Game_Controller::gameState == GS::GAME; ++f) {
      driver.Tick();
      Frames(1);
      // Sampled every frame, because a landing sets the run back to 0.
      run = std::max(run, helix::Player_Controller::cheeseCombo);
    }
    ASSERT_EQ(Game_Controller::gameState, GS::GAMEOVER) << seed;
    // Taken before the wait for the post, so that the wait isn't counted as playing time.
    const double length = engine::Time::timeAsDouble() - start;
    // The clock wins a tie: a round whose timer has run out counts as ended by it, even if a
    // dangerous piece was touched in the same frame.
    player()->Timer <= 0 ? ++clockEnds : ++hazardEnds;
    RunFor(1.2);
    ASSERT_EQ(server().CountTo("insert_contest_score"), 1) << seed;
    EXPECT_EQ(server().RequestsTo("insert_contest_score")[0]->Field("score"), std::to_string(Game_Controller::SCORE));
    scores.push_back(Game_Controller::SCORE);
    seconds += length;
    longest = std::max(longest, run);
    // Rounds shorter than a second are treated as lasting one, which keeps early deaths from
    // distorting the best rate.
    bestRate = std::max(bestRate, Game_Controller::SCORE / std::max(length, 1.0));
  }
  std::vector<int> sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  double total = 0;
  for (int v : scores) total += v;
  // The mean and the median at index 50 rely on there being exactly 100 seeds.
  std::printf("helix over 100 rounds of 20 s: score min %d, median %d, max %d, mean %.1f; round %.1f s on average; "
              "%d ended by the clock, %d on a dangerous piece; longest run %d; best rate %.2f points/s\n",
              sorted.front(), sorted[50], sorted.back(), total / 100, seconds / 100, clockEnds, hazardEnds, longest,
              bestRate);
  EXPECT_GT(total / 100, 5);  // the driver gets down the tower
  EXPECT_GT(hazardEnds, 0);   // and the dangerous pieces end some rounds
  EXPECT_GT(sorted.back(), sorted.front());
}

}  // namespace
}  // namespace arena::test
