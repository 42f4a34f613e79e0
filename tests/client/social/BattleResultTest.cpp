/*
 * Drives the result panel of a bot battle, and the rematch and bot search that start the next one,
 * in the login scene against scripted server answers. A test scripts its answers, creates the
 * replayer with both scores, then shows the panel, which reads the replayer at once and asks for
 * the leaderboard when the bot is out. The shared state lives in the GameManager singleton, which
 * the fixture fills before each test and which the panel and NetworkManagerBot read and write.
 * Time moves just through Frames and RunFor, so the delays are pinned by checks on either side of
 * them.
 */
#include "client/core/GameManager.h"
#include "client/social/BattleResultBot.h"
#include "client/social/NetworkManagerBot.h"
#include "client/social/ScoreUpdaterBot.h"
#include "engine/ui/UI.h"
#include "tests/client/ClientFixtures.h"

namespace arena::test {
namespace {

constexpr const char* kPanel = "Canvas/TabHandler/panel_battleLeaderboardBot";

class BattleResultTest : public LoginSceneTest {
 protected:
  GameManager* gm() { return GameManager::instance; }
  // The fields are written after the scene is loaded, so these values win over whatever loading
  // leaves there. The names and contest id 55 come back in the checks on the panel's texts and on
  // the posted fields.
  void SetUp() override {
    LoginSceneTest::SetUp();
    Load("LoginScene");
    gm()->PLAYER_ID = 7;
    gm()->CURRENT_CONTEST_ID = 55;
    gm()->LOGIN_TOKEN = "tok";
    gm()->VERSION_NO = 12;
    gm()->PLAYER_NAME = "Asha";
    gm()->opponent_players_name = "Ravi";
    gm()->IS_MULTIPLAYER_BOT = true;
  }
  // The replayer as the battle scene leaves it behind.
  ScoreUpdaterBot* Replayer(int p1, int p2, bool botOut) {
    engine::GameObject* g = engine::GameObject::New("ScoreUpdaterBot");
    auto* r = g->AddComponent<ScoreUpdaterBot>();
    // One frame passes before the scores are set, so start-up code run in that frame cannot write
    // over them.
    Frames(1);
    r->p1_score = p1;
    r->p2_score = p2;
    // The player's innings is over in each use; botOut alone decides whether the panel waits or
    // asks the server at once.
    r->is_p1Out = true;
    r->is_p2Out = botOut;
    return r;
  }
  void ShowPanel() {
    Find("Canvas/RegisterPanel")->SetActive(false);  // as a sign-in leaves it
    Find("Canvas/TabHandler")->SetActive(true);
    Find(kPanel)->SetActive(true);
    // Gives the newly active panel a frame to fill its texts before a test reads them.
    Frames(1);
  }
  // Numbers go out as JSON strings, as the panel is expected to parse them. Row(7, 30, 10, 0)
  // gives player_id "7", highscore "30", winnings "10" and coin_winnings "0".
  static std::string Row(int id, int score, int cash, int coins) {
    return R"({"player_id":")" + std::to_string(id) + R"(","highscore":")" + std::to_string(score) +
           R"(","winnings":")" + std::to_string(cash) + R"(","coin_winnings":")" + std::to_string(coins) + "\"}";
  }
  // A final of "0" keeps the panel polling and "1" ends it. The rows are pasted in as they are, so
  // the caller puts the commas between them.
  static std::string Answer(const std::string& rows, const char* final) {
    return R"({"status":"success","is_result":")" + std::string(final) + R"(","row":[)" + rows + "]}";
  }
  std::string P(const std::string& part) { return std::string(kPanel) + "/" + part; }
};

TEST_F(BattleResultTest, WaitsForTheBotThenPollsUntilTheResultIsFinal) {
  const std::string rows = Row(7, 30, 10, 0) + "," + Row(99, 24, 0, 0);
  // The two queued answers are used up first, one per request; after them the standing answer with
  // is_result "1" serves the rest.
  server().Enqueue("get_live_leaderboard", platform::ScriptedAnswer::Json(Answer(rows, "0")));
  server().Enqueue("get_live_leaderboard", platform::ScriptedAnswer::Json(Answer(rows, "0")));
  server().AnswerJson("get_live_leaderboard", Answer(rows, "1"));
  ScoreUpdaterBot* bot = Replayer(30, 12, false);
  ShowPanel();
  EXPECT_EQ(Text(P("Panel/Result/Text")), "Waiting For Result");
  EXPECT_FALSE(IsActive(P("BtnReMatch")));
  EXPECT_EQ(Text(P("Panel/ScoreBox1/txt_p1Score")), "30");
  EXPECT_EQ(Text(P("Panel/ScoreBox2/txt_p2Score")), "12");
  EXPECT_EQ(Text(P("Panel/txt_nameP1")), "Asha");
  EXPECT_EQ(Text(P("Panel/txt_nameP2")), "Ravi");
  // A whole second without a request shows that the panel waits for the bot's innings and does not
  // merely start late.
  RunFor(1);
  EXPECT_TRUE(PostsTo("get_live_leaderboard").empty());
  Find(kPanel)->GetComponent<BattleResultBot>()->DisplayHitScore(4);
  EXPECT_EQ(Text(P("Panel/txt_p2hitScore")), "Scored 4");
  // Both fields change between frames, so the panel meets the final 24 together with the out flag.
  // The half second then has to hold the removal of the replayer and the three polls.
  bot->p2_score = 24;
  bot->is_p2Out = true;
  RunFor(0.5);
  EXPECT_TRUE(IsActive(P("BtnReMatch")));
  EXPECT_EQ(engine::GameObject::Find("ScoreUpdaterBot"), nullptr);
  EXPECT_EQ(Text(P("Panel/ScoreBox2/txt_p2Score")), "24");
  // Two pending answers and one final make three. A higher count would mean that polling went on
  // after the final result.
  ASSERT_EQ(PostsTo("get_live_leaderboard").size(), 3u);
  // The vectors are compared element by element, so the order of the posted fields counts as well
  // as their names.
  EXPECT_EQ(LastPost("get_live_leaderboard")->FieldNames(),
            (std::vector<std::string>{"player_id", "contest_id", "login_token", "version_no"}));
  EXPECT_EQ(LastPost("get_live_leaderboard")->Field("contest_id"), "55");
  EXPECT_EQ(Text(P("Panel/Result/Text")), "YOU WIN");
  EXPECT_TRUE(IsActive(P("Panel/p1_winner")));
  EXPECT_EQ(Text(P("Panel/winnings_p1/text")), "YOU WON $10");
  EXPECT_FALSE(IsActive(P("Panel/winnings_p2")));
}

// Dollar prizes come from winnings and star prizes from coin_winnings. The opponent's prize box
// shows in the draws alone: in the losing case the bot's row holds 50, yet the box stays hidden.
TEST_F(BattleResultTest, OutcomesAsTheServerJudgesThem) {
  struct Case {
    std::string rows;
    const char* banner;
    const char* p1Prize;  // nullptr: hidden
    const char* p2Prize;
  } cases[] = {
      {Row(7, 30, 0, 20) + "," + Row(99, 10, 0, 0), "YOU WIN", "YOU WON *20", nullptr},
      {Row(7, 10, 0, 0) + "," + Row(99, 30, 50, 0), "YOU LOSE", nullptr, nullptr},
      {Row(7, 15, 0, 5) + "," + Row(99, 15, 0, 5), "MATCH DRAW", "YOU WON *5", "YOU WON *5"},
      {Row(7, 15, 8, 0) + "," + Row(99, 15, 8, 0), "MATCH DRAW", "YOU WON $8", "YOU WON $8"},
      {Row(7, 9, 3, 0), "YOU WIN", "YOU WON $3", nullptr},  // only the player's row: the bot's stay 0
  };
  for (const Case& c : cases) {
    // Each case gets a fresh scene and GameManager values. The loop tears down the set-up made
    // before it and leaves its last one standing, so the framework's own calls stay paired.
    TearDown();
    SetUp();
    server().AnswerJson("get_live_leaderboard", Answer(c.rows, "1"));
    // The local scores are level, which by themselves would be a draw, so a win or a loss on the
    // banner must come from the server's rows.
    Replayer(1, 1, true);  // the bot was out before the player came back: no waiting
    ShowPanel();
    RunFor(0.2);
    EXPECT_NE(Text(P("Panel/Result/Text")), "Waiting For Result");
    EXPECT_EQ(Text(P("Panel/Result/Text")), c.banner);
    EXPECT_EQ(IsActive(P("Panel/winnings_p1")), c.p1Prize != nullptr) << c.banner;
    if (c.p1Prize) {
      EXPECT_EQ(Text(P("Panel/winnings_p1/text")), c.p1Prize);
    }
    EXPECT_EQ(IsActive(P("Panel/winnings_p2")), c.p2Prize != nullptr) << c.banner;
    if (c.p2Prize) {
      EXPECT_EQ(Text(P("Panel/winnings_p2/text")), c.p2Prize);
    }
    // The opponent's winner mark belongs to a loss; a draw leaves it off too.
    EXPECT_EQ(IsActive(P("Panel/p2_winner")), std::string(c.banner) == "YOU LOSE");
  }
}

// One request in a whole second means that a failed answer is not retried. The replayer's score
// stays on the panel, the banner is left empty, and a rematch can still be asked for.
TEST_F(BattleResultTest, AFailedRequestEndsThePollingQuietly) {
  server().AnswerJson("get_live_leaderboard", R"({"status":"failed","error":"x"})");
  Replayer(12, 3, true);
  ShowPanel();
  RunFor(1);
  EXPECT_EQ(PostsTo("get_live_leaderboard").size(), 1u);
  EXPECT_TRUE(IsActive(P("BtnReMatch")));
  EXPECT_EQ(Text(P("Panel/ScoreBox1/txt_p1Score")), "12");
  EXPECT_EQ(Text(P("Panel/Result/Text")), "");
}

TEST_F(BattleResultTest, BattleInterstitialEveryAdLimitResults) {
  gm()->AD_LIMIT = 3;
  gm()->BATTLE_AD_COUNTER = 1;
  const std::string a = Answer(Row(7, 2, 0, 0) + "," + Row(99, 1, 0, 0), "1");
  server().AnswerJson("get_live_leaderboard", a);
  // Fetched while the panel is still inactive, so DisplayScore can be called directly later
  // without another battle.
  auto* panel = Find(kPanel)->GetComponent<BattleResultBot>();
  Replayer(2, 1, true);
  ShowPanel();
  RunFor(0.2);
  // With a limit of 3 the counter runs 1, 2, 3 and back to 1, not 0. The first step comes from the
  // panel showing the final answer by itself, the next two from the direct calls.
  EXPECT_EQ(gm()->BATTLE_AD_COUNTER, 2);
  panel->DisplayScore();
  EXPECT_EQ(gm()->BATTLE_AD_COUNTER, 3);
  panel->DisplayScore();
  EXPECT_EQ(gm()->BATTLE_AD_COUNTER, 1);
  EXPECT_EQ(panel->placementId, "videoAdLive");
}

// While the bot still bats, every box reads: light text on a dark box, dark
// text on the light banner.
TEST_F(BattleResultTest, ThePendingResultIsReadable) {
  // No leaderboard answer is scripted, because the panel sends no request while the bot is in.
  Replayer(30, 12, false);
  ShowPanel();
  // The colour on screen is the sprite's pixel multiplied by the image's tint, so both have to be
  // read. A missing sprite is reported but does not stop the test, hence the white fallback in
  // place of a null sprite.
  auto fill = [this](const std::string& path) {
    auto* img = Find(P(path))->GetComponent<engine::Image>();
    EXPECT_NE(img->sprite, nullptr) << path;
    engine::Color c = img->sprite ? img->sprite->texture->GetPixel(1, 1) : engine::Color::white();
    return engine::Color(c.r * img->color.r, c.g * img->color.g, c.b * img->color.b, 1);
  };
  // Weighted brightness from 0 to 1, with green counting most. White text on a box of brightness
  // 0.5 differs by 0.5 and passes the 0.4 limit.
  auto light = [](engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
  for (const char* box : {"Panel/ScoreBox1", "Panel/ScoreBox2"}) {
    SCOPED_TRACE(box);
    // Index 14 is the digit that ends "Panel/ScoreBox1" or "Panel/ScoreBox2", which picks the
    // matching score text.
    const engine::Color text = Find(P(std::string(box) + (box[14] == '1' ? "/txt_p1Score" : "/txt_p2Score")))
                                   ->GetComponent<engine::Text>()
                                   ->color;
    EXPECT_GT(std::abs(light(fill(box)) - light(text)), 0.4f);
  }
  const engine::Color bannerText = Find(P("Panel/Result/Text"))->GetComponent<engine::Text>()->color;
  EXPECT_GT(std::abs(light(fill("Panel/Result")) - light(bannerText)), 0.4f);
}

// The opponent's "Accept" asks for the rematch once the result is in; while
// it is pending, or once a rematch is asked for, it joins nothing.
TEST_F(BattleResultTest, AcceptAsksForTheRematchOnce) {
  gm()->bot_id = 31;
  gm()->SELECTED_GAME_ID = 5;
  gm()->CURRENT_CONTEST_TYPE_ID = 4;
  server().AnswerJson("get_live_leaderboard", Answer(Row(7, 5, 0, 0) + "," + Row(99, 9, 0, 0), "1"));
  server().AnswerJson("join_bot", R"({"status":"failed","error":"later"})");
  ScoreUpdaterBot* bot = Replayer(5, 9, false);
  ShowPanel();
  ASSERT_TRUE(Tap(P("BtnAcceptMatch")));
  // Longer than the roughly one second between asking for a rematch and the join request, so a
  // wrongly accepted tap would show up as a post.
  RunFor(1.2);
  EXPECT_TRUE(PostsTo("join_bot").empty());
  bot->is_p2Out = true;
  RunFor(0.5);
  ASSERT_TRUE(Tap(P("BtnAcceptMatch")));
  EXPECT_EQ(Text(P("Panel/MatchedSuccessful/Text")), "Waiting for opponent");
  // The result of this tap is left unchecked: whether the button refuses it or the panel ignores
  // it, one join request must be the total.
  Tap(P("BtnAcceptMatch"));
  RunFor(1.2);
  EXPECT_EQ(PostsTo("join_bot").size(), 1u);
}

// Follows the stages of a rematch: waiting at once after the tap, the join request about a second
// later, and the battle scene more than four seconds after that.
TEST_F(BattleResultTest, RematchJoinsWithTheSameBot) {
  gm()->bot_id = 31;
  gm()->SELECTED_GAME_ID = 5;
  gm()->CURRENT_CONTEST_TYPE_ID = 4;
  // The bot has no bot_fb_pic_url, so its picture address is this base with bot_profile_pic
  // appended.
  gm()->upload_imageUrl = "https://pics.test/";
  server().AnswerJson("join_bot",
                      R"({"status":"success","bot_scores_string":"4,0,6,-1","bot_name":"Kiran","bot_fb_pic_url":null,)"
                      R"("bot_profile_pic":"kiran.png","bot_id":"31","game_index":"2","timer":"12","game_world":"1",)"
                      R"("contest_name":"Bot Battle","salt":"s4lt","multi":"3","contest_id":"77"})");
  Replayer(5, 9, true);
  ShowPanel();
  RunFor(0.2);
  ASSERT_TRUE(Tap(P("BtnReMatch")));
  EXPECT_EQ(Text(P("Panel/MatchedSuccessful/Text")), "Waiting for opponent");
  EXPECT_TRUE(IsActive(P("Panel/MatchedSuccessful/Loader")));
  EXPECT_EQ(Text(P("Panel/rematch_bubble_p1/text")), "Chalo, rematch?");
  EXPECT_FALSE(Find(P("BtnReMatch"))->GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE(PostsTo("join_bot").empty());
  RunFor(1.1);
  EXPECT_EQ(Text(P("Panel/MatchedSuccessful/Text")), "Starting Game...");
  EXPECT_TRUE(IsActive(P("Panel/MatchedSuccessful/tic")));
  EXPECT_EQ(Text(P("Panel/rematch_bubble_p2/text")), "Yes, let's play!");
  ASSERT_EQ(PostsTo("join_bot").size(), 1u);
  EXPECT_EQ(LastPost("join_bot")->FieldNames(),
            (std::vector<std::string>{"player_id", "type_id", "game_id", "bot_id", "login_token", "version_no"}));
  EXPECT_EQ(LastPost("join_bot")->Field("bot_id"), "31");
  EXPECT_EQ(LastPost("join_bot")->Field("type_id"), "4");
  // The comma-separated bot_scores_string becomes integers in the same order, with the negative
  // entry kept.
  EXPECT_EQ(gm()->BOT_SCORE_LIST, (std::vector<int>{4, 0, 6, -1}));
  EXPECT_EQ(gm()->opponent_players_name, "Kiran");
  EXPECT_EQ(gm()->opponent_players_url, "https://pics.test/kiran.png");
  EXPECT_EQ(gm()->MULTIPLIER, 3);
  EXPECT_EQ(gm()->CURRENT_CONTEST_ID, 77);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("InGameTimer"), 12);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("selected_cosmeticsIndex"), 2);
  EXPECT_TRUE(gm()->IS_MULTIPLAYER_BOT);
  // Together with the 1.1 seconds above this makes 5.2 seconds since the tap, still in the login
  // scene; 0.3 more must bring the battle scene.
  RunFor(4.1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
  RunFor(0.3);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "CricketMultiplayerBot");
}

// Two cases fail at the request itself. In the third the join succeeds, but game id 9 leads to no
// scene, so the login scene must stay as well.
TEST_F(BattleResultTest, RematchFailuresLoadNothing) {
  struct Case {
    const char* what;
    platform::ScriptedAnswer answer;
    int gameId;
  } cases[] = {
      {"network", platform::ScriptedAnswer::Network(), 5},
      {"status", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"Contest full"})"), 5},
      {"unknown game", platform::ScriptedAnswer::Json(
                           R"({"status":"success","bot_scores_string":"1","bot_name":"K","bot_fb_pic_url":null,)"
                           R"("bot_profile_pic":null,"bot_id":"3","game_index":"0","timer":"0","game_world":"0",)"
                           R"("contest_name":"B","salt":"s","multi":"1","contest_id":"2"})"),
       9},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    gm()->SELECTED_GAME_ID = c.gameId;
    gm()->opponent_players_url = "https://pics.test/old.png";
    server().Answer("join_bot", c.answer);
    Replayer(5, 9, true);
    ShowPanel();
    // Switched on by hand, so finding it off afterwards proves that the failure path hides it.
    Find("Canvas/panel_gameLoader")->SetActive(true);
    Find("Canvas/NetworkManagerBot")->GetComponent<NetworkManagerBot>()->RematchBot();
    // Outlasts the delay before a battle scene loads, so a load started by mistake would be seen.
    RunFor(6);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene") << c.what;
    if (c.gameId == 5) {
      EXPECT_FALSE(IsActive("Canvas/panel_gameLoader")) << c.what;
      EXPECT_EQ(Text(P("Panel/MatchedSuccessful/Text")), "Starting Game...");
    } else {
      EXPECT_EQ(gm()->opponent_players_url, "https://pics.test/old.png");  // both pictures null
    }
  }
}

TEST_F(BattleResultTest, SearchMatchesAfterTwoOrThreeSecondsAndCloseEndsTheBattle) {
  auto* nm = Find("Canvas/NetworkManagerBot")->GetComponent<NetworkManagerBot>();
  nm->FindBot();
  // The search shows on the bot lobby: faces go by in the opponent's slot.
  auto* face = Find("panel_botBattle/Panel/img_p2/ring/img")->GetComponent<engine::RawImage>();
  // Textures are told apart by address; the set counts how many different faces went by.
  std::set<const engine::Texture2D*> seen;
  // Samples 1.9 seconds in steps of a tenth, staying below the two-second minimum. The 1.2 seconds
  // after the loop bring the total to 3.1, past the three-second maximum.
  for (int i = 0; i < 19; ++i) {
    RunFor(0.1);
    seen.insert(face->texture.get());
  }
  EXPECT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.count(nullptr), 0u);
  EXPECT_TRUE(nm->IsInvoking("ScrollDummyImages"));
  RunFor(1.2);
  EXPECT_FALSE(nm->IsInvoking("ScrollDummyImages"));
  EXPECT_EQ(Text(P("Panel/MatchedSuccessful/Text")), "Starting Game...");
  EXPECT_EQ(Text("panel_botBattle/Panel/MatchedSuccessful/Text"), "Starting Game...");
  EXPECT_EQ(Text("panel_botBattle/Panel/txt_nameP2"), "Ravi");
  EXPECT_EQ(Text("panel_botBattle/Panel/txt_nameP1"), gm()->PLAYER_NAME);
  // The bot is still in when the panel is closed, so the replayer has to go through the close
  // itself and not through the end of the innings. The contest type is set to 4 first so that its
  // reset to 0 can be seen.
  Replayer(1, 2, false);
  gm()->CURRENT_CONTEST_TYPE_ID = 4;
  ShowPanel();
  ASSERT_TRUE(Tap(P("BtnClose")));
  RunFor(0.1);
  EXPECT_EQ(engine::GameObject::Find("ScoreUpdaterBot"), nullptr);
  EXPECT_EQ(gm()->CURRENT_CONTEST_TYPE_ID, 0);
  EXPECT_FALSE(IsActive(kPanel));
}

}  // namespace
}  // namespace arena::test
