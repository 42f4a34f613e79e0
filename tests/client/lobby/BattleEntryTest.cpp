/*
 * Drives the entry into a bot battle, and once into a live battle, against scripted server
 * answers, and checks the request sent, the lobby panel, the values kept on gm() and the scene
 * that follows. The bot tests open the confirm page through OpenBattle, script the join_bot answer
 * and then confirm, by a tap or by calling EnterTheContest directly. A readable answer fills gm()
 * and starts a wait of about 4.3 seconds before the bot scene loads. The other paths end in a
 * popup, and what Back or another confirm may then do depends on whether the fee could have been
 * taken.
 */
#include <gtest/gtest.h>

#include "client/social/NetworkManagerBot.h"
#include "tests/client/lobby/JoinFixture.h"

namespace arena::join_test {
namespace {

// The scores go inside quotes, while both picture arguments are spliced in as raw JSON, so a
// caller can pass null as well as a quoted string. The default scores hold stray spaces and a
// negative number on purpose: they must come out as 3, 0, 1, -1.
std::string BotAnswer(const std::string& scores = "3,0, 1 ,-1", const std::string& fbPic = "null",
                      const std::string& pic = R"("bot7.png")") {
  return R"({"status":"success","bot_scores_string":")" + scores + R"(","bot_name":"Kavya","bot_fb_pic_url":)" +
         fbPic + R"(,"bot_profile_pic":)" + pic +
         R"(,"bot_id":"907","game_index":"1","timer":"12","game_world":"2","ad_count":"5","unity_priority":"3",)"
         R"("fb_priority":"1","admob_priority":"2","ad_timer":"6","contest_name":"Bot Battle","salt":")" +
         std::string(kSalt) + R"(","multi":"3","contest_id":"1001"})";
}

class BattleEntryTest : public JoinTest {
 protected:
  void SetUp() override {
    JoinTest::SetUp();
    gm()->upload_imageUrl = "https://arena.test/admin/uploads/";
  }
  std::string L(const std::string& path) { return "panel_botBattle/" + path; }
  // Without a chart of its own a test gets a fee of 10, no bonus share and a prize of 18, the
  // amounts the lobby shows later. The chart is scripted before the join call because that call
  // asks for it, and the three frames let the answer reach the page.
  void OpenBattle(const char* chart = nullptr) {
    server().AnswerJson("send_money_chart", chart ? chart : Chart("10", "", "0", "0", "18"));
    contest()->JoinTheBotFightMode("50");
    Frames(3);
  }
};

TEST_F(BattleEntryTest, ABotBattleShowsTheSearchStoresTheBotAndLoadsTheBotSceneAfterFourPointThreeSeconds) {
  // The flag and the lives must survive the join unchanged, while the old opponent address below
  // must be overwritten.
  gm()->IS_EXTRA_CHANCE = true;
  contest()->lives = 5;
  gm()->opponent_players_url = "old";
  OpenBattle();
  server().AnswerJson("join_bot", BotAnswer());
  Tap(P("BottomPanel/BtnConfirm"));
  Frames(2);
  const auto* post = LastPost("join_bot");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->url, "https://arena.test/admin/store/join_bot");
  EXPECT_EQ(post->FieldNames(),
            (std::vector<std::string>{"player_id", "type_id", "game_id", "login_token", "version_no"}));
  EXPECT_EQ(post->Field("type_id"), "50");
  EXPECT_EQ(post->Field("game_id"), "5");

  EXPECT_TRUE(IsActive("panel_botBattle"));
  EXPECT_TRUE(IsActive("confirmEnter_panel"));  // under the lobby
  EXPECT_EQ(Text(L("Panel/MatchedSuccessful/Text")), "Searching for opponent");
  EXPECT_TRUE(IsActive(L("Panel/MatchedSuccessful/Loader")));
  EXPECT_FALSE(IsActive(L("Panel/MatchedSuccessful/tic")));
  EXPECT_FALSE(IsActive(L("BtnCancel")));
  EXPECT_EQ(Text(L("Panel/txt_nameP1")), "Asha");
  EXPECT_EQ(Text(L("Panel/txt_player1_id")), "7");
  EXPECT_EQ(Text(L("txt_contestType_id")), "50");
  EXPECT_EQ(Text(L("EntryFee/Text")), "10");
  EXPECT_EQ(Text(L("TotalPrize/Text")), "18");
  // The expected colour is read from a freshly built component, so this follows its default
  // instead of repeating the colour here.
  EXPECT_EQ(Find(L("Panel/MatchedSuccessful"))->GetComponent<engine::Image>()->color, NetworkManagerBot().off_color);

  EXPECT_EQ(gm()->BOT_SCORE_LIST, (std::vector<int>{3, 0, 1, -1}));
  EXPECT_EQ(gm()->opponent_players_name, "Kavya");
  EXPECT_EQ(gm()->opponent_players_url, "https://arena.test/admin/uploads/bot7.png");
  EXPECT_EQ(gm()->bot_id, 907);
  EXPECT_EQ(gm()->SALT, kSalt);
  EXPECT_EQ(gm()->MULTIPLIER, 3);
  EXPECT_EQ(gm()->CURRENT_CONTEST_ID, 1001);
  EXPECT_EQ(gm()->AD_LIMIT, 5);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("InGameTimer"), 12);
  EXPECT_EQ(analytics().Last("Play Bot Contest")->Param("ContestType"), "Bot Battle");
  // The bot join reads neither the extra chance nor lives.
  EXPECT_TRUE(gm()->IS_EXTRA_CHANCE);
  EXPECT_EQ(contest()->lives, 5);
  EXPECT_FALSE(Logged(kSalt));

  // Together with the two frames above, 4.2 s stays just short of the 4.3 s wait and the next 0.2
  // s passes it, so both a scene that loads early and one that loads late fail.
  RunFor(4.2);
  EXPECT_EQ(Scene(), "LoginScene");
  RunFor(0.2);
  EXPECT_EQ(Scene(), "CricketMultiplayerBot");
  EXPECT_TRUE(GameManager::instance->IS_MULTIPLAYER_BOT);
}

TEST_F(BattleEntryTest, BackWhileTheBattleIsLaunchingKeepsItABotBattle) {
  OpenBattle();
  // The answer takes 0.5 s, so the first Back falls inside the request. After RunFor(1) the answer
  // is in and the second Back falls inside the wait for the scene. That wait ends near 0.5 + 4.3 =
  // 4.8 s, within the 5 s run in total.
  server().Answer("join_bot", platform::ScriptedAnswer::Json(BotAnswer(), 0.5));
  Tap(P("BottomPanel/BtnConfirm"));
  PressBack();  // the request is under way
  EXPECT_TRUE(gm()->IS_MULTIPLAYER_BOT);
  RunFor(1);
  PressBack();  // the wait for the scene
  EXPECT_TRUE(gm()->IS_MULTIPLAYER_BOT);
  EXPECT_EQ(gm()->CURRENT_CONTEST_TYPE_ID, 50);
  contest()->EnterTheContest("");  // and a second tap joins nothing more
  RunFor(4);
  EXPECT_EQ(PostsTo("join_bot").size(), 1u);
  EXPECT_EQ(Scene(), "CricketMultiplayerBot");
  EXPECT_TRUE(GameManager::instance->IS_MULTIPLAYER_BOT);
}

TEST_F(BattleEntryTest, ABadBotAnswerShowsTheErrorInsteadOfAStrandedLobby) {
  // One thing is wrong in each answer: a score that is no number, an empty score between two
  // commas, no scores at all, a bot id in words, and a missing salt.
  const std::vector<std::string> answers = {
      BotAnswer("3,x,1"), BotAnswer("3,,1"), BotAnswer(""),
      [] {
        std::string s = BotAnswer();
        // 14 is the length of the replaced text, quotes and colon included. If BotAnswer stops
        // containing that text, find returns npos and replace throws, so the test cannot quietly
        // run with an unedited answer.
        return s.replace(s.find(R"("bot_id":"907")"), 14, R"("bot_id":"seven")");
      }(),
      [] {
        std::string s = BotAnswer();
        return s.replace(s.find(R"("salt")"), 6, R"("pepper")");
      }(),
  };
  for (const std::string& a : answers) {
    SCOPED_TRACE(a);
    OpenBattle();
    server().AnswerJson("join_bot", a);
    contest()->EnterTheContest("");
    Frames(2);
    EXPECT_EQ(ErrorText(), "Something went wrong. Please try again later.");
    EXPECT_FALSE(IsActive("panel_botBattle"));
    // Nothing of a half-read list may stay: the valid leading 3 of "3,x,1" is dropped too.
    EXPECT_TRUE(gm()->BOT_SCORE_LIST.empty());
    EXPECT_FALSE(contest()->battleLaunchPending());
    eh()->error_popUp->SetActive(false);
    page()->BackButton();
    Frames(1);
  }
  // Longer than the 4.3 s wait, so a launch wrongly started by the last answers would show up here
  // as a changed scene.
  RunFor(5);
  EXPECT_EQ(Scene(), "LoginScene");
}

TEST_F(BattleEntryTest, AFailedBotJoinShowsItsPopupAndLetsBackResetTheBattle) {
  OpenBattle();
  server().AnswerJson("join_bot", R"({"status":"no_money","error":"Add money to battle"})");
  contest()->EnterTheContest("");
  Frames(2);
  EXPECT_TRUE(IsActive("Canvas/panel_cashNotAvailable"));
  EXPECT_EQ(Text("Canvas/panel_cashNotAvailable/Panel/Text"), "Add money to battle");
  // The fallback of 1 makes a missing entry fail, so 0 proves that the value was written even
  // though the join was refused.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("is_tutorial", 1), 0);
  // The popup has to be gone before Back is pressed, because a press with another panel on top
  // closes that panel and leaves the page open.
  eh()->panel_cashNotAvailable->SetActive(false);
  Frames(1);
  PressBack();
  EXPECT_FALSE(gm()->IS_MULTIPLAYER_BOT);
  EXPECT_FALSE(IsActive("confirmEnter_panel"));
}

TEST_F(BattleEntryTest, ALostBotJoinThatWasChargedIsNeverSentAgainFromItsPage) {
  server().AnswerJson("send_player_money", test::kPlayerMoneyAnswer);  // 27.50 before
  OpenBattle();
  server().Answer("join_bot", platform::ScriptedAnswer::Status(503));
  // The wallet part falls from 12.50 to 2.50, so the total is 2.50 + 3 + 5 + 7 = 17.50, exactly
  // the fee of 10 below the earlier 27.50. That drop is what marks the lost join as paid. It is
  // scripted after OpenBattle, so that the refresh on opening still reads the old balance.
  server().AnswerJson("send_player_money",
                      R"({"status":"success","wm":"2.50","own_money":"3","rewarded_money":"5","deposited_money":"7","coins":"250"})");
  contest()->EnterTheContest("");
  Frames(4);
  EXPECT_EQ(ErrorText(),
            "Your battle entry went through and its fee was taken, but the connection dropped before the battle could "
            "start. It is not sent again, so you do not pay twice.");
  eh()->error_popUp->SetActive(false);
  eh()->error_connectionPopup->SetActive(false);
  // Confirming again on the same page pays nothing more.
  server().AnswerJson("join_bot", BotAnswer());
  // A good answer is waiting this time, so the unchanged count of one post shows that the entry
  // was stopped before sending, not refused by the server. The popup closed above comes up again
  // to tell the player.
  contest()->EnterTheContest("");
  Frames(2);
  EXPECT_EQ(PostsTo("join_bot").size(), 1u);
  EXPECT_TRUE(IsActive("Canvas/error_popUp"));
  // A battle the player picks anew is a new entry.
  eh()->error_popUp->SetActive(false);
  // Picking the battle again lifts the block, which is why the next confirm posts a second time.
  OpenBattle();
  contest()->EnterTheContest("");
  Frames(2);
  EXPECT_EQ(PostsTo("join_bot").size(), 2u);
}

TEST_F(BattleEntryTest, TheLobbyShowsTheUploadedPictureBeforeTheFacebookOne) {
  gm()->PLAYER_PIC_URL = "asha.png";
  gm()->PLAYER_FB_URL = "https://graph.example/asha.png";
  OpenBattle();
  // The opponent has only a Facebook picture here. Its full address must be kept as it stands,
  // without the upload base in front.
  server().AnswerJson("join_bot", BotAnswer("1", R"("https://graph.example/bot.png")", "null"));
  contest()->EnterTheContest("");
  Frames(3);
  const std::vector<std::string> gets = UrlsOfFile("asha.png");
  // The lobby's own picture asks for the uploaded one; the opponent search
  // fills the result panel's slot by its own rule (the Facebook picture first).
  EXPECT_EQ(gets, (std::vector<std::string>{"https://graph.example/asha.png",
                                            "https://arena.test/admin/uploads/asha.png"}));
  EXPECT_EQ(PostsTo("https://graph.example/asha.png").size(), 1u);
  EXPECT_EQ(gm()->opponent_players_url, "https://graph.example/bot.png");
}

TEST_F(BattleEntryTest, ALiveBattleStopsAtItsSearchAndOnlyATransportFailureKeepsConfirmLocked) {
  server().AnswerJson("send_money_chart", Chart());
  contest()->JoinTheFightMode("51");
  Frames(3);
  server().AnswerJson("can_join", R"({"status":"success","contest_id":"2002"})");
  Tap(P("BottomPanel/BtnConfirm"));
  Frames(2);
  const auto* post = LastPost("can_join");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->FieldNames(),
            (std::vector<std::string>{"player_id", "type_id", "game_id", "login_token", "version_no"}));
  EXPECT_TRUE(IsActive("panel_liveBattle"));
  EXPECT_EQ(Text("panel_liveBattle/txt_contestId"), "2002");
  EXPECT_EQ(Text("panel_liveBattle/Panel/MatchedSuccessful/Text"), "Searching for opponent");
  EXPECT_TRUE(IsActive("panel_liveBattle/BtnCancel"));
  EXPECT_EQ(gm()->CURRENT_CONTEST_ID, 2002);
  EXPECT_TRUE(contest()->confirm_button->GetComponent<engine::Button>()->interactable);
  // More than twice the bot battle's wait: a live battle stays in its search and loads no scene by
  // itself.
  RunFor(10);
  EXPECT_EQ(Scene(), "LoginScene");
  Tap("panel_liveBattle/BtnCancel");
  EXPECT_FALSE(IsActive("panel_liveBattle"));

  // The same page is confirmed again, now with no answer at all. Unlike after the successful join
  // above, the confirm button must stay locked, since it is unknown whether the server acted.
  server().Answer("can_join", platform::ScriptedAnswer::Network());
  contest()->EnterTheContest("");
  Frames(2);
  EXPECT_TRUE(IsActive("Canvas/error_connectionPopup"));
  EXPECT_FALSE(contest()->confirm_button->GetComponent<engine::Button>()->interactable);
}

}  // namespace
}  // namespace arena::join_test
