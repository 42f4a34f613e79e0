/*
 * Covers the panel that opens when the server answers no_lives to a join, and the refresh of the
 * player's cash and coin figures. The lives tests start at PlayTheContest, skipping the confirm
 * page, then buy lives with the panel's button or claim them through GetRewardedLives. The two
 * subjects meet after a purchase, which also updates the balance, while lives from a video leave
 * it alone. The balance tests call GetUserMoney directly on two texts of the confirm page and
 * compare what was written.
 */
#include <gtest/gtest.h>

#include "tests/client/lobby/JoinFixture.h"

namespace arena::join_test {
namespace {

// Fee type "c" puts a star before the price, so lives_fee 20 reads "Pay * 20"; type "d" puts a
// dollar sign there. With max_lives 1 the offer uses the singular, "Get 1 live".
constexpr const char* kNoLives =
    R"({"status":"no_lives","error":"No lives","fee_type":"c","lives_fee":"20","max_lives":"1","entry_fee":"10"})";

class LivesPanelTest : public JoinTest {
 protected:
  static std::string L(const std::string& path) { return "Canvas/panel_livesNotAvailable/Panel/" + path; }
  void JoinWithoutLives(const char* answer = kNoLives) {
    server().AnswerJson("join_contest", answer);
    contest()->PlayTheContest("12");
    Frames(2);
  }
  FacebookAdsManager* fb() { return Find("Canvas/AdsManager")->GetComponent<FacebookAdsManager>(); }
};

TEST_F(LivesPanelTest, ANoLivesAnswerOpensThePanelWithThePriceAndTheOffer) {
  JoinWithoutLives();
  EXPECT_FALSE(IsActive("Canvas/panel_gameLoader"));
  EXPECT_TRUE(IsActive("Canvas/panel_livesNotAvailable"));
  EXPECT_EQ(Text(L("txt_contestId")), "12");
  EXPECT_EQ(Text(L("BtnAddLives/text2")), "Pay * 20");
  EXPECT_EQ(Text(L("txt_getLives")), "Get 1 live");
  EXPECT_EQ(ImageOf(L("Img")), contest()->broken_heart);
  EXPECT_FALSE(IsActive(L("BtnPlay")));
  EXPECT_FALSE(IsActive(L("txt_getLives")));  // no rewarded video is ready
  for (const char* b : {"BtnVideoRewardVideo", "BtnFBRewardVideo", "BtnMintegralRewardVideo"})
    EXPECT_FALSE(IsActive(L(b))) << b;

  // Closed by hand so that the second answer has to open a panel that was already filled once, and
  // must replace its price and offer.
  Find("Canvas/panel_livesNotAvailable")->SetActive(false);
  fb()->isRewardLoaded = true;
  JoinWithoutLives(R"({"status":"no_lives","fee_type":"d","lives_fee":"5","max_lives":"3"})");
  EXPECT_EQ(Text(L("BtnAddLives/text2")), "Pay $ 5");
  EXPECT_EQ(Text(L("txt_getLives")), "Get 3 lives");
  EXPECT_TRUE(IsActive(L("txt_getLives")));
  EXPECT_TRUE(IsActive(L("BtnFBRewardVideo")));
  EXPECT_FALSE(IsActive(L("BtnVideoRewardVideo")));
}

TEST_F(LivesPanelTest, BuyingLivesRefreshesTheBalanceAndOffersToPlay) {
  JoinWithoutLives();
  server().AnswerJson("get_more_lives", R"({"status":"success","lives":"3"})");
  // This answers the balance request that follows the purchase. The 30 coins checked below come
  // from here, since the purchase answer carries only the lives.
  server().AnswerJson("send_player_money",
                      R"({"status":"success","wm":"8","own_money":"0","rewarded_money":"0","deposited_money":"0","coins":"30"})");
  Tap(L("BtnAddLives"));
  Frames(3);
  const auto* post = LastPost("get_more_lives");
  ASSERT_NE(post, nullptr);
  // The vectors compare element by element, so the order of the posted fields is part of the
  // check, not just their names. The rewarded request further down puts version_no first.
  EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "contest_id", "login_token", "version_no"}));
  EXPECT_EQ(post->Field("contest_id"), "12");
  EXPECT_EQ(Text(L("txt_description")), "3 Lives added successfully");
  EXPECT_EQ(contest()->lives, 3);
  EXPECT_FALSE(IsActive(L("BtnAddLives")));
  EXPECT_TRUE(IsActive(L("BtnPlay")));
  EXPECT_EQ(ImageOf(L("Img")), contest()->complete_heart);
  EXPECT_FALSE(IsActive("Canvas/panel_livesNotAvailable/loading_lives"));
  EXPECT_EQ(contest()->txt_coinOnLeaderboard->text, "<color=#ffb700>*</color> 30");
  EXPECT_NE(analytics().Last("GetLives"), nullptr);

  // Play joins the contest again.
  server().AnswerJson("join_contest", JoinSuccess());
  Tap(L("BtnPlay"));
  Frames(2);
  EXPECT_FALSE(IsActive("Canvas/panel_livesNotAvailable"));
  // The join does not switch scenes at once; the game must be up after the two frames and these
  // 3.1 seconds. Its scene has the same name as the game the fixture selected.
  RunFor(3.1);
  EXPECT_EQ(Scene(), "Cricket");
}

TEST_F(LivesPanelTest, ABuyThatFailsShowsItsPopup) {
  JoinWithoutLives();
  // A refused purchase leaves the lives panel as it was, with its buy button still there, so the
  // player can try again after adding money.
  server().AnswerJson("get_more_lives", R"({"status":"no_money","error":"Add money first"})");
  Tap(L("BtnAddLives"));
  Frames(2);
  EXPECT_EQ(Text("Canvas/panel_cashNotAvailable/Panel/Text"), "Add money first");
  EXPECT_TRUE(IsActive(L("BtnAddLives")));
  EXPECT_FALSE(IsActive("Canvas/panel_livesNotAvailable/loading_lives"));
}

TEST_F(LivesPanelTest, RewardedLivesComeSilentlyOrNotAtAll) {
  // Makes the Facebook reward button visible before the claim, so the test can see that a failure
  // keeps it and a success removes it.
  fb()->isRewardLoaded = true;
  JoinWithoutLives();
  server().AnswerJson("get_more_lives_ad", R"({"status":"failed","error":"No"})");
  contest()->GetRewardedLives(12);
  Frames(2);
  EXPECT_EQ(LastPost("get_more_lives_ad")->FieldNames(),
            (std::vector<std::string>{"version_no", "player_id", "contest_id", "login_token"}));
  EXPECT_TRUE(IsActive(L("BtnFBRewardVideo")));
  EXPECT_FALSE(IsActive("Canvas/error_popUp"));
  EXPECT_EQ(ImageOf(L("Img")), contest()->broken_heart);

  server().AnswerJson("get_more_lives_ad", R"({"status":"success","lives":"2"})");
  // Counted just before the successful claim, because only a request made from here on would show
  // that the video triggered a balance refresh.
  const size_t refreshes = PostsTo("send_player_money").size();
  contest()->GetRewardedLives(12);
  Frames(2);
  EXPECT_EQ(Text(L("txt_description")), "2 Lives added successfully");
  EXPECT_FALSE(IsActive(L("BtnFBRewardVideo")));
  EXPECT_FALSE(IsActive(L("txt_getLives")));
  EXPECT_TRUE(IsActive(L("BtnPlay")));
  EXPECT_EQ(PostsTo("send_player_money").size(), refreshes);  // no balance refresh for a video
}

TEST_F(LivesPanelTest, ASecondOpeningUndoesThePurchaseAndKeepsTheRewardButtons) {
  fb()->isRewardLoaded = true;
  JoinWithoutLives();
  server().AnswerJson("get_more_lives", R"({"status":"success","lives":"3"})");
  Tap(L("BtnAddLives"));
  Frames(3);
  Find("Canvas/panel_livesNotAvailable")->SetActive(false);

  // The flag must change before the panel reopens, since that is when the offer is decided.
  fb()->isRewardLoaded = false;
  JoinWithoutLives();
  // No video is ready now: the offer is hidden, the button an earlier opening showed stays.
  EXPECT_TRUE(IsActive(L("BtnFBRewardVideo")));
  EXPECT_FALSE(IsActive(L("BtnVideoRewardVideo")));
  EXPECT_FALSE(IsActive(L("txt_getLives")));
  EXPECT_TRUE(IsActive(L("BtnAddLives")));
  EXPECT_FALSE(IsActive(L("BtnPlay")));
  EXPECT_EQ(Text(L("txt_description")), "You have no lives left in this contest.");
  EXPECT_TRUE(Find(L("BtnWatchRewardVideo"))->GetComponent<engine::Button>()->interactable);
  EXPECT_EQ(ImageOf(L("Img")), contest()->broken_heart);
}

class BalanceRefreshTest : public JoinTest {
 protected:
  engine::Text* money = nullptr;
  engine::Text* coins = nullptr;
  void SetUp() override {
    JoinTest::SetUp();
    money = page()->txt_ownMoney.get();
    coins = page()->txt_ownCoins.get();
    // Marker values: a text still reading "before" was not written, which an empty or numeric
    // start could hide.
    money->text = "before";
    coins->text = "before";
  }
  void Refresh(const std::string& answer) {
    server().AnswerJson("send_player_money", answer);
    contest()->GetUserMoney(money, coins);
    Frames(2);
  }
};

TEST_F(BalanceRefreshTest, TheCashFigureFollowsTheBuild) {
  // The parts add up to 15 here while wm is 12.5, so the expected 12.5 proves that this build
  // shows wm alone.
  Refresh(R"({"status":"success","wm":"12.5","own_money":"10","rewarded_money":"5","deposited_money":"0","coins":"40"})");
  const auto* post = LastPost("send_player_money");
  EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no"}));
  EXPECT_EQ(money->text, "<color=#18C244>$</color> 12.5");
  EXPECT_EQ(coins->text, "<color=#ffb700>*</color> 40");
  EXPECT_EQ(gm()->PLAYER_COIN, 40);

  gm()->IS_STORE_BUILD = false;
  // With the store flag off the figure is the sum of the four cash fields: 2 + 10 + 5 + 0 = 17.
  Refresh(R"({"status":"success","wm":"2","own_money":"10","rewarded_money":"5","deposited_money":"0","coins":"40"})");
  EXPECT_EQ(money->text, "<color=#18C244>$</color> 17");
}

TEST_F(BalanceRefreshTest, AFailureOrAnUnreadableBalanceChangesNothing) {
  for (const char* answer :
       {R"({"status":"no_login","error":"x"})",
        R"({"status":"success","wm":"lots","own_money":"1","rewarded_money":"1","deposited_money":"1","coins":"4"})",
        R"({"status":"success","wm":"1","coins":"many"})"}) {
    SCOPED_TRACE(answer);
    // Set again for each answer, to a value none of them carries, so a partial write would show.
    gm()->PLAYER_COIN = 3;
    Refresh(answer);
    EXPECT_EQ(money->text, "before");
    EXPECT_EQ(coins->text, "before");
    EXPECT_EQ(gm()->PLAYER_COIN, 3);
    EXPECT_FALSE(IsActive("Canvas/error_loginSession"));
  }
  // Unlike the bad answers above, which stay silent, a transport failure does tell the player
  // through the connection popup.
  server().Answer("send_player_money", platform::ScriptedAnswer::Network());
  contest()->GetUserMoney(money, coins);
  Frames(2);
  EXPECT_TRUE(IsActive("Canvas/error_connectionPopup"));
}

TEST_F(BalanceRefreshTest, TheRefreshFinishesWhenTheAskingScreenIsHiddenAndWritesEveryBalanceText) {
  engine::Text* other = Find("confirmEnter_panel/Panel2/txt_playerJoined")->GetComponent<engine::Text>();
  contest()->all_txtOwnMoney = {engine::Ref<engine::Text>(other)};
  // An empty reference in the list has to be skipped; the refresh must still finish and write the
  // other texts.
  contest()->all_txtOwnCoin = {engine::Ref<engine::Text>(nullptr)};
  // The amounts are plain JSON numbers here, not text as in the other answers, and both forms must
  // be read. The half-second delay leaves time to hide the page while the request is still open.
  server().Answer("send_player_money", platform::ScriptedAnswer::Json(
                                           R"({"status":"success","wm":"9","own_money":0,"rewarded_money":0,"deposited_money":0,"coins":1})",
                                           0.5));
  contest()->GetUserMoney(money, coins);
  Frames(1);
  // The page goes away after one frame, well before the answer at 0.5 seconds. Running one more
  // second then lets it arrive, and the hidden page's own text must be updated too.
  page()->gameObject()->SetActive(false);
  RunFor(1);
  EXPECT_EQ(money->text, "<color=#18C244>$</color> 9");
  EXPECT_EQ(other->text, "<color=#18C244>$</color> 9");
}

}  // namespace
}  // namespace arena::join_test
