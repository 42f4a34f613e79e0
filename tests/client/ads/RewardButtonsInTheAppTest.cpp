// Every reward button the app's own scenes build, watched to the end of its
// video: the lobby's lives panel, the confirm page's entry by ad, the
// game-over lives panel and the networks' own offers on the result panel, and
// the cricket extra chance. Only the button's network has a video ready.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/games/cricket/BallMachine.h"
#include "client/games/cricket/Game.h"
#include "client/lobby/Contest.h"
#include "client/lobby/ContestRecords.h"
#include "platform/vendors/Ads.h"
#include "client/scenes/Scenes.h"
#include "tests/client/core/CoreSceneTest.h"

namespace arena::testing {
namespace {

// Names the screen a button sits on and so picks the steps that bring it up, while Case::kind
// picks what is checked after the video. GameLives and ResultPanel share one branch because both
// start from an ended round and differ in the lives the server reports.
enum class Where { LobbyLives, Confirm, GameLives, ResultPanel, ExtraChance };

struct Case {
  // Selects the checks after the video: 1 expects a lives request for contest 12, 2 a lives
  // request for contest 101, 3 a join of contest 12, and 4 the innings going on with no lives
  // request.
  int kind;
  const char* network;  // the stand-in whose video is ready
  Where where;
  const char* button;
};

// On the confirm page Audience Network and Mintegral share BtnConfirmAd, so there only the ready
// network decides whose video plays. AdMob has a row on the result panel alone. A new row needs a
// kind and a place that fit together, as the setup and the checks are chosen separately.
const Case kCases[] = {
    {1, "VideoNetwork", Where::LobbyLives, "Canvas/panel_livesNotAvailable/Panel/BtnVideoRewardVideo"},
    {1, "AudienceNetwork", Where::LobbyLives, "Canvas/panel_livesNotAvailable/Panel/BtnFBRewardVideo"},
    {1, "Mintegral", Where::LobbyLives, "Canvas/panel_livesNotAvailable/Panel/BtnMintegralRewardVideo"},
    {2, "VideoNetwork", Where::GameLives, "gameOver_panel/LivesNotAvailable/Panel/BtnVideoRewardVideo"},
    {2, "AudienceNetwork", Where::GameLives, "gameOver_panel/LivesNotAvailable/Panel/BtnFBRewardVideo"},
    {2, "Mintegral", Where::GameLives, "gameOver_panel/LivesNotAvailable/Panel/BtnMintegralRewardVideo"},
    {2, "AudienceNetwork", Where::ResultPanel, "Canvas/gameOver_panel/BtnFBRewardAd"},
    {2, "AdMob", Where::ResultPanel, "Canvas/gameOver_panel/BtnAdMobRewardAd"},
    {2, "Mintegral", Where::ResultPanel, "Canvas/gameOver_panel/BtnMintegralRewardVideo"},
    {3, "VideoNetwork", Where::Confirm, "confirmEnter_panel/BottomPanel/BtnConfirmVideoAd"},
    {3, "AudienceNetwork", Where::Confirm, "confirmEnter_panel/BottomPanel/BtnConfirmAd"},
    {3, "Mintegral", Where::Confirm, "confirmEnter_panel/BottomPanel/BtnConfirmAd"},
    {4, "VideoNetwork", Where::ExtraChance, "Canvas/panel_watchAdForExtraLive/Panel/BtnVideoRewardVideo"},
    {4, "AudienceNetwork", Where::ExtraChance, "Canvas/panel_watchAdForExtraLive/Panel/BtnFBRewardVideo"},
    {4, "Mintegral", Where::ExtraChance, "Canvas/panel_watchAdForExtraLive/Panel/BtnMintegralRewardVideo"},
};

// Contest 12: one prize row, entry by watching an ad.
constexpr const char* kAdChart =
    R"({"status":"success","rankpage_ad":"0","row":[{"lower_bond":"1","upper_bond":"1","money":"50",)"
    R"("winnings_type":"cash"}],"max_bonus":"0","entry_fee":"0","fee_type":"","total_winnings":"50",)"
    R"("coin_winnings":"0","max_players":"10","entry_ad":"1"})";
// The join answer for the confirm page. Its contest_id matches the 12 that the kind 3 check
// expects in the posted form.
constexpr const char* kJoined =
    R"({"status":"success","game_index":"1","timer":"45","game_world":"1","ad_count":"4","unity_priority":"1",)"
    R"("fb_priority":"2","admob_priority":"3","ad_timer":"90","is_continue":"1","contest_name":"Ad League",)"
    R"("salt":"x","multi":"1","lives":"2","contest_id":"12"})";
// Only the lives count varies. With 0 the replay button leads to the lives panel, and with 2 the
// result panel keeps its own offers on screen.
std::string ScoreAnswer(int lives) {
  return R"({"status":"success","lives":")" + std::to_string(lives) +
         R"(","current_time":"2024-05-01 10:00:00","start_time":"2024-05-01 08:55:00","duration":"3",)"
         R"("is_instant":"0","is_add":"0","max_lives":"3","leaderboard":[]})";
}

class RewardButtonsInTheAppTest : public CoreSceneTest {
 protected:
  // The game-over panels every game scene builds, in the stand-in game scene,
  // whose "BtnEnd" ends a round at once.
  void RegisterScenes(engine::Engine& e) override {
    CoreSceneTest::RegisterScenes(e);
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    e.RegisterScene("StandInGame", [cfg](engine::Scene&) { BuildGameScene({"StandInGame", "Stand-in"}, cfg); });
  }
  // Only `network` fills its ads; the others never have one ready.
  void OnlyReady(const std::string& network) {
    // Scripting every network, including the silent ones, is what makes a wrong button fail: a
    // press that reached another network would find no video. The helper returns void because the
    // ASSERT macros need that.
    for (const char* n : {"VideoNetwork", "AudienceNetwork", "Mintegral", "AdMob"})
      ASSERT_TRUE(vendors().ads->ByName(n)->ScriptText(
          "", n == network ? "ready after 0.5 s; completed after 3 s" : "never ready"));
  }
  // The current contest is 101 and the lobby's is 12. The difference lets the checks tell whether
  // a request used the contest picked in the lobby or the one just played.
  void Session() {
    gm()->PLAYER_ID = 7;
    gm()->LOGIN_TOKEN = "tok";
    gm()->CURRENT_CONTEST_ID = 101;
    gm()->IS_TUTORIAL = 0;
  }
  // Signs in, offers one contest and leaves time for the videos to load. EnterLobby comes first
  // because it loads the scene whose panels the later lines look up.
  void Lobby() {
    EnterLobby();
    Session();
    gm()->SELECTED_GAME_ID = 5;
    gm()->SELECTED_GAME_NAME = "Cricket";
    // The lists run in parallel, so index 0 of each one describes contest 12. A further contest
    // needs an entry in every list. The end time is taken from current_time, here 12:00 on the
    // same day, which keeps the contest open whatever the real date is.
    auto d = std::make_shared<AvailableContestData>();
    d->current_time = platform::DateTime::Parse("2026-12-27 10:00:00").value();
    d->contest_id = {12};
    d->type_id = {3};
    d->joined_players = {4};
    d->max_players = {10};
    d->end_time = {d->current_time.AddHours(2)};
    gm()->available_contestData = d;
    Find("availableContest_panel")->SetActive(true);  // where a player picks the contest
    RunFor(1);  // the videos load
  }
  Contest* contest() { return Find("Canvas/Contest")->GetComponent<Contest>(); }
};

TEST_F(RewardButtonsInTheAppTest, EveryRewardButtonOfTheScenesGrantsAWatchedVideo) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.button) + " with " + c.network);
    // Each row gets a fresh fixture, so the counts of posts and closed videos below start from
    // nothing. Tearing down first keeps the calls paired, since the test framework has already run
    // SetUp once and will run TearDown after the last row.
    TearDown();
    SetUp();
    OnlyReady(c.network);
    server().AnswerJson("game_start", R"({"status":"success"})");
    server().AnswerJson("get_more_lives_ad", R"({"status":"success","lives":"2"})");
    switch (c.where) {
      case Where::LobbyLives:
        Lobby();
        // The refusal for lack of lives is what opens the lives panel, so it has to be scripted
        // before PlayTheContest sends its request.
        server().AnswerJson("join_contest", R"({"status":"no_lives","fee_type":"c","lives_fee":"20","max_lives":"1"})");
        contest()->PlayTheContest("12");
        Frames(2);
        break;
      case Where::Confirm:
        Lobby();
        server().AnswerJson("send_money_chart", kAdChart);
        contest()->JoinTheContest("12");
        Frames(3);
        // Scripted once the confirm page is up, since the join is expected only after the video.
        // The kind 3 check then finds exactly one join request.
        server().AnswerJson("join_contest", kJoined);
        break;
      case Where::GameLives:
      case Where::ResultPanel:
        Load("StandInGame");
        Session();
        RunFor(1);
        // The answer must be in place before BtnEnd is tapped, because ending the round posts the
        // score.
        server().AnswerJson("insert_contest_score", ScoreAnswer(c.where == Where::GameLives ? 0 : 2));
        ASSERT_TRUE(Tap("Canvas/Game/BtnEnd"));
        RunFor(0.5);
        if (c.where == Where::GameLives) {
          ASSERT_TRUE(Tap("gameOver_panel/Panel/Btn_replay"));
        }
        break;
      case Where::ExtraChance:
        Load("Cricket");
        Session();
        gm()->IS_EXTRA_CHANCE = true;
        RunFor(1);
        // Sets No_ball first and then balls to the same 2. It comes after the wait, directly
        // before AddScore, so no frame runs between the forced count and the score of 0.
        Game::instance->gamedata.balls = Game::instance->balMach->No_ball = 2;
        Game::AddScore(0);  // out, with the chance still to take
        RunFor(0.3);
        ASSERT_TRUE(IsActive("Canvas/panel_watchAdForExtraLive"));
        break;
    }
    // Checking existence, then visibility, then the tap tells a wrong path apart from a button
    // that is built but hidden.
    ASSERT_TRUE(Find(c.button)) << Dump();
    ASSERT_TRUE(IsActive(c.button)) << "the screen offers another network's button";
    ASSERT_TRUE(Tap(c.button));
    // The video completes after 3 s, which leaves half a second for the request that follows it
    // and for the screen to change.
    RunFor(3.5);  // the whole video, then the answer
    EXPECT_EQ(vendors().ads->ByName(c.network)->CountEvents(platform::AdEvent::Kind::Closed), 1);
    switch (c.kind) {
      case 1:
        // An ASSERT, because the next line dereferences the last post and needs one to exist. The
        // 2 in the panel's text comes from the scripted answer's lives field.
        ASSERT_EQ(PostsTo("get_more_lives_ad").size(), 1u);
        EXPECT_EQ(LastPost("get_more_lives_ad")->Field("contest_id"), "12");
        EXPECT_EQ(Text("Canvas/panel_livesNotAvailable/Panel/txt_description"), "2 Lives added successfully");
        EXPECT_TRUE(IsActive("Canvas/panel_livesNotAvailable/Panel/BtnPlay"));
        break;
      case 2:
        ASSERT_EQ(PostsTo("get_more_lives_ad").size(), 1u);
        EXPECT_EQ(LastPost("get_more_lives_ad")->Field("contest_id"), "101");
        EXPECT_EQ(Text("gameOver_panel/LivesNotAvailable/Panel/txt_description"), "2 Lives added successfully");
        EXPECT_TRUE(IsActive("gameOver_panel/Panel/LivesRemaining/Lives/heart2"));
        break;
      case 3:
        ASSERT_EQ(PostsTo("join_contest").size(), 1u);
        EXPECT_EQ(LastPost("join_contest")->Field("contest_id"), "12");
        EXPECT_TRUE(IsActive("Canvas/panel_gameLoader"));
        break;
      case 4:
        EXPECT_FALSE(IsActive("Canvas/panel_watchAdForExtraLive"));
        EXPECT_FALSE(Game::instance->innings_ended());  // batting goes on
        // The extra chance is granted inside the scene, without asking the server for lives.
        EXPECT_EQ(PostsTo("get_more_lives_ad").size(), 0u);
        break;
    }
  }
}

}  // namespace
}  // namespace arena::testing
