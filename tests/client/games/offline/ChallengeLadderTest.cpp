/*
 * Feeds results straight into the cricket innings and checks what the challenge ladder makes of
 * them: the win menu, the result panel and the saved "level" and "unlock" values. A result of 0 is
 * an out and other numbers are runs. The saved values carry the ladder from scene to scene, so a
 * test sets them before it loads one, while the innings itself lives in GameChallenge::instance
 * and starts afresh with the load. Menus and panels are checked after a Step, a tap or a stretch
 * of running time, whereas runs and the over state can be read right after AddScore.
 */
#include "tests/client/games/offline/OfflineCricketFixture.h"

namespace arena::test {
namespace {

using platform::PlayerPrefs;

// Plays results into the level's innings: balls bowled before them, then each result.
struct LadderCase {
  // Counts from zero, as the saved "level" does: 0 is the first level and 9 the tenth and last.
  int level;
  // The count the win check sees for the whole case, since AddScore does not raise it. Two results
  // at level 5 with 20 here still count as off 20 balls.
  int balls;
  std::vector<int> results;
  bool won;
  const char* note;
};

class ChallengeLadderTest : public OfflineCricketTest {
 protected:
  // The level is saved before the load because the scene takes it up then; the ball count is set
  // afterwards because it belongs to the innings the load creates.
  void Play(const LadderCase& c) {
    PlayerPrefs::SetInt("level", c.level);
    Load("ChallengeMode");
    GameChallenge::instance->data.balls = c.balls;
    for (int r : c.results) GameChallenge::AddScore(r);
    Step();
  }
};

TEST_F(ChallengeLadderTest, EachLevelsWinCheck) {
  // Worth 48, 198, 300 and 36 runs, so one more small result lands a case exactly on a target or
  // one run short of it.
  const std::vector<int> eightSixes(8, 6), thirtyThreeSixes(33, 6), fiftySixes(50, 6), sixSixes(6, 6);
  // Takes the list by value, so the shared lists stay unchanged from case to case.
  auto with = [](std::vector<int> v, std::initializer_list<int> more) {
    v.insert(v.end(), more);
    return v;
  };
  // Most levels get a pair on either side of their limit: 48 + 2 wins the fifty and 48 + 1 does
  // not, while 48 + 48 + 4 makes 100, which wins off 40 balls and not off 41. Levels 0, 1 and 7
  // need an unbroken run of one boundary, so a different result in between spoils them.
  const LadderCase cases[] = {
      {0, 2, {4, 4}, true, "two fours in a row"},
      {0, 3, {4, 1, 4}, false, "a single between them"},
      {0, 2, {4, 0}, false, "out after one four"},
      {1, 2, {6, 6}, true, "two sixes in a row"},
      {1, 3, {6, 4, 6}, false, "a four between them"},
      {2, 9, with(eightSixes, {2}), true, "50 runs"},
      {2, 9, with(eightSixes, {1}), false, "49 runs"},
      {3, 50, {1}, true, "the 50th ball"},
      {3, 49, {1}, false, "49 balls"},
      {3, 50, {0}, true, "out on the 50th ball: still played 50"},
      {4, 3, {4, 4, 2}, true, "10 runs is this level's century"},
      {4, 3, {4, 4, 1}, false, "9 runs"},
      {5, 20, with(eightSixes, {2}), true, "50 off 20"},
      {5, 21, with(eightSixes, {2}), false, "50 off 21 is too late"},
      {6, 40, with(with(eightSixes, {6, 6, 6, 6, 6, 6, 6, 6}), {4}), true, "100 off 40"},
      {6, 41, with(with(eightSixes, {6, 6, 6, 6, 6, 6, 6, 6}), {4}), false, "100 off 41"},
      {7, 6, sixSixes, true, "six sixes in a row"},
      {7, 7, with({6, 6, 6, 6, 6}, {4, 6}), false, "the run broken at five"},
      {8, 34, with(thirtyThreeSixes, {2}), true, "200"},
      {8, 34, with(thirtyThreeSixes, {1}), false, "199"},
      {9, 50, fiftySixes, true, "300"},
      {10, 50, fiftySixes, false, "past the last level there is no check"},
  };
  for (const LadderCase& c : cases) {
    // A lost case expects "unlock" to read 0, which holds only if nothing saved by an earlier won
    // case is left.
    Restart();
    Play(c);
    EXPECT_EQ(IsActive("WinMenu"), c.won) << "level " << c.level << ": " << c.note;
    EXPECT_EQ(PlayerPrefs::GetInt("level"), c.won ? c.level + 1 : c.level) << c.note;
    EXPECT_EQ(PlayerPrefs::GetInt("unlock"), c.won ? c.level + 1 : 0) << c.note;
  }
}

TEST_F(ChallengeLadderTest, RunsOfBoundariesAndTheTextsALevelKeeps) {
  PlayerPrefs::SetInt("level", 0);
  Load("ChallengeMode");
  GameChallenge::AddScore(4);
  EXPECT_EQ(World("GamePanel/txt_fours"), "1");
  GameChallenge::AddScore(2);
  // The text shows the current run of fours, not the total hit in the innings.
  EXPECT_EQ(World("GamePanel/txt_fours"), "0") << "any other result ends the run";
  EXPECT_EQ(World("GamePanel/txt_runs"), "6");
  EXPECT_FALSE(IsActive("txt_sixes")) << "the fours level shows no sixes";
  GameChallenge::AddScore(4);
  GameChallenge::AddScore(0);
  EXPECT_EQ(World("GamePanel/txt_fours"), "0") << "the out resets the run too";
  EXPECT_TRUE(GameChallenge::Over());
  EXPECT_FALSE(IsActive("WinMenu"));
}

TEST_F(ChallengeLadderTest, AWinStopsTheMachineAndMovesTheLadder) {
  PlayerPrefs::SetInt("level", 2);
  PlayerPrefs::SetInt("unlock", 5);
  Load("ChallengeMode");
  EXPECT_EQ(Text("SubMenu/Card/challengeText"), "Challenge           : Make a Fifty");
  EXPECT_EQ(Text("SubMenu/Card/nextTargetText"), "Next Challenge : Play 50 Balls");
  Tap("StartSubMenu");
  RunFor(4.3);  // past the longest first delay
  GameChallenge* g = GameChallenge::instance;
  // The machine's first ball is the baseline: the count must still be 1 after ten more seconds,
  // which shows that the win stopped the bowling.
  ASSERT_EQ(g->data.balls, 1);
  // Eight sixes make 48 and the ninth 54, so the fifty is passed rather than hit exactly.
  for (int i = 0; i < 9; ++i) GameChallenge::AddScore(6);
  Step();
  ASSERT_TRUE(IsActive("WinMenu"));
  // A win at a lower level than the highest open one moves "unlock" down to the next.
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
  EXPECT_EQ(PlayerPrefs::GetInt("unlock"), 3);
  // The machine bowls no more; runs of balls in flight still count, outs do not.
  RunFor(10);
  EXPECT_EQ(g->data.balls, 1);
  GameChallenge::AddScore(2);
  GameChallenge::AddScore(0);
  // 54 from the sixes plus the late 2; the out that follows neither changes the total nor ends the
  // innings.
  EXPECT_EQ(g->data.runs, 56);
  EXPECT_FALSE(GameChallenge::Over());
  // 1000 is the panel's resting height out of view; it sits at 0 when the result shows.
  EXPECT_EQ(Find("GameOverPanel")->GetComponent<engine::RectTransform>()->anchoredPosition.y, 1000)
      << "no result panel over a won level";

  Tap("BtnNext");
  EXPECT_EQ(Scene(), "ChallengeMode");
  // The win saved level 3 before the tap, so the same scene loads again with the next challenge on
  // its card.
  EXPECT_EQ(Text("SubMenu/Card/challengeText"), "Challenge           : Play 50 Balls");
}

TEST_F(ChallengeLadderTest, AnOutShowsTheResultAndATapReplaysTheLevel) {
  PlayerPrefs::SetInt("level", 4);
  Load("ChallengeMode");
  Tap("StartSubMenu");
  // Set by hand because AddScore leaves the ball count alone; the panel must show this 3. The 4 +
  // 2 runs stay below the 10 this level needs, so the out ends it without a win.
  GameChallenge::instance->data.balls = 3;
  Step();
  GameChallenge::AddScore(4);
  GameChallenge::AddScore(2);
  GameChallenge::AddScore(0);
  Step();
  EXPECT_EQ(Find("GameOverPanel")->GetComponent<engine::RectTransform>()->anchoredPosition.y, 0);
  EXPECT_EQ(Text("GameOverPanel/txt_runs"), "6");
  EXPECT_EQ(Text("GameOverPanel/txt_balls"), "3");
  GameChallenge::AddScore(6);
  EXPECT_EQ(GameChallenge::instance->data.runs, 6) << "nothing counts after the out";
  Tap("GameOverPanel");
  EXPECT_EQ(Scene(), "ChallengeMode");
  // Read through the instance again, since the tap loaded the scene anew and with it a fresh
  // innings.
  EXPECT_EQ(GameChallenge::instance->data.runs, 0);
  EXPECT_FALSE(GameChallenge::Over());
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 4) << "the same level again";
}

TEST_F(ChallengeLadderTest, BackLeavesForTheMenuAtAnyTime) {
  Load("ChallengeMode");
  Back();
  EXPECT_EQ(Scene(), "Menu");
}

TEST_F(ChallengeLadderTest, PastTheLastLevelNoTextsAreWritten) {
  PlayerPrefs::SetInt("level", 9);
  Load("ChallengeMode");
  EXPECT_EQ(Text("SubMenu/Card/challengeText"), "Challenge           : Make Triple Century");
  EXPECT_EQ(Text("SubMenu/Card/nextTargetText"), "") << "no level after the tenth";
  Restart();
  PlayerPrefs::SetInt("level", 10);
  Load("ChallengeMode");
  // Level 10 lies past the last entry, so even the current challenge's text stays empty.
  EXPECT_EQ(Text("SubMenu/Card/challengeText"), "");
  EXPECT_TRUE(Logged("10"));
}

TEST_F(ChallengeLadderTest, TheLevelMapOpensWhatIsUnlocked) {
  // A fresh device: level 1 open, the rest locked.
  Load("ChallengeSelection");
  // The buttons count from 1 but the saved values from 0: "unlock" at 0 opens Level1, and at 1 it
  // opens Level2 as well.
  EXPECT_EQ(ImageOf("Level1/Button")->texture->name, "open");
  for (int i = 2; i <= 10; ++i) EXPECT_EQ(ImageOf("Level" + std::to_string(i) + "/Button")->texture->name, "locked");
  Tap("Level2/Button");
  EXPECT_EQ(Scene(), "ChallengeSelection") << "a locked level does not open";

  // Level 1 won earlier: level 2 opens, and the level map resets "level" when it shows.
  Restart();
  PlayerPrefs::SetInt("unlock", 1);
  PlayerPrefs::SetInt("level", 7);
  Load("ChallengeSelection");
  // The 7 saved above must not survive the map; tapping a button chooses the level afresh, and
  // Level2 saves 1.
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 0);
  EXPECT_EQ(ImageOf("Level2/Button")->texture->name, "open");
  EXPECT_EQ(ImageOf("Level3/Button")->texture->name, "locked");
  Tap("Level2/Button");
  EXPECT_EQ(Scene(), "ChallengeMode");
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 1);
  EXPECT_EQ(Text("SubMenu/Card/challengeText"), "Challenge           : Hit 2 Consecutive Sixes");
}

TEST_F(ChallengeLadderTest, QuickPlayBatsUntilTheOutAndLeavesTheLadderAlone) {
  PlayerPrefs::SetInt("level", 0);
  PlayerPrefs::SetInt("unlock", 3);
  Load("InfinitPlay");
  EXPECT_EQ(Text("SubMenu/Card/txt_head"), "QUICK PLAY");
  Tap("StartSubMenu");
  // Thirty sixes and thirty fours, 180 + 120 = 300 runs.
  for (int i = 0; i < 60; ++i) GameChallenge::AddScore(i % 2 ? 4 : 6);
  Step();
  EXPECT_FALSE(IsActive("WinMenu")) << "no level's check, not even the first";
  EXPECT_EQ(World("GamePanel/txt_runs"), "300");
  GameChallenge::AddScore(0);
  Step();
  EXPECT_EQ(Text("GameOverPanel/txt_totalScore"), "300");
  EXPECT_EQ(PlayerPrefs::GetInt("level"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("unlock"), 3);
  Tap("GameOverPanel");
  // The tap replays quick play itself, not the ladder's scene.
  EXPECT_EQ(Scene(), "InfinitPlay");
}

TEST_F(ChallengeLadderTest, ZonesScoreOnContactWithoutTheBat) {
  PlayerPrefs::SetInt("level", 4);
  Load("ChallengeMode");
  Tap("StartSubMenu");
  // The reference is kept to tell a ball that was switched off from one that was destroyed: the
  // check below wants the object still there but inactive.
  engine::Ref<engine::GameObject> ball(DropBall<GameChallenge>(BallTemplate(), {2.0f, -2.2f}, {0, -3}));
  RunFor(0.3);
  EXPECT_EQ(GameChallenge::instance->data.runs, 1);
  EXPECT_TRUE(ball && !ball->activeInHierarchy()) << "the zone takes the ball out of play";
  // A second ball, sent left, reaches a zone that counts as an out, so the innings ends without
  // the bat being touched.
  DropBall<GameChallenge>(BallTemplate(), {-5.6f, 0.5f}, {-8, 0});
  RunFor(0.3);
  EXPECT_TRUE(GameChallenge::Over());
}

}  // namespace
}  // namespace arena::test
