// The session component in a placeholder game scene: the timer, "game_start",
// the score post field by field, each score answer, the result panel, replay,
// leaving and lives after a game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/GameManager.h"
#include "client/results/GameOver.h"
#include "client/scenes/Scenes.h"
#include "client/social/ScoreUpdaterBot.h"
#include "platform/json/JSON.h"
#include "platform/text/Fmt.h"
#include "engine/ui/Graphic.h"
#include "tests/client/ClientFixtures.h"

namespace arena::test {
namespace {

using Fields = std::vector<std::string>;
using platform::JSON;

// Tests compare this list as a whole, so the order is checked too. Position 5, the contest id, is
// the one a challenge replaces.
const Fields kScoreFields = {"hash",       "score",       "frame",   "frame_counter", "player_id", "contest_id",
                             "login_token", "version_no", "noob",    "total_time",    "high_score"};

// A leaderboard row of a score answer.
std::string Row(int id, const std::string& name, int rank, const std::string& money = "0",
                const std::string& coins = "0") {
  // The high score is derived as 100 minus the rank, so rank 3 reads 97. Money and coins are
  // passed as texts so that tests can send fractions.
  return R"({"player_id":")" + std::to_string(id) + R"(","rank":")" + std::to_string(rank) + R"(","name":")" + name +
         R"(","highscore":")" + std::to_string(100 - rank) + R"(","money":")" + money + R"(","coins":")" + coins +
         R"(","fb_pic_url":null,"profile_pic":null})";
}

// Ranks run from 1 to `count`, and `ownAt` is the position, counted from 0, that player 7 takes.
// Rows(3, 1) gives P0, Asha, P2. A count of 0 gives an empty string, which ScoreAnswer turns into
// an empty leaderboard.
std::string Rows(int count, int ownAt) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ",";
    out += Row(i == ownAt ? 7 : 50 + i, i == ownAt ? "Asha" : "P" + std::to_string(i), i + 1);
  }
  return out;
}

// The fixed times put the end at 08:55 plus 3 hours, 11:55, so 1 hour 55 minutes are left at
// 10:00. `extra` is inserted right after a complete field, so a non-empty one has to begin with a
// comma.
std::string ScoreAnswer(const std::string& rows, int lives = 2, const std::string& extra = {}) {
  return R"({"status":"success","error":"","lives":")" + std::to_string(lives) +
         R"(","current_time":"2024-05-01 10:00:00","start_time":"2024-05-01 08:55:00","duration":"3",)"
         R"("is_instant":"0","is_add":"0","max_lives":"3")" +
         extra + R"(,"leaderboard":[)" + rows + "]}";
}

// A test calls Play to load the scene and enter the contest, scores with TapScore, and ends the
// game with EndAndAnswer, then reads the result panel or the recorded post. Play fills `gm` and
// `go` again on each load; tests whose game changes scene by itself read GameManager::instance
// afresh instead of relying on these pointers.
class GameOverTest : public LoginSceneTest {
 protected:
  // The session component is tried in the stand-in game scene, under the flappy game's name.
  void RegisterScenes(engine::Engine& e) override {
    // The base class's scenes are still needed, because leaving the result panel goes to the login
    // scene.
    LoginSceneTest::RegisterScenes(e);
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    e.RegisterScene("FlappyScene", [cfg](engine::Scene&) { BuildGameScene({"FlappyScene", "Flappy"}, cfg); });
  }
  GameManager* gm = nullptr;
  GameOver* go = nullptr;

  // The flappy placeholder scene with player 7 in contest 101.
  void Play(int gameId = 1, const std::string& scene = "FlappyScene") {
    // The scene posts "game_start" by itself once it runs, so the answer has to be in place before
    // the load.
    server().AnswerJson("game_start", R"({"status":"success"})");
    Load(scene);
    gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);
    // These values are set after the load, when the manager is there to take them, and before the
    // game ends, when the score post reads them. Player 7, contest 101 and the salt are also the
    // parts of the expected hashes.
    gm->PLAYER_ID = 7;
    gm->LOGIN_TOKEN = "tok";
    gm->VERSION_NO = 47;
    gm->CURRENT_CONTEST_ID = 101;
    gm->SELECTED_GAME_ID = gameId;
    gm->SALT = "s@lt";
    gm->MULTIPLIER = 2;
    go = Find("GameOverManager")->GetComponent<GameOver>();
    ASSERT_NE(go, nullptr);
  }
  // One tap is one scoring event: it adds 1 to the score and moves the frame shadow one step.
  void TapScore(int n) {
    for (int i = 0; i < n; ++i) Tap("Canvas/Game/BtnScore");
  }
  // `address`: the bare endpoint (the main address) or a whole URL.
  const platform::RecordedRequest* EndAndAnswer(const std::string& body,
                                                const std::string& address = "insert_contest_score") {
    // The answer is scripted before the tap, since ending the game sends the score. The 0.2
    // seconds afterwards let the answer arrive and the result panel fill.
    server().AnswerJson(address, body);
    Tap("Canvas/Game/BtnEnd");
    RunFor(0.2);
    return LastPost(address);
  }
  bool RowShown(int k) { return IsActive("ScrollView/Viewport/Content/Row" + std::to_string(k)); }
  std::string RowName(int k) { return Text("Content/Row" + std::to_string(k) + "/txt_name"); }
};

// The hashed text is the parts joined without separators: player 7, contest 101, score 42 and the
// salt give "710142s@lt". The last case has a two-byte UTF-8 character in the salt, so the hash
// must run over the bytes as they are.
TEST_F(GameOverTest, ScoreHashIsLowerHexMd5OfIdsScoreAndSalt) {
  EXPECT_EQ(GameOver::Md5Sum("710142s@lt"), "6666404e2da7b2bf5b6bfaeb9e890d1c");
  EXPECT_EQ(GameOver::Md5Sum("7104"), "2be8328f41144106f7144802f2367487");  // no salt
  EXPECT_EQ(GameOver::Md5Sum("12345678910100salt/+\xC3\xBC"), "2805f5e7a4e725d33bf8b4a2293dc7e3");
}

TEST_F(GameOverTest, ContestScorePostCarriesEveryFieldInOrder) {
  Play();
  TapScore(3);
  RunFor(2.5);
  // The played time comes from this clock and not from the frames that were run: total_time is
  // expected to be exactly 12.5, without the 2.5 seconds of RunFor above.
  clock().Advance(platform::TimeSpan::FromSeconds(12.5));
  server().AnswerJson("insert_contest_score", ScoreAnswer(Rows(1, 0)));
  Tap("Canvas/Game/BtnEnd");
  RunFor(0.2);
  const auto* post = LastPost("insert_contest_score");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->url, "https://arena.test/admin/store/insert_contest_score");
  EXPECT_EQ(post->FieldNames(), kScoreFields);
  EXPECT_EQ(post->Field("hash"), "032c4fb9f2ec7e903c9fa9aaa6ba7b26");  // of "71013s@lt"
  EXPECT_EQ(post->Field("score"), "3");
  // Each event adds the multiplier 2 times the sum of the event's 1 and 2, which is 6, so three
  // events give 18.
  EXPECT_EQ(post->Field("frame"), "18");  // 3 events of 2 * (1 + 2)
  EXPECT_EQ(post->Field("frame_counter"), "3");
  EXPECT_EQ(post->Field("player_id"), "7");
  EXPECT_EQ(post->Field("contest_id"), "101");
  EXPECT_EQ(post->Field("login_token"), "tok");
  EXPECT_EQ(post->Field("version_no"), "47");
  EXPECT_EQ(post->Field("noob"), "2");
  EXPECT_EQ(post->Field("total_time"), "12.5");
  EXPECT_EQ(post->Field("high_score"), "QvArNaToKn");  // the one the code check sends
  EXPECT_EQ(PostsTo("game_start").size(), 1u);
  EXPECT_EQ(LastPost("game_start")->FieldNames(), (Fields{"player_id", "login_token", "version_no"}));
}

// Each block loads the scene anew, but Play does not reset the mode flags on the manager. A block
// therefore clears the flags it raised, or the next one would post in the wrong mode.
TEST_F(GameOverTest, TeamChallengeAndBotPostsDifferWhereTheyShould) {
  {
    SCOPED_TRACE("team contest: clan address, same fields");
    Play();
    gm->isTeamGame = true;
    const auto* post = EndAndAnswer(ScoreAnswer(""), ClanUrl("insert_contest_score"));
    EXPECT_EQ(post->url, "https://arena.test/admin/clan/insert_contest_score");
    EXPECT_EQ(post->FieldNames(), kScoreFields);
    gm->isTeamGame = false;
  }
  {
    SCOPED_TRACE("challenge: main address, challenges_id, never bot fields");
    Play();
    gm->IS_CHALLENGE = true;
    // The bot flag is raised as well to show that the challenge wins: the full field list below
    // has no bot_id or bot_score.
    gm->IS_MULTIPLAYER_BOT = true;
    gm->SELECTED_CHALLANGE_ID = 9;
    server().AnswerJson("insert_challenges_score", R"({"status":"empty"})");
    Tap("Canvas/Game/BtnEnd");
    RunFor(0.2);
    const auto* post = LastPost("insert_challenges_score");
    EXPECT_EQ(post->url, "https://arena.test/admin/store/insert_challenges_score");
    Fields names = kScoreFields;
    // The challenge id takes the contest id's place in the order, so the number of fields stays
    // the same.
    names[5] = "challenges_id";
    EXPECT_EQ(post->FieldNames(), names);
    EXPECT_EQ(post->Field("challenges_id"), "9");
    EXPECT_FALSE(IsActive("gameOver_panel/Panel"));
    gm->IS_CHALLENGE = false;
    gm->IS_MULTIPLAYER_BOT = false;
  }
  {
    SCOPED_TRACE("bot battle: bot_id and bot_score last; success raises score_submitted only");
    Play();
    gm->IS_MULTIPLAYER_BOT = true;
    gm->bot_id = 31;
    // With a player score of 5 the bot's steps are added up until they pass it: 4 is not enough, 4
    // + 6 = 10 is, so bot_score is 10.
    gm->BOT_SCORE_LIST = {4, 6, 1, -1, 3};
    TapScore(5);
    const auto* post = EndAndAnswer(ScoreAnswer(Rows(3, 1)));
    Fields names = kScoreFields;
    names.push_back("bot_id");
    names.push_back("bot_score");
    EXPECT_EQ(post->FieldNames(), names);
    EXPECT_EQ(post->Field("bot_id"), "31");
    EXPECT_EQ(post->Field("bot_score"), "10");
    // In a bot battle this panel does not show the result. The flag is raised, the loading screen
    // stays up and no rank row appears, even though the answer carried three rows.
    EXPECT_TRUE(go->score_submitted);
    EXPECT_TRUE(IsActive("Canvas/loading_screen"));
    EXPECT_FALSE(RowShown(0));
    gm->IS_MULTIPLAYER_BOT = false;
  }
}

// Fractional events are summed as decimals, yet a whole total must be posted without a decimal
// part, as "12".
TEST_F(GameOverTest, RacerPostsItsFractionalCounterAsFrame) {
  Play(4);  // the racer's scene is a real game now: its fractional events come straight to the shadow
  go->AdvanceScoreShadow(1.0);
  go->AdvanceScoreShadow(1.0);
  const auto* post = EndAndAnswer(ScoreAnswer(""));
  EXPECT_EQ(post->Field("frame"), "12");  // 2 * (1.0 + 2), twice, as a decimal
  // In binary floating point this sum is slightly more than 0.3 and would show as
  // 0.30000000000000004 with 17 digits. Rounding to 15 digits hides that.
  go->frame1 = 0.1 + 0.2;
  EXPECT_EQ(platform::Fmt::Double(go->frame1), "0.3");  // 15 significant digits
}

// Steps are added until the sum passes the player's score, and -1 ends the list: for 20 the sum
// stops at 4 + 6 + 1 = 11 and the 3 behind the -1 is not used. At least the first step counts, so
// scores of 0 and -1 both give 4. If the replay has already shown more, that wins: 15 over 11.
TEST_F(GameOverTest, BotScoreTable) {
  Play();
  gm->BOT_SCORE_LIST = {4, 6, 1, -1, 3};
  struct Case {
    int player, replayed, expected;
  } cases[] = {{5, 0, 10}, {20, 0, 11}, {20, 15, 15}, {0, 0, 4}, {-1, 0, 0 + 4}};
  // The scene is loaded without a bot replay attached to the session, so the test adds one and
  // links it by hand to control the replayed score.
  auto* bot = Find("GameOverManager")->AddComponent<ScoreUpdaterBot>();
  go->scoreUpdaterBot = bot;
  for (const Case& c : cases) {
    bot->p2_score = c.replayed;
    EXPECT_EQ(go->GetBotScore(c.player), c.expected) << c.player << " vs replayed " << c.replayed;
  }
  // Without a list there is nothing to add, and the last case left the replayed score at 0, so the
  // result is 0.
  gm->BOT_SCORE_LIST.clear();
  EXPECT_EQ(go->GetBotScore(5), 0);
}

// A failure, or a status the client does not know, keeps the score and offers to send it again
// with the server's text. "not_active" shows a fixed text and "hacked" the server's own, and both
// take the replay button away. "empty" shows no message.
TEST_F(GameOverTest, EachAnswerCodeHasItsReaction) {
  struct Case {
    const char* name;
    std::string body;
    bool resubmit;     // the resubmit popup offers a retry
    std::string popupText;  // the message popup ("" = hidden)
    bool replayShown;
  } cases[] = {
      {"failed", R"({"status":"failed","error":"Score could not be saved"})", true, "", true},
      {"unknown word", R"({"status":"later","error":"Try in a minute"})", true, "", true},
      {"empty", R"({"status":"empty"})", false, "", true},
      {"not_active", R"({"status":"not_active"})", false,
       "This contest is over. Please try playing another contest.", false},
      {"hacked", R"({"status":"hacked","error":"Scores do not match"})", false, "Scores do not match", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed "game_start" must not put its text into the contest-over popup.
    server().FailNetwork("game_start");
    Load("FlappyScene");
    GameManager::instance->PLAYER_ID = 7;
    server().AnswerJson("insert_contest_score", c.body);
    Tap("Canvas/Game/BtnEnd");
    RunFor(0.2);
    // Whatever the answer, the player must not be left behind the loading screen.
    EXPECT_FALSE(IsActive("Canvas/loading_screen"));
    EXPECT_TRUE(IsActive("gameOver_panel/txt_score"));
    EXPECT_EQ(IsActive("Canvas/popUp_error2"), c.resubmit);
    if (c.resubmit) {EXPECT_EQ(Text("popUp_error2/Panel/txt_error"), JSON::Parse(c.body)["error"].Value());}
    EXPECT_EQ(IsActive("Canvas/popUp_error"), !c.popupText.empty());
    if (!c.popupText.empty()) {EXPECT_EQ(Text("popUp_error/Panel/text"), c.popupText);}
    // activeSelf reads the button's own flag, so the check does not depend on whether the panel
    // around it is shown.
    EXPECT_EQ(Find("gameOver_panel/Panel/Btn_replay")->activeSelf(), c.replayShown);
  }
}

// A scene sends its score once, however many end paths reach SubmitScore. A transport failure
// opens the one way to send again, the resubmit button, and a successful answer closes it.
TEST_F(GameOverTest, OneScorePostPerSceneAndAResubmitAfterATransportFailure) {
  Play();
  TapScore(2);
  server().FailNetwork("insert_contest_score");
  Tap("Canvas/Game/BtnEnd");
  go->SubmitScore(2);  // a second end path while the first post is under way
  RunFor(0.2);
  // Both calls happened before the failure came back, so a second post here would mean the guard
  // is set too late.
  EXPECT_EQ(PostsTo("insert_contest_score").size(), 1u);
  ASSERT_TRUE(IsActive("Canvas/popUp_error2"));
  EXPECT_EQ(Text("popUp_error2/Panel/txt_score"), "2");
  EXPECT_EQ(Text("popUp_error2/Panel/txt_error"), "You are not connected to the internet");

  // Time passes between the two attempts so that the check below can tell a freshly built post
  // from a repeated one.
  clock().Advance(platform::TimeSpan::FromSeconds(4));
  server().AnswerJson("insert_contest_score", ScoreAnswer(Rows(2, 0)));
  Tap("popUp_error2/Panel/BtnResubmit");
  RunFor(0.2);
  auto posts = PostsTo("insert_contest_score");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1]->Field("score"), "2");
  // The played time is worked out again for the second post, so it grows by the 4 seconds. The
  // margin of 3.9 leaves room for rounding in the text.
  EXPECT_GT(std::stod(posts[1]->Field("total_time")), std::stod(posts[0]->Field("total_time")) + 3.9);
  EXPECT_FALSE(IsActive("Canvas/popUp_error2"));
  go->SubmitScore(2);  // accepted: nothing more is posted
  RunFor(0.2);
  EXPECT_EQ(PostsTo("insert_contest_score").size(), 2u);
}

// The panel shows three rows with the player in the middle, moved inwards at the ends of the list.
// With five rows, position 2 shows 1 to 3, position 0 shows 0 to 2 and position 4 shows 2 to 4.
// Rows without an entry are hidden.
TEST_F(GameOverTest, RankRowsAroundThePlayer) {
  struct Case {
    int rows, ownAt;
    std::vector<bool> shown;
    std::vector<std::string> names;
  } cases[] = {
      {5, 0, {true, true, true}, {"Asha", "P1", "P2"}},
      {5, 4, {true, true, true}, {"P2", "P3", "Asha"}},
      {5, 2, {true, true, true}, {"P1", "Asha", "P3"}},
      {1, 0, {true, false, false}, {"Asha", "", ""}},
      {0, 0, {false, false, false}, {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows, own at " + std::to_string(c.ownAt));
    Play();
    EndAndAnswer(ScoreAnswer(Rows(c.rows, c.ownAt)));
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(RowShown(k), c.shown[k]) << k;
      // A hidden row's name is not compared, so the empty names in the table just fill the places.
      if (c.shown[k]) {EXPECT_EQ(RowName(k), c.names[k]) << k;}
    }
  }
  // The player's row is tinted, the others keep the template colour.
  Play();
  // The player is second of three, so the tinted row must be Row1, while Row0 shows that the tint
  // is not given to its neighbour.
  EndAndAnswer(ScoreAnswer(Rows(3, 1)));
  EXPECT_EQ(Find("Content/Row1")->GetComponent<engine::Image>()->color, engine::Color::Hex("#78F8A089"));
  EXPECT_NE(Find("Content/Row0")->GetComponent<engine::Image>()->color, engine::Color::Hex("#78F8A089"));
  EXPECT_EQ(Text("Content/Row1/txt_rank"), "#2");
  // The answer's start of 08:55 plus 3 hours is 11:55, seen from its clock at 10:00.
  EXPECT_EQ(Text("gameOver_panel/Panel/LeagueEndsIn/text2"), "1h 55m");
}

// One broken row must neither break the panel nor show nonsense. Ranks and scores that cannot be
// read are left blank, unreadable or negative winnings count as none, and the good third row is
// still shown in full.
TEST_F(GameOverTest, RankRowsShowOnlyValuesThatReadAndCutLongNames) {
  Play();
  // The rank is one below the smallest 32-bit integer, and the money has 23 digits, so both are
  // well-formed numbers that are out of range. The name is long enough to be costly to lay out if
  // it were not cut first.
  const std::string bad = R"({"player_id":"50","rank":"-2147483649","name":")" + std::string(200000, 'W') +
                          R"(","highscore":"nan","money":"99999999999999999999999","coins":"null",)"
                          R"("fb_pic_url":null,"profile_pic":null})";
  // Here the score is beyond the range of a double, the money is not a number and the coins are
  // negative.
  const std::string odd = R"({"player_id":"51","rank":"null","name":"Ravi","highscore":"1e999","money":"abc",)"
                          R"("coins":"-5","fb_pic_url":null,"profile_pic":null})";
  EndAndAnswer(ScoreAnswer(bad + "," + odd + "," + Row(7, "Asha", 3, "12.5", "40")));
  // Names are cut to 16 characters followed by an ellipsis.
  EXPECT_EQ(Text("Content/Row0/txt_name"), std::string(16, 'W') + "\u2026");
  for (int k : {0, 1}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Text("Content/Row" + std::to_string(k) + "/txt_rank"), "");
    EXPECT_EQ(Text("Content/Row" + std::to_string(k) + "/txt_score"), "");
    EXPECT_EQ(Text("Content/Row" + std::to_string(k) + "/winning_type1/winning_amount"), "0");
    EXPECT_FALSE(IsActive("Content/Row" + std::to_string(k) + "/winning_type2"));
  }
  EXPECT_EQ(Text("Content/Row1/txt_name"), "Ravi");
  EXPECT_EQ(Text("Content/Row2/txt_rank"), "#3");
  EXPECT_EQ(Text("Content/Row2/txt_score"), "97");
  EXPECT_EQ(Text("Content/Row2/winning_type2/winning_amount"), "<color=#18C244>$</color> 12.5");
  EXPECT_EQ(Text("Content/Row2/winning_type2/winning_coins"), "<color=#ffb700>*</color> 40");
}

// There are two layouts for winnings: type 2 for money and coins together, type 1 for a single
// kind. A row that won nothing uses type 1 with a plain "0" and no currency mark.
TEST_F(GameOverTest, WinningsOfARow) {
  Play();
  std::string rows = Row(50, "A", 1, "12.5", "50") + "," + Row(7, "Asha", 2, "0", "50") + "," + Row(51, "B", 3);
  EndAndAnswer(ScoreAnswer(rows));
  EXPECT_FALSE(IsActive("Content/Row0/winning_type1"));
  EXPECT_EQ(Text("Content/Row0/winning_type2/winning_amount"), "<color=#18C244>$</color> 12.5");
  EXPECT_EQ(Text("Content/Row0/winning_type2/winning_coins"), "<color=#ffb700>*</color> 50");
  EXPECT_EQ(Text("Content/Row1/winning_type1/winning_amount"), "<color=#ffb700>*</color> 50");
  EXPECT_EQ(Text("Content/Row2/winning_type1/winning_amount"), "0");
}

// The cell has three hearts, so 2 lives are drawn as hearts and 5 are written out. -1 means
// unlimited and 0 reads "None". Text and hearts are never expected together.
TEST_F(GameOverTest, LivesCellAndTheLivesPanel) {
  struct Case {
    int lives;
    std::string text;  // "" = hidden
    int hearts;
  } cases[] = {{-1, "Unlimited", 0}, {5, "5 lives", 0}, {2, "", 2}, {0, "None", 0}};
  // The case with 0 lives comes last because the checks after the loop continue in its scene.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    Play();
    EndAndAnswer(ScoreAnswer(Rows(1, 0), c.lives));
    EXPECT_EQ(IsActive("LivesRemaining/txt_livesRemaining"), !c.text.empty());
    if (!c.text.empty()) {EXPECT_EQ(Text("LivesRemaining/txt_livesRemaining"), c.text);}
    int hearts = 0;
    // IsActive gives a bool, so the sum is the number of hearts shown.
    for (int i = 1; i <= 3; ++i) hearts += IsActive("Panel/LivesRemaining/Lives/heart" + std::to_string(i));
    EXPECT_EQ(hearts, c.hearts);
  }
  // No lives left: the replay button opens the lives panel first.
  EXPECT_EQ(Text("LivesNotAvailable/Panel/txt_getLives"), "Get 3 lives");
  Tap("gameOver_panel/Panel/Btn_replay");
  EXPECT_TRUE(IsActive("gameOver_panel/LivesNotAvailable"));
  // Opening the lives panel must not join again, as there is no life to play with.
  EXPECT_EQ(PostsTo("join_contest").size(), 0u);

  // A rewarded video grants lives.
  server().AnswerJson("get_more_lives_ad", R"({"status":"success","lives":"2"})");
  // The reward is claimed directly, without playing a video.
  go->GetRewardedLives();
  RunFor(0.2);
  EXPECT_EQ(LastPost("get_more_lives_ad")->FieldNames(),
            (Fields{"version_no", "player_id", "contest_id", "login_token"}));
  EXPECT_EQ(Text("LivesNotAvailable/Panel/txt_description"), "2 Lives added successfully");
  EXPECT_TRUE(IsActive("LivesNotAvailable/Panel/BtnPlay"));
  EXPECT_FALSE(IsActive("LivesNotAvailable/Panel/txt_getLives"));
  // The 2 granted lives appear in the result panel at once: the second heart is on and the third
  // is off.
  EXPECT_TRUE(IsActive("Panel/LivesRemaining/Lives/heart2"));
  EXPECT_FALSE(IsActive("Panel/LivesRemaining/Lives/heart3"));
}

// The body is written out because ScoreAnswer fixes max_lives at 3, and the wording depends on
// that number. It also leaves out the contest times, so the panel has to cope without them.
TEST_F(GameOverTest, GetOneLiveReadsSingular) {
  Play();
  EndAndAnswer(R"({"status":"success","lives":"0","is_instant":"0","max_lives":"1","leaderboard":[]})");
  EXPECT_EQ(Text("LivesNotAvailable/Panel/txt_getLives"), "Get 1 live");
}

TEST_F(GameOverTest, InstantContestOffersOnlyTheReplay) {
  Play();
  std::string body = ScoreAnswer(Rows(2, 0));
  // The 16 characters are the length of the field with its quotes, so exactly that field is
  // swapped. The search text must match how ScoreAnswer writes it: if it were not found, replace
  // would throw.
  body.replace(body.find(R"("is_instant":"0")"), 16, R"("is_instant":"1")");
  EndAndAnswer(body);
  EXPECT_TRUE(IsActive("gameOver_panel/Panel/Btn_replay"));
  EXPECT_FALSE(IsActive("gameOver_panel/Panel/BtnLeaderboard"));
  EXPECT_FALSE(IsActive("gameOver_panel/Panel/RankList"));
  EXPECT_TRUE(IsActive("gameOver_panel/txt_leaderboardNotAvailable"));
}

// Only http and https links are handed to the device. Links that would start another app or run
// script are refused and logged.
TEST_F(GameOverTest, ThePartnerBannerOpensOnlyWebPages) {
  struct Case {
    const char* link;
    std::vector<std::string> opened;
  } cases[] = {
      {"https://zintra.test/go", {"https://zintra.test/go"}},
      {"http://zintra.test/go", {"http://zintra.test/go"}},
      {"market://details?id=com.zintra", {}},
      {"intent://zintra#Intent;end", {}},
      {"javascript:alert(1)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    Play();
    EndAndAnswer(ScoreAnswer(Rows(1, 0)));
    Find("gameOver_panel/customAd")->SetActive(true);  // as the games that carry the banner show it
    // The recorded links are cleared for each case, so a link opened by an earlier case cannot be
    // counted again.
    vendors().device->opened.clear();
    gm->CUSTOM_ADD_LINK3 = c.link;
    // The tap itself succeeds for a refused link too. The button works, and the refusal comes from
    // its handler.
    ASSERT_TRUE(Tap("gameOver_panel/customAd/banner_zintra"));
    EXPECT_EQ(vendors().device->opened, c.opened);
    EXPECT_EQ(Logged("Refused a banner link that is not a web page"), c.opened.empty());
  }
}

TEST_F(GameOverTest, ReplayAnswers) {
  {
    SCOPED_TRACE("success reloads the game with the new salt");
    Play();
    EndAndAnswer(ScoreAnswer(Rows(1, 0)));
    // The numbers arrive as texts here as well, and "multi" has to end up as the integer
    // multiplier 3.
    server().AnswerJson("join_contest", R"({"status":"success","salt":"n3w","multi":"3","lives":"1"})");
    Tap("gameOver_panel/Panel/Btn_replay");
    RunFor(0.2);
    const auto* join = LastPost("join_contest");
    EXPECT_EQ(join->FieldNames(), (Fields{"player_id", "contest_id", "login_token", "version_no", "is_replay"}));
    EXPECT_EQ(join->Field("is_replay"), "1");
    EXPECT_EQ(GameManager::instance->SALT, "n3w");
    EXPECT_EQ(GameManager::instance->MULTIPLIER, 3);
    EXPECT_TRUE(GameManager::instance->IS_EXTRA_CHANCE);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "FlappyScene");
    // The replay loads a scene of the same name, so the name alone proves nothing. The hidden
    // result panel shows that the scene is new.
    EXPECT_FALSE(IsActive("Canvas/gameOver_panel"));  // a fresh scene
    EXPECT_FALSE(Logged("n3w"));  // the salt stays out of the log
  }
  struct Case {
    const char* name;
    platform::ScriptedAnswer answer;
    std::string text;
  } cases[] = {
      {"expired", platform::ScriptedAnswer::Json(R"({"status":"not_active"})"),
       "This contest has expired. Please try playing another contest."},
      {"a failure word", platform::ScriptedAnswer::Json(R"({"status":"no_money","error":"Not enough money"})"),
       "Not enough money"},
      // Lost: the server may have taken the life; with no way to ask it, nothing more is sent.
      {"transport failure", platform::ScriptedAnswer::Network(),
       "The connection dropped and we could not check your contest yet. Tap PLAY AGAIN to check again: nothing is "
       "sent until we know."},
  };
  // In each of these cases the player has to stay on the result panel with a message, and the
  // loader put up for the replay must be gone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play();
    EndAndAnswer(ScoreAnswer(Rows(1, 0)));
    server().Answer("join_contest", c.answer);
    Tap("gameOver_panel/Panel/Btn_replay");
    RunFor(0.2);
    EXPECT_FALSE(IsActive("Canvas/panel_gameLoader"));
    EXPECT_TRUE(IsActive("Canvas/gameOver_panel"));
    ASSERT_TRUE(IsActive("Canvas/popUp_error"));
    EXPECT_EQ(Text("popUp_error/Panel/text"), c.text);
  }
}

TEST_F(GameOverTest, LeavingSetsTheReturnFlag) {
  Play();
  EndAndAnswer(ScoreAnswer(Rows(1, 0)));
  // The flag is raised by hand so that the check at the end can see it being cleared on the way
  // out.
  gm->isGameOver = true;
  Tap("gameOver_panel/Panel/BtnLeaderboard");
  // The scene change is completed by the engine's frames, not inside the tap.
  Frames(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
  EXPECT_TRUE(GameManager::instance->OPEN_LEADERBOARD);
  EXPECT_FALSE(GameManager::instance->isGameOver);
}

// A challenge has its own panel in place of the leaderboard. Once it is completed, progress and
// replay are hidden even though 1 of 3 lives is left, and winnings of type "wm" carry the money
// mark.
TEST_F(GameOverTest, ChallengeResult) {
  Play();
  gm->IS_CHALLENGE = true;
  gm->SELECTED_GAME_ID = 5;
  server().AnswerJson("insert_challenges_score",
                      R"({"status":"success","error":"","challenge_status":"completed","lives":"1","times":"3",)"
                      R"("winnings":"2.5","winnings_type":"wm","description":"Score 10 three times",)"
                      R"("max_times":"4","max_lives":"3"})");
  Tap("Canvas/Game/BtnEnd");
  RunFor(0.2);
  EXPECT_TRUE(IsActive("gameOver_panel/Challenges"));
  EXPECT_FALSE(IsActive("gameOver_panel/Panel"));
  EXPECT_EQ(Text("Challenges/TotalPrize/txt_price"), "2.5");
  EXPECT_EQ(Text("Challenges/TotalPrize/currency_icon"), "<color=#18C244>$</color>");
  EXPECT_EQ(Text("Challenges/LivesRemaining/txt_lives"), "1/3");
  EXPECT_FALSE(IsActive("Challenges/Progression"));
  EXPECT_FALSE(IsActive("Challenges/Btn_replay"));
  EXPECT_EQ(Text("Challenges/txt_endGameText"), "Challange Completed");
  EXPECT_FALSE(IsActive("Canvas/loading_screen"));
  gm->IS_CHALLENGE = false;
}

// Skipping is remembered on the session component, so later offers in the same game do nothing.
TEST_F(GameOverTest, ASkippedExtraChanceIsNotOfferedAgain) {
  Play();
  go->ShowWatchAdToContinue();
  ASSERT_TRUE(IsActive("Canvas/panel_watchAdForExtraLive"));
  Tap("panel_watchAdForExtraLive/Panel/BtnSkip");
  EXPECT_TRUE(go->adSkipped);
  go->ShowWatchAdToContinue();  // the game's second offer, a second later
  EXPECT_FALSE(IsActive("Canvas/panel_watchAdForExtraLive"));
}

}  // namespace
}  // namespace arena::test

namespace arena::test {
namespace {

// The stand-in game starts the session from its own start, which runs before
// the session component's (its object comes first); a game that calls
// StartTimer again at its first tap must not post "game_start" twice.
TEST_F(GameOverTest, TheSessionStartsOnceWhateverRanFirst) {
  Play();
  // The start methods run with the first frames, so this wait lets both the game's and the
  // session's start happen before the extra call.
  RunFor(0.5);
  ASSERT_TRUE(go->gameStarted);
  go->StartTimer();
  RunFor(0.5);
  EXPECT_EQ(PostsTo("game_start").size(), 1u);
}

// The shadow step is drawn from the seeded numbers: one seed, one step.
TEST_F(GameOverTest, TheShadowStepRepeatsWithTheSeed) {
  // The scene is loaded twice for each seed, and the two steps are compared with each other, not
  // with a fixed value. The range check includes both ends, 1 and 9.
  for (uint32_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    int steps[2];
    for (int& step : steps) {
      // The seed is set before the load because the step is drawn while the scene starts. Seeding
      // after Play would come too late.
      engine::Random::InitState(seed);
      Play();
      step = go->randomNumber;
    }
    EXPECT_EQ(steps[0], steps[1]);
    EXPECT_GE(steps[0], 1);
    EXPECT_LE(steps[0], 9);
  }
}

}  // namespace
}  // namespace arena::test
