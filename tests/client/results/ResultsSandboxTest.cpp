// A placeholder game scene against the sandbox over the real transport: the
// join's salt makes the score hash the server checks, the result panel shows
// the server's ranks, a wrong salt is answered "hacked", and a replay re-joins.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "client/core/GameManager.h"
#include "client/scenes/GameOverPanels.h"
#include "client/scenes/Scenes.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "platform/http/Form.h"
#include "tests/client/SandboxFixture.h"

namespace arena::test {
namespace {

// The space, slash and plus all need escaping in a form body: a plus sent raw would be decoded as
// a space. A join that succeeds with this token therefore also covers the form encoding.
constexpr const char* kToken = "results sandbox/+token";

// Each test gets its own sandbox server and engine, with player 1 already signed in and standing
// in the game scene. The helpers reach objects by path, which may be partial, as in
// Content/Row0/txt_name.
class ResultsSandboxTest : public SandboxClientTest {
 protected:
  void SetUp() override {
    StartSandboxEngine(1, kToken, "results_sandbox");
    // A fatal failure inside StartSandboxEngine only returns from that call, so it is checked here
    // before sandbox_ and engine_ are used.
    if (HasFatalFailure()) return;
    AppConfig cfg;
    cfg.serverBaseUrl = sandbox_.BaseUrl();
    // The builders capture cfg by value because they run again on later scene loads, after SetUp
    // and its local have gone. Both scenes must be registered before one is loaded.
    engine_->RegisterScene("FlappyScene", [cfg](engine::Scene&) { BuildGameScene({"FlappyScene", "Flappy"}, cfg); });
    engine_->RegisterScene("LoginScene", [cfg](engine::Scene&) { BuildLoginScene(cfg); });
    LoadSignedIn("FlappyScene", 1, kToken);
    gm = GameManager::instance;
    gm->SELECTED_GAME_ID = 1;
  }
  // The lobby's join, as the join controller sends it.
  std::string Join(int contest) {
    // This client is separate from the engine's own transport, and Post blocks until the answer is
    // in, so no frames need to run for a join.
    httplib::Client http("127.0.0.1", sandbox_.port());
    platform::Form form;
    form.AddField("player_id", 1);
    form.AddField("contest_id", contest);
    form.AddField("login_token", kToken);
    form.AddField("version_no", gm->VERSION_NO);
    auto r = http.Post("/admin/store/join_contest", form.Encode().body, "application/x-www-form-urlencoded");
    // Without a response the function returns an empty string and leaves gm as it was. A status
    // other than success is recorded as a failure, but the fields below are still written.
    if (!r) return {};
    auto answer = nlohmann::json::parse(r->body);
    EXPECT_EQ(answer.value("status", ""), "success") << r->body;
    // No lobby runs in these tests, so the state it would hand to the game is set by hand. SALT
    // has to be the one the server issued with this join, or the score is refused.
    gm->CURRENT_CONTEST_ID = contest;
    gm->SALT = answer.value("salt", "");
    gm->MULTIPLIER = 1;
    return gm->SALT;
  }
  // Calls the button directly instead of tapping through the input system, then runs one frame so
  // that the click takes effect. The ASSERT macros need a void function, and a failure leaves only
  // this helper, not the calling test.
  void Press(const std::string& path) {
    engine::GameObject* g = engine::GameObject::Find(path);
    ASSERT_NE(g, nullptr) << path;
    ASSERT_TRUE(g->GetComponent<engine::Button>()->Press()) << path;
    engine_->Step(1.0 / 60);
  }
  // A missing object counts as not shown, so a test can poll for a row before it has been created.
  bool Shown(const std::string& path) {
    engine::GameObject* g = engine::GameObject::Find(path);
    return g && g->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    engine::GameObject* g = engine::GameObject::Find(path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }

  GameManager* gm = nullptr;
};

TEST_F(ResultsSandboxTest, ScoreWithTheJoinsSaltIsRankedAndReplayed) {
  Join(103);
  // Each press is worth one point, so four presses must come back from the server as a score of 4.
  for (int i = 0; i < 4; ++i) Press("Canvas/Game/BtnScore");
  Press("Canvas/Game/BtnEnd");
  ASSERT_TRUE(Until([&] { return Shown("Canvas/gameOver_panel/Panel/RankList/ScrollView/Viewport/Content/Row0"); }));
  EXPECT_EQ(TextOf("Content/Row0/txt_name"), "Asha");
  EXPECT_EQ(TextOf("Content/Row0/txt_rank"), "#1");
  EXPECT_EQ(TextOf("Content/Row0/txt_score"), "4");
  // Player 1 is the sole entrant with a score here, so the second row stays hidden.
  EXPECT_FALSE(Shown("Content/Row1"));
  EXPECT_FALSE(Shown("Canvas/loading_screen"));

  // This has to be a copy, since the replay's join overwrites gm->SALT.
  const std::string firstSalt = gm->SALT;
  Press("Canvas/gameOver_panel/Panel/Btn_replay");
  // A changed salt shows that the server accepted a new join, and the closed panel shows that the
  // game has restarted. Either alone could be seen halfway through.
  ASSERT_TRUE(Until([&] { return gm->SALT != firstSalt && !Shown("Canvas/gameOver_panel"); }));

  // The second game scores more; the player leaves for the contest's leaderboard.
  for (int i = 0; i < 6; ++i) Press("Canvas/Game/BtnScore");
  Press("Canvas/Game/BtnEnd");
  ASSERT_TRUE(Until([&] { return Shown("Canvas/gameOver_panel/Panel/BtnLeaderboard") && !Shown("Canvas/loading_screen"); }));
  // The row shows the second game's 6, not 4 + 6 = 10, so scores are not added up across replays.
  EXPECT_EQ(TextOf("Content/Row0/txt_score"), "6");
  Press("Canvas/gameOver_panel/Panel/BtnLeaderboard");
  ASSERT_TRUE(Until([&] { return engine::SceneManager::ActiveSceneName() == "LoginScene"; }));
  // As a saved session opens the lobby.
  engine::GameObject* lobby = nullptr;
  engine_->ForEachRoot([&](engine::GameObject* root) {
    if (root->name() == "Canvas") lobby = root->FindChild("TabHandler");
    return lobby == nullptr;
  });
  ASSERT_NE(lobby, nullptr);
  // Nothing here opens the leaderboard: activating TabHandler must bring it up from what the game
  // scene left behind.
  lobby->SetActive(true);
  // The league name is awaited along with the panel because the panel can be visible before its
  // data has arrived.
  ASSERT_TRUE(Until([&] {
    return Shown("Canvas/TabHandler/leaderboard_panel") &&
           TextOf("leaderboard_panel/LeagueInformation/txt_leagueName") == "Flappy Coin Cup";
  }));
  // Rows are named from row1 here, while the result panel starts at Row0.
  EXPECT_EQ(TextOf("leaderboard_panel/ScrollView/Viewport/Content/row1/name"), "Asha");
  EXPECT_EQ(TextOf("leaderboard_panel/ScrollView/Viewport/Content/row1/high_score"), "6");
}

TEST_F(ResultsSandboxTest, AScoreWhoseAnswerWasLostIsShownWhenSentAgain) {
  Join(103);
  // Must be set before the game ends. The count of 1 loses a single answer, so the resubmission
  // below gets its reply.
  sandbox_.LoseAnswers("store/insert_contest_score", 1);
  for (int i = 0; i < 3; ++i) Press("Canvas/Game/BtnScore");
  Press("Canvas/Game/BtnEnd");
  // The server kept the score; the player only sees that the answer did not come.
  ASSERT_TRUE(Until([&] { return Shown("Canvas/popUp_error2"); }));
  // The server already holds this score when it arrives again, and it must answer with the ranks
  // instead of a refusal, which would open popUp_error.
  Press("Canvas/popUp_error2/Panel/BtnResubmit");
  ASSERT_TRUE(Until([&] { return Shown("Canvas/gameOver_panel/Panel/RankList/ScrollView/Viewport/Content/Row0"); }));
  EXPECT_EQ(TextOf("Content/Row0/txt_name"), "Asha");
  EXPECT_EQ(TextOf("Content/Row0/txt_score"), "3");
  EXPECT_FALSE(Shown("Canvas/popUp_error"));
  EXPECT_TRUE(Shown("Canvas/gameOver_panel/Panel/Btn_replay"));
}

TEST_F(ResultsSandboxTest, AScoreHashedWithAnotherSaltIsRefused) {
  Join(103);
  // Changed after the join, so the server still checks against the salt it issued and the two
  // hashes differ.
  gm->SALT = "not-the-salt";
  Press("Canvas/Game/BtnScore");
  Press("Canvas/Game/BtnEnd");
  ASSERT_TRUE(Until([&] { return Shown("Canvas/popUp_error"); }));
  EXPECT_EQ(TextOf("Canvas/popUp_error/Panel/text"), "Your score could not be verified.");
  EXPECT_EQ(TextOf("Canvas/popUp_error/Panel/txt_head"), "Oops!");
  EXPECT_FALSE(Shown("Canvas/gameOver_panel/Panel/Btn_replay"));
}

TEST_F(ResultsSandboxTest, ALostReplayJoinIsCheckedWithTheServerAndTakesOneLife) {
  Join(103);
  Press("Canvas/Game/BtnScore");
  Press("Canvas/Game/BtnEnd");
  ASSERT_TRUE(Until([&] { return Shown("Canvas/gameOver_panel/Panel/Btn_replay") && !Shown("Canvas/loading_screen"); }));
  // Read from the sandbox's own records, keyed by player id, once the first game is settled. The
  // popup below reports 1 life left after the replay took one, so this is 2.
  const int livesBefore = sandbox_.FindContest(103)->entries.at(1).lives;
  sandbox_.LoseAnswers("store/join_contest", 1);
  Press("Canvas/gameOver_panel/Panel/Btn_replay");
  // The server took the life; the player is told so once it was asked, not sent again.
  ASSERT_TRUE(Until([&] { return TextOf("Canvas/popUp_error/Panel/txt_head") == "Connection lost"; }));
  EXPECT_EQ(TextOf("Canvas/popUp_error/Panel/text"),
            "The connection dropped before the replay could start. You have 1 life left in this contest and your "
            "balance is <color=#18C244>$</color> 250.5. Tap PLAY AGAIN to play: a replay the server already took "
            "starts without taking another life.");
  EXPECT_EQ(sandbox_.FindContest(103)->entries.at(1).lives, livesBefore - 1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "FlappyScene");
  // The client never received this salt, because it was in the lost answer. Finding it in gm after
  // the next tap proves that the earlier join was resumed and no new one was made.
  const std::string salt = sandbox_.FindContest(103)->entries.at(1).salt;
  engine::GameObject::Find("Canvas/popUp_error")->SetActive(false);
  Press("Canvas/gameOver_panel/Panel/Btn_replay");
  ASSERT_TRUE(Until([&] { return gm->SALT == salt && !Shown("Canvas/gameOver_panel"); }));
  EXPECT_EQ(sandbox_.FindContest(103)->entries.at(1).lives, livesBefore - 1);  // one life for one replay
}

TEST_F(ResultsSandboxTest, AReplayWaitsWhileTheServerCannotBeAskedAfterALostAnswer) {
  Join(103);
  // The game ends with no points, and a score of 0 must still be accepted and offer a replay.
  Press("Canvas/Game/BtnEnd");
  ASSERT_TRUE(Until([&] { return Shown("Canvas/gameOver_panel/Panel/Btn_replay") && !Shown("Canvas/loading_screen"); }));
  const int livesBefore = sandbox_.FindContest(103)->entries.at(1).lives;
  // Two losses are needed: the join's answer, and then the balance request the client uses to find
  // out what happened. Each is lost once, so the second tap's check gets through.
  sandbox_.LoseAnswers("store/join_contest", 1, 504);
  sandbox_.LoseAnswers("store/send_player_money", 1, 503);
  Press("Canvas/gameOver_panel/Panel/Btn_replay");
  ASSERT_TRUE(Until([&] { return TextOf("Canvas/popUp_error/Panel/txt_head") == "Oops!"; }));
  EXPECT_EQ(TextOf("Canvas/popUp_error/Panel/text"),
            "The connection dropped and we could not check your contest yet. Tap PLAY AGAIN to check again: nothing "
            "is sent until we know.");
  // The next tap asks the server again instead of joining a second time.
  engine::GameObject::Find("Canvas/popUp_error")->SetActive(false);
  Press("Canvas/gameOver_panel/Panel/Btn_replay");
  // The heading tells the two outcomes apart: Oops! while the server's state is unknown,
  // Connection lost once it is known. Two taps have still cost one life.
  ASSERT_TRUE(Until([&] { return TextOf("Canvas/popUp_error/Panel/txt_head") == "Connection lost"; }));
  EXPECT_EQ(sandbox_.FindContest(103)->entries.at(1).lives, livesBefore - 1);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "FlappyScene");
}

}  // namespace
}  // namespace arena::test
