/*
 * Plays cricket battles in which a list of per-ball results stands in for the opponent, and checks
 * the score bar, the winner and how long the replayer lives. StartBattle fills the session object
 * and loads the battle scene; after that NextBotBall moves the replay on by one entry, while
 * Game::AddScore moves the player's side by hand. The two innings meet in the replayer, which
 * holds both scores and both out flags.
 */
#include "client/social/BattleResultBot.h"
#include "client/social/NetworkManagerBot.h"
#include "client/social/ScoreUpdaterBot.h"
#include "tests/client/games/CricketFixture.h"
#include "tests/client/scenes/LobbyAnswers.h"

namespace arena::test {
namespace {

class BotBattleTest : public CricketTest {
 protected:
  // Each entry of botBalls is the runs of one ball, and -1 is a wicket. The session values go in
  // between the two loads: LoginScene provides the object, and the battle scene starts with them
  // already set.
  void StartBattle(std::vector<int> botBalls) {
    Load("LoginScene");  // the session object the join leaves behind
    gm()->IS_MULTIPLAYER_BOT = true;
    gm()->BOT_SCORE_LIST = std::move(botBalls);
    gm()->PLAYER_NAME = "Asha";
    gm()->opponent_players_name = "Ravi";
    gm()->PLAYER_ID = 7;
    gm()->CURRENT_CONTEST_ID = 55;
    engine().LoadScene("CricketMultiplayerBot");
    Frames(2);
  }
  // Looked up afresh on each call, so after a scene change the result tells whether the replayer
  // is still there.
  ScoreUpdaterBot* bot() {
    engine::GameObject* g = engine::GameObject::Find("ScoreUpdaterBot");
    return g ? g->GetComponent<ScoreUpdaterBot>() : nullptr;
  }
  // Waits for the replayer's next entry (its pauses are 2 to 4 s), picking up
  // every bowled ball meanwhile, so the player's innings changes only by the test's hand.
  void NextBotBall() {
    const int n = bot()->ball_counter;
    // 300 frames, about 5 s at 60 a second, outlast the longest pause. A timeout returns silently,
    // so the caller's own checks have to notice it.
    for (int f = 0; f < 60 * 5 && bot() && bot()->ball_counter == n; ++f) {
      // A ball left alone would reach the stumps and end the player's innings.
      if (Game* g = Game::instance)
        for (auto& b : g->playballs)
          if (b) engine::Destroy(b->gameObject());
      Frames(1);
    }
  }
};

TEST_F(BotBattleTest, ReplayerShowsTheBotsInnings) {
  StartBattle({4, 0, 6, -1});
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_p1Name"), "Asha");
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_p2Name"), "Ravi");
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_players_ball"), "0.0");
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_totalOvers"), "5.0");
  NextBotBall();
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_opponents_runs"), "4");
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_opponents_ball"), "0.1");
  NextBotBall();
  NextBotBall();
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_opponents_runs"), "10");
  EXPECT_FALSE(bot()->is_p2Out);
  NextBotBall();
  EXPECT_TRUE(bot()->is_p2Out);
  EXPECT_EQ(bot()->p2_score, 10);
}

TEST_F(BotBattleTest, FirstEntryOutWritesNoOpponentTexts) {
  StartBattle({-1, 6});
  NextBotBall();
  EXPECT_TRUE(bot()->is_p2Out);
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_opponents_runs"), "0");
  EXPECT_EQ(Text("Canvas/ScoreBar/txt_opponents_ball"), "0.0");
}

TEST_F(BotBattleTest, WhoWinsTable) {
  struct Case {
    const char* what;
    std::vector<int> bot;
    int playerRunsBeforeWicket;
    bool extraChance;
    bool inningsEnds;
    int botBallsToWatch;
  } cases[] = {
      // Bot out on 20: the player's 21st run wins at once; 20 does not.
      {"player passes a bot who is out", {20, -1}, -1, false, true, 2},
      // Player out with 20, bot on 18: a 2 (equal) goes on, a 3 wins for the bot.
      {"bot passes a player who is out", {18, 2, 1}, 20, false, true, 3},
      // The offer is open: the innings is not over, the bot cannot beat a player still batting.
      {"extra chance offered", {25, 1}, 20, true, false, 2},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    StartBattle(c.bot);
    game()->gamedata.balls = machine()->No_ball = 3;
    if (c.playerRunsBeforeWicket < 0) {
      NextBotBall();
      NextBotBall();
      ASSERT_TRUE(bot()->is_p2Out) << c.what;
      // 6 + 6 + 6 + 2 = 20, level with the bot.
      Game::AddScore(6);
      Game::AddScore(6);
      Game::AddScore(6);
      Game::AddScore(2);
      EXPECT_FALSE(game()->innings_ended()) << c.what << ": equal is not a win";
      Game::AddScore(1);
      EXPECT_TRUE(game()->innings_ended()) << c.what;
      EXPECT_EQ(bot()->p1_score, 21);
      continue;
    }
    gm()->IS_EXTRA_CHANCE = c.extraChance;
    // 20 goes in as five fours; a total of 6 would go in as 4 and 2. The loop stops before 0,
    // because a score of 0 is a wicket.
    for (int r = c.playerRunsBeforeWicket; r > 0; r -= 4) Game::AddScore(std::min(4, r));
    Game::AddScore(0);
    EXPECT_EQ(bot()->is_p1Out, !c.extraChance) << c.what;
    for (int i = 0; i < c.botBallsToWatch; ++i) {
      NextBotBall();
      // After the second entry the bot has 18 + 2 = 20; the third makes it 21.
      if (i == 1 && !c.extraChance) {
        EXPECT_FALSE(bot()->is_p2Out) << c.what << ": 20 all goes on";
      }
    }
    EXPECT_EQ(game()->innings_ended(), c.inningsEnds) << c.what;
    // The flag also rises when the bot wins: the second case has no -1 in its list.
    EXPECT_EQ(bot()->is_p2Out, c.inningsEnds) << c.what;
  }
}

TEST_F(BotBattleTest, StaleBotFlagNeverReachesTheContestScene) {
  Load("LoginScene");
  gm()->IS_MULTIPLAYER_BOT = true;  // left over from an earlier battle
  engine().LoadScene("Cricket");
  Frames(2);
  game()->gamedata.balls = machine()->No_ball = 2;
  Game::AddScore(4);
  Game::AddScore(0);
  EXPECT_TRUE(game()->innings_ended());
  RunFor(1.2);
  EXPECT_EQ(engine::GameObject::Find("ScoreUpdaterBot"), nullptr);
}

TEST_F(BotBattleTest, AcceptedScoreReturnsToTheBattleResultAndTheReplaySurvives) {
  server().AnswerJson("get_live_leaderboard", R"({"status":"success","is_result":"0","row":[]})");
  // The bot needs seven of these ones to pass the player's 6, so the replay is still running when
  // the scene changes.
  StartBattle({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  game()->gamedata.balls = machine()->No_ball = 2;
  Game::AddScore(6);
  Game::AddScore(0);
  RunFor(1.1);
  // Set by hand, so the return to the lobby does not depend on a server answer.
  game()->gameOver->score_submitted = true;  // the score post's "success"
  Frames(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
  EXPECT_TRUE(gm()->OPEN_BATTLE_LEADERBOARD_BOT || IsActive("panel_battleLeaderboardBot"));
  // The active scene is LoginScene by now, so a replayer found here has outlived the cricket
  // scene.
  ASSERT_NE(bot(), nullptr);
  EXPECT_EQ(bot()->p1_score, 6);
  NextBotBall();
  EXPECT_GE(bot()->ball_counter, 1);
}

}  // namespace
}  // namespace arena::test
