/*
 * Takes ordinary and team contests from the confirm button, or from a direct play, to the game
 * scene, and checks what happens when the answer is refused, unreadable or lost. A good join
 * answer stores the session values on gm(), shows the loader and loads the scene about three
 * seconds later. While a join is under way or its outcome is unknown, no second one may be posted.
 * After a lost answer the player's balance is read and compared with the one from before the join,
 * and only that decides between "paid" and "try again".
 */
#include <gtest/gtest.h>

#include "tests/client/lobby/JoinFixture.h"

namespace arena::join_test {
namespace {

class ContestJoinTest : public JoinTest {
 protected:
  // The confirm page of contest 12, then its confirm button.
  void Confirm(const std::string& answer = JoinSuccess()) {
    OpenConfirm();
    // The answer must be scripted before the tap, because the tap sends the post and only two
    // frames follow for the answer to be handled.
    server().AnswerJson("join_contest", answer);
    Tap(P("BottomPanel/BtnConfirm"));
    Frames(2);
  }
};

TEST_F(ContestJoinTest, ASuccessfulJoinStoresTheSessionAndLoadsTheGameThreeSecondsLater) {
  // Set as if left over from a challenge, so that the check below proves the join clears it.
  gm()->IS_CHALLENGE = true;
  Confirm();
  const auto* post = LastPost("join_contest");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->url, "https://arena.test/admin/store/join_contest");
  // A contest is joined by its own id, unlike the battles, which send a type and a game id.
  EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "contest_id", "login_token", "version_no"}));
  EXPECT_EQ(post->Field("player_id"), "7");
  EXPECT_EQ(post->Field("contest_id"), "12");
  EXPECT_EQ(post->Field("login_token"), kToken);

  EXPECT_EQ(gm()->SALT, kSalt);
  EXPECT_EQ(gm()->MULTIPLIER, 2);
  EXPECT_EQ(gm()->CURRENT_CONTEST_ID, 12);
  EXPECT_EQ(gm()->CURRENT_CONTEST_NAME, "Mega League");
  EXPECT_EQ(gm()->GAME_WORLD, 3);
  EXPECT_EQ(gm()->AD_LIMIT, 4);
  EXPECT_EQ(gm()->VIDEO_AD_PRIORITY, 1);
  EXPECT_EQ(gm()->FB_AD_PRIORITY, 2);
  EXPECT_EQ(gm()->ADMOB_AD_PRIORITY, 3);
  EXPECT_EQ(gm()->COMPULSORY_AD_TIMER, 90);
  EXPECT_TRUE(gm()->IS_EXTRA_CHANCE);
  EXPECT_FALSE(gm()->IS_CHALLENGE);
  EXPECT_EQ(contest()->lives, 2);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("selected_cosmeticsIndex"), 2);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("InGameTimer"), 45);
  EXPECT_EQ(platform::PlayerPrefs::GetInt("game_world"), 3);
  // With a fallback of 1, a result of 0 can only come from a value that the join wrote.
  EXPECT_EQ(platform::PlayerPrefs::GetInt("is_tutorial", 1), 0);

  // During the wait the loader takes the place of the confirm page, so there is no confirm button
  // left to tap.
  EXPECT_TRUE(IsActive("Canvas/panel_gameLoader"));
  EXPECT_EQ(Text("Canvas/panel_gameLoader/txt_gameName"), "Cricket");
  EXPECT_FALSE(IsActive("confirmEnter_panel"));
  EXPECT_EQ(analytics().Last("JoinContest")->Param("ContestType"), "Mega League");
  EXPECT_EQ(analytics().Last("PlayContest")->Param("GameName"), "Cricket");
  EXPECT_EQ(FbEvents("JoinContest"), 1);

  // 2.9 s and then 0.2 s more put one check on either side of the three-second mark.
  RunFor(2.9);
  EXPECT_EQ(Scene(), "LoginScene");
  RunFor(0.2);
  EXPECT_EQ(Scene(), "Cricket");
  EXPECT_NE(Find("GameOverManager"), nullptr);
  EXPECT_EQ(GameManager::instance->SALT, kSalt);  // the session object carries it over
}

TEST_F(ContestJoinTest, TheJoinAnswerAndItsSaltNeverReachTheLogOrAnEvent) {
  Confirm();
  // Runs past the scene load, so anything logged during the wait or while the game starts is
  // covered as well as the handling of the answer.
  RunFor(3.2);
  EXPECT_FALSE(Logged(kSalt));
  EXPECT_FALSE(Logged(kToken));
  // The salt is refused in any analytics event.
  EXPECT_FALSE(analytics().LogEvent("Probe", {{"value", kSalt}}));
}

TEST_F(ContestJoinTest, EachFailureWordHidesTheLoaderAndShowsItsPopup) {
  struct Case {
    const char* status;
    const char* popup;
    const char* text;  // of the popup's "Panel/Text", when it has one
  };
  // The server's own text, here "Nope", is shown for failed, full and no_money. For not_active and
  // no_login a fixed sentence replaces it, and maintain_break only has its panel checked.
  const std::vector<Case> cases = {
      {"failed", "error_popUp", "Nope"},
      {"full", "error_popUp", "Nope"},
      {"not_active", "error_popUp", "The contest you are trying to join is no longer active."},
      {"no_money", "panel_cashNotAvailable", "Nope"},
      {"no_login", "error_loginSession",
       "You were signed out because your account was logged in on another device."},
      {"maintain_break", "panel_maintenance", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Confirm(std::string(R"({"status":")") + c.status + R"(","error":"Nope"})");
    EXPECT_FALSE(IsActive("Canvas/panel_gameLoader"));
    EXPECT_TRUE(IsActive(std::string("Canvas/") + c.popup));
    if (c.text) {
      EXPECT_EQ(Text(std::string("Canvas/") + c.popup + "/Panel/Text"), c.text);
    }
    // A refused join leaves the page open, so the player can go on from there.
    EXPECT_TRUE(IsActive("confirmEnter_panel"));
    // Longer than the three-second wait, so a scene load that was started in spite of the refusal
    // would be noticed.
    RunFor(3.5);
    EXPECT_EQ(Scene(), "LoginScene");
    Find(std::string("Canvas/") + c.popup)->SetActive(false);
    page()->BackButton();
    Frames(1);
  }
}

TEST_F(ContestJoinTest, AJoinAnswerWithoutItsSaltOrMultiplierIsNotPlayed) {
  // Replaces the first match in a good answer. Should JoinSuccess no longer contain the text,
  // replace throws on the npos it is given, so an unedited answer cannot slip through.
  auto edited = [](const std::string& from, const std::string& to) {
    std::string s = JoinSuccess();
    return s.replace(s.find(from), from.size(), to);
  };
  const std::vector<std::string> answers = {edited(R"("salt")", R"("pepper")"),
                                            edited(R"("multi":"2")", R"("multi":"x")"),
                                            edited(R"("timer":"45")", R"("timer":"soon")")};
  for (const std::string& answer : answers) {
    SCOPED_TRACE(answer);
    // A marker to show that storing is all or nothing: the answer with the bad timer carries a
    // readable salt, and yet the old value must still be there afterwards.
    gm()->SALT = "old";
    Confirm(answer);
    EXPECT_EQ(ErrorText(), "Something went wrong. Please try again later.");
    EXPECT_FALSE(IsActive("Canvas/panel_gameLoader"));
    EXPECT_EQ(gm()->SALT, "old");
    RunFor(3.5);
    EXPECT_EQ(Scene(), "LoginScene");
    eh()->error_popUp->SetActive(false);
    page()->BackButton();
    Frames(1);
  }
}

TEST_F(ContestJoinTest, ASecondTapWhileAJoinIsUnderWayPostsNothing) {
  OpenConfirm();
  // The answer comes after 1 s, so the three calls below fall inside the request. The later one,
  // at 1.5 s, falls inside the wait for the scene, which ends near 4 s. The run goes on to about
  // 4.5 s and ends in the game.
  server().Answer("join_contest", platform::ScriptedAnswer::Json(JoinSuccess(), 1.0));
  contest()->EnterTheContest("");
  contest()->EnterTheContest("");
  // A play and a finished rewarded ad reach the same post by other ways than the confirm button,
  // so the guard has to cover all of them.
  contest()->PlayTheContest("12");
  RunFor(1.5);
  contest()->RewardAdResponse();  // also after the answer, during the wait for the scene
  Frames(2);
  EXPECT_EQ(PostsTo("join_contest").size(), 1u);
  RunFor(3);
  EXPECT_EQ(Scene(), "Cricket");
}

TEST_F(ContestJoinTest, AfterALostJoinAnswerNoJoinGoesOutUntilTheBalanceIsRead) {
  OpenConfirm();
  // Opening the page has already read the balance, so later counts are taken relative to this
  // number.
  const size_t refreshes = PostsTo("send_player_money").size();
  server().Answer("join_contest", platform::ScriptedAnswer::Network());
  // The balance check that follows the lost answer fails too.
  server().Answer("send_player_money", platform::ScriptedAnswer::Network());
  Tap(P("BottomPanel/BtnConfirm"));
  Frames(3);
  EXPECT_TRUE(IsActive("Canvas/error_connectionPopup"));
  EXPECT_FALSE(IsActive("Canvas/panel_gameLoader"));
  // The lost answer starts one balance check by itself, before the player does anything.
  EXPECT_EQ(PostsTo("send_player_money").size(), refreshes + 1);
  eh()->error_connectionPopup->SetActive(false);

  // Confirm now only reads the balance, and says why.
  server().AnswerJson("send_player_money", test::kPlayerMoneyAnswer);
  server().AnswerJson("join_contest", JoinSuccess());
  // Three different ways in are called back to back. Together they may send one balance request
  // and no join, even though a good join answer is already waiting.
  contest()->EnterTheContest("");
  contest()->PlayTheContest("12");
  contest()->RewardAdResponse();
  Frames(3);
  EXPECT_EQ(PostsTo("join_contest").size(), 1u);
  EXPECT_EQ(PostsTo("send_player_money").size(), refreshes + 2);
  // The balance read: as before the join, so it did not go through.
  EXPECT_EQ(ErrorText(), "Your entry did not go through and nothing was taken from your balance. You can try again.");
  EXPECT_FALSE(IsActive("Canvas/panel_gameLoader"));
  eh()->error_popUp->SetActive(false);

  // With the balance read, the next confirm joins.
  contest()->EnterTheContest("");
  Frames(2);
  ASSERT_EQ(PostsTo("join_contest").size(), 2u);
  RunFor(3.1);
  EXPECT_EQ(Scene(), "Cricket");
}

// The page's balance refresh reads 27.50 and 250 coins; after the lost
// answer the balance says whether the entry was paid.
TEST_F(ContestJoinTest, ALostJoinAnswerIsJudgedByTheBalanceBeforeAnyRetry) {
  struct Case {
    const char* name;
    platform::ScriptedAnswer lost;
    const char* chart;
    const char* after;  // the balance read after the lost answer
    const char* shown;
  };
  // Only the wallet part and the coins vary. The other parts add a fixed 3 + 5 + 7 = 15, so a
  // wallet of 12.50 gives the 27.50 from before the join and 2.50 gives 17.50, which is the fee of
  // 10 less.
  auto balance = [](const char* wm, const char* coins) {
    return std::string(R"({"status":"success","wm":")") + wm +
           R"(","own_money":"3","rewarded_money":"5","deposited_money":"7","coins":")" + coins + "\"}";
  };
  // The cases keep bare pointers into these strings, so the strings have to be named locals that
  // outlive the loop; a temporary would leave the pointers dangling.
  const std::string cash = Chart(), coins = Chart("20", "c");
  // In the last balance the money is untouched and the coins drop from 250 to 230, the coin fee of
  // 20. Comparing money alone would wrongly call that entry unpaid.
  const std::string paid = balance("2.50", "250"), unpaid = balance("12.50", "250"), coinsPaid = balance("12.50", "230");
  const Case cases[] = {
      {"paid, then the answer lost", platform::ScriptedAnswer::Network(), cash.c_str(), paid.c_str(),
       "Your entry went through, but the connection dropped before the game could start. Tap PLAY to start it: "
       "the entry fee is not taken again."},
      {"a gateway error after the server charged", platform::ScriptedAnswer::Status(502), cash.c_str(), paid.c_str(),
       "Your entry went through, but the connection dropped before the game could start. Tap PLAY to start it: "
       "the entry fee is not taken again."},
      {"a time-out before the server acted", platform::ScriptedAnswer::Status(504, "<html>Gateway Timeout</html>"),
       cash.c_str(), unpaid.c_str(),
       "Your entry did not go through and nothing was taken from your balance. You can try again."},
      {"coins paid", platform::ScriptedAnswer::Network(), coins.c_str(), coinsPaid.c_str(),
       "Your entry went through, but the connection dropped before the game could start. Tap PLAY to start it: "
       "the entry fee is not taken again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the starting balance back for this round. Otherwise the page would open on the reduced
    // balance of the round before, and the comparison would have the wrong base.
    server().AnswerJson("send_player_money", test::kPlayerMoneyAnswer);
    OpenConfirm(c.chart);
    server().Answer("join_contest", c.lost);
    // Holding the answer keeps the check open for as long as the test needs, so the confirm below
    // surely falls inside it. It comes after OpenConfirm, whose own refresh must read the starting
    // balance.
    server().Hold("send_player_money", c.after);
    Tap(P("BottomPanel/BtnConfirm"));
    Frames(3);
    // Until the balance answers, no join goes out.
    contest()->EnterTheContest("");
    Frames(2);
    EXPECT_EQ(PostsTo("join_contest").size(), 1u);
    // From here the balance is known, and the popup text depends on the comparison, not on how the
    // answer was lost: the network failure and the 502 both end as paid, the 504 as unpaid.
    server().Release("send_player_money");
    Frames(2);
    EXPECT_EQ(ErrorText(), c.shown);
    EXPECT_FALSE(IsActive("Canvas/panel_gameLoader"));
    for (auto* p : {eh()->error_popUp.get(), eh()->error_connectionPopup.get()}) p->SetActive(false);
    Find("confirmEnter_panel")->SetActive(false);  // the next case opens it anew
    Frames(1);
    // The check for exactly one join post counts from the start of the round, so the posts of
    // earlier rounds have to be forgotten.
    server().ClearRecord();
  }
}

TEST_F(ContestJoinTest, AGameIdWithoutASceneLoadsNothingAndKeepsTheLoader) {
  // The server accepts this join, so the problem appears only when the three-second wait ends and
  // no scene is found for the id.
  gm()->SELECTED_GAME_ID = 9;
  Confirm();
  RunFor(3.1);
  EXPECT_EQ(Scene(), "LoginScene");
  EXPECT_TRUE(IsActive("Canvas/panel_gameLoader"));
  EXPECT_EQ(ErrorText(), "This game cannot be started right now. Please try again later.");
  // The join must not count as still running after this, or later entries would be held back by
  // the guard against double posts.
  EXPECT_FALSE(contest()->joinInFlight());
}

// All 16 ordered pairs of the four kinds are run, a kind followed by itself included, because what
// can go wrong is a flag of the first entry surviving into the second.
TEST_F(ContestJoinTest, EveryEntrySetsTheWholeKindOfEntry) {
  struct Case {
    const char* name;
    std::function<void(Contest&)> enter;
    bool team, multi, bot;
    // The text the page shows for the kind: "0" for both sorts of contest, "1" for a live battle
    // and "2" for a bot battle.
    const char* mode;
  };
  const std::vector<Case> cases = {
      {"contest", [](Contest& c) { c.JoinTheContest("12"); }, false, false, false, "0"},
      {"team contest", [](Contest& c) { c.JoinTeamContest("12"); }, true, false, false, "0"},
      {"bot battle", [](Contest& c) { c.JoinTheBotFightMode("50"); }, false, false, true, "2"},
      {"live battle", [](Contest& c) { c.JoinTheFightMode("51"); }, false, true, false, "1"},
  };
  server().AnswerJson("send_money_chart", Chart());
  // Team contests ask for their chart at the clan address, so both addresses need an answer for
  // the mixed pairs.
  server().AnswerJson(test::ClanUrl("send_money_chart"), Chart());
  for (const Case& first : cases)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(first.name) + " then " + c.name);
      first.enter(*contest());
      page()->BackButton();
      // Raised again between the two entries, so it is the second one that has to clear it,
      // whatever the first did.
      gm()->IS_CHALLENGE = true;
      c.enter(*contest());
      EXPECT_EQ(gm()->isTeamGame, c.team);
      EXPECT_EQ(gm()->IS_MULTIPLAYER, c.multi);
      EXPECT_EQ(gm()->IS_MULTIPLAYER_BOT, c.bot);
      EXPECT_FALSE(gm()->IS_CHALLENGE);
      EXPECT_EQ(Text(P("txt_isLive")), c.mode);
      page()->BackButton();
      Frames(1);
    }
}

TEST_F(ContestJoinTest, TeamContestsJoinOnTheClanAddressAndAPlayLeavesTheConfirmPageAlone) {
  gm()->clan_contestData = std::make_shared<ClanContestData>();
  // An ordinary contest is opened and closed first, so the team entry has to switch from the store
  // address to the clan address for the chart and for the join.
  OpenConfirm();
  page()->BackButton();
  server().AnswerJson(test::ClanUrl("join_contest"), JoinSuccess());
  server().AnswerJson(test::ClanUrl("send_money_chart"), Chart());
  contest()->JoinTeamContest("12");
  Frames(2);
  Tap(P("BottomPanel/BtnConfirm"));
  Frames(2);
  EXPECT_EQ(LastPost(test::ClanUrl("join_contest"))->url, "https://arena.test/admin/clan/join_contest");
  EXPECT_EQ(LastPost(test::ClanUrl("send_money_chart"))->url, "https://arena.test/admin/clan/send_money_chart");
}

TEST_F(ContestJoinTest, APlayOfAJoinedRowIsAnOrdinaryContestAndSendsNoJoinEvent) {
  gm()->IS_MULTIPLAYER_BOT = true;  // left over from a battle
  // No chart is scripted, as playing a joined row skips the confirm page and posts the join at
  // once.
  server().AnswerJson("join_contest", JoinSuccess());
  contest()->PlayTheContest("12");
  Frames(2);
  EXPECT_FALSE(gm()->IS_MULTIPLAYER_BOT);
  // Only the play is reported, whereas a join confirmed on the page sends both events.
  EXPECT_EQ(analytics().Last("JoinContest"), nullptr);
  EXPECT_NE(analytics().Last("PlayContest"), nullptr);
  RunFor(3.1);
  EXPECT_EQ(Scene(), "Cricket");
}

TEST_F(ContestJoinTest, Game5LoadsTheMultiplayerSceneWhenThatFlagIsSet) {
  // The arguments are the game id, the multiplayer flag and the bot flag. The flags change the
  // scene of game 5 only among these: game 1 keeps its scene with the bot flag set. An id without
  // a scene gives an empty name.
  EXPECT_EQ(SceneOfGame(5, false, false), "Cricket");
  EXPECT_EQ(SceneOfGame(5, true, false), "CricketMultiplayer");
  EXPECT_EQ(SceneOfGame(5, false, true), "CricketMultiplayerBot");
  EXPECT_EQ(SceneOfGame(1, false, true), "FlappyScene");
  EXPECT_EQ(SceneOfGame(8, false, false), "SubwaySurfer");
  EXPECT_EQ(SceneOfGame(0, false, false), "");
}

}  // namespace
}  // namespace arena::join_test
