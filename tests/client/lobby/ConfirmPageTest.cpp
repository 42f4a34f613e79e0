/*
 * Opens the confirm page with different money charts and reads back its labels, buttons and prize
 * rows, then checks how Back, the tutorial and unusable charts change it. OpenConfirm scripts the
 * chart and shows the page for an ordinary contest, while the battle tests script the chart
 * themselves and enter through the join controller. The page is reused inside a test, so it is
 * closed before the next chart is opened, and what an earlier chart left behind must not show.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/client/lobby/JoinFixture.h"

namespace arena::join_test {
namespace {

class ConfirmPageTest : public JoinTest {};

// The bonus share is taken first and the wallet pays the rest: a fee of 10 with a share of 4 gives
// lines of 4 and 6, and a fee of 3 with a share of 2 gives 2 and 1. With no share a single line
// names the whole fee. A coin fee ignores the share, so 10 coins with a share of 4 are still
// deducted in full.
TEST_F(ConfirmPageTest, TheFeeSplitsBetweenBonusAndWalletAndPicksTheConfirmButton) {
  struct Case {
    const char* name;
    std::string chart;
    std::string line1;
    // An empty string is not the same as nullopt: when the bonus covers the whole fee, the second
    // line stays active but blank.
    std::optional<std::string> line2;  // nullopt: hidden
    const char* button;                // the one confirm button shown
    std::string label;
  };
  const std::string cash = "<color=#18C244>$</color> ";
  const std::vector<Case> cases = {
      {"cash, part bonus", Chart("10", "", "4"), cash + "4 will be deducted from bonus",
       cash + "6 will be deducted from your wallet", "BtnConfirm", "Confirm ($ 10)"},
      {"cash, all bonus", Chart("10", "", "10"), cash + "10 will be deducted from bonus", std::string(),
       "BtnConfirm", "Confirm ($ 10)"},
      {"cash, no bonus", Chart("10", "", "0"), cash + "10 will be deducted from your Account", std::nullopt,
       "BtnConfirm", "Confirm ($ 10)"},
      {"coins", Chart("10", "c", "4"), "<color=#ffb700>*</color> 10 will be deducted from your Account", std::nullopt,
       "BtnConfirm", "Confirm (<color=#ffb700>*</color> 10)"},
      {"deposits only", Chart("5", "d", "0"), cash + "5 will be deducted from your Account", std::nullopt,
       "BtnConfirm", "Confirm ($ 5)"},
      {"any money but bonus", Chart("3", "wd", "2"), cash + "2 will be deducted from bonus",
       cash + "1 will be deducted from your wallet", "BtnConfirm", "Confirm ($ 3)"},
      {"free", Chart("0", "", "0"), cash + "0 will be deducted from your Account", std::nullopt, "BtnConfirm",
       "Confirm (Free)"},
      {"by rewarded ad", Chart("0", "", "0", "1"), cash + "0 will be deducted from your Account", std::nullopt,
       "BtnConfirmAd", "Confirm (WatchAd)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenConfirm(c.chart);
    EXPECT_EQ(Text(P("BottomPanel/txt_moneyDeductFromAccnt1")), c.line1);
    EXPECT_EQ(IsActive(P("BottomPanel/txt_moneyDeductFromAccnt2")), c.line2.has_value());
    if (c.line2) {
      EXPECT_EQ(Text(P("BottomPanel/txt_moneyDeductFromAccnt2")), *c.line2);
    }
    // All three buttons are looked at in each case, so a second one left showing by the case
    // before is caught. The video button is the expected one in no case and must stay hidden
    // throughout.
    for (const char* b : {"BtnConfirm", "BtnConfirmAd", "BtnConfirmVideoAd"})
      EXPECT_EQ(IsActive(P(std::string("BottomPanel/") + b)), std::string(b) == c.button) << b;
    EXPECT_EQ(Text(P(std::string("BottomPanel/") + c.button)), c.label);
    EXPECT_EQ(Text(P("BottomPanel/txt_moneyTypeMessage")), "Bonus pays part");
    // Closing the page and passing a frame makes the next OpenConfirm a fresh showing instead of a
    // change to an open page.
    page()->BackButton();
    Frames(1);
  }
}

TEST_F(ConfirmPageTest, TheChartRulesPrizeTimeAndPlayersFillThePage) {
  OpenConfirm();
  const auto* post = LastPost("send_money_chart");
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(post->url, "https://arena.test/admin/store/send_money_chart");
  EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"type_id", "version_no"}));
  // The chart belongs to the contest's type, not to the contest itself, whose id is 12 when it is
  // joined.
  EXPECT_EQ(post->Field("type_id"), "3");
  EXPECT_FALSE(IsActive(P("loading_chart")));

  EXPECT_EQ(Text(P("GameInfo/txt_gameName")), "Cricket");
  EXPECT_EQ(Text(P("GameInfo/text_timeLeft")), "2h 30m");
  EXPECT_EQ(Text(P("Panel2/txt_playerJoined")), "PLAYERS JOINED :   4/10");
  EXPECT_EQ(Text(P("Panel2/txt_winningCash")), "<color=#18C244>$</color> 600");
  EXPECT_EQ(Text(P("RulesPanel/Block1/Text")), "Top 5 win");
  EXPECT_EQ(Text(P("RulesPanel/Block3/Text")), "Solo");
  EXPECT_EQ(Text(P("PopUp2/panel/Text")), "Ends at midnight");
  EXPECT_EQ(Text(P("PopUp4/panel/Text")), "Each game uses one");
  // The page's balance comes from the join controller's refresh.
  EXPECT_EQ(Text(P("Head/btn_ownMoney/txt_ownMoney")), "<color=#18C244>$</color> 12.5");

  // The rows hang directly under the scroll rect's own object. The second showing replaces these
  // children but keeps that object, so the pointer can still be used at the end of the test,
  // whereas first and second cannot be relied on after it.
  engine::Transform* rows = page()->scrollRect->transform().GetChild(0) ? &page()->scrollRect->transform() : nullptr;
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->childCount(), 2);
  engine::GameObject* first = rows->GetChild(0)->gameObject();
  engine::GameObject* second = rows->GetChild(1)->gameObject();
  EXPECT_EQ(first->FindChild("txt_rank")->GetComponent<engine::Text>()->text, "Rank : 1");
  EXPECT_EQ(first->FindChild("txt_cash")->GetComponent<engine::Text>()->text, "<color=#18C244>$</color> 500");
  EXPECT_EQ(second->FindChild("txt_rank")->GetComponent<engine::Text>()->text, "Rank : 2 - 5");
  EXPECT_EQ(second->FindChild("txt_cash")->GetComponent<engine::Text>()->text, "<color=#ffb700>*</color> 25");
  // The fee also reaches the join controller as a number, apart from the label text.
  EXPECT_EQ(contest()->entry_fee, 10);

  // A second showing builds the rows again instead of adding to them.
  page()->BackButton();
  // The last argument gives the prize in coins, so the winnings label must change its currency
  // sign as well. Two rows again, not four, shows that the old ones were removed.
  OpenConfirm(Chart("10", "", "4", "0", "0", "500"));
  EXPECT_EQ(rows->childCount(), 2);
  EXPECT_EQ(Text(P("Panel2/txt_winningCash")), "<color=#ffb700>*</color> 500");
}

TEST_F(ConfirmPageTest, ABattleAsksForItsTypesChartAndShowsNoTimeOrPlayers) {
  server().AnswerJson("send_money_chart", Chart());
  contest()->JoinTheBotFightMode("50");
  Frames(3);
  EXPECT_EQ(LastPost("send_money_chart")->Field("type_id"), "50");
  // A battle has neither a closing time nor a player count, so the texts are blank and their icons
  // are hidden too, which avoids an icon beside nothing.
  EXPECT_EQ(Text(P("GameInfo/text_timeLeft")), "");
  EXPECT_EQ(Text(P("Panel2/txt_playerJoined")), "");
  EXPECT_FALSE(IsActive(P("GameInfo/img_clock")));
  EXPECT_FALSE(IsActive(P("Panel2/img_playerJoined")));
}

TEST_F(ConfirmPageTest, BackResetsTheBattleKindAndClosesOnlyWhenOnTop) {
  server().AnswerJson("send_money_chart", Chart());
  contest()->JoinTheBotFightMode("50");
  Frames(3);
  ASSERT_TRUE(gm()->IS_MULTIPLAYER_BOT);
  eh()->error_popUp->SetActive(true);  // another panel above the page
  Frames(1);
  // One press does two things here: it drops the battle kind and closes the popup on top, while
  // the page stays. Only the second press, with the page on top, closes it.
  PressBack();
  EXPECT_FALSE(gm()->IS_MULTIPLAYER_BOT);
  EXPECT_EQ(gm()->CURRENT_CONTEST_TYPE_ID, 0);
  EXPECT_TRUE(IsActive("confirmEnter_panel"));
  EXPECT_FALSE(IsActive("Canvas/error_popUp"));  // that press closed the popup
  PressBack();
  EXPECT_FALSE(IsActive("confirmEnter_panel"));
}

TEST_F(ConfirmPageTest, DuringTheTutorialThePointerShowsAndTheWayBackStays) {
  // Set before the page opens, because the pointer and the event are checked straight after the
  // opening.
  gm()->IS_TUTORIAL = 1;
  OpenConfirm();
  EXPECT_TRUE(IsActive(P("Head/btn_back")));
  EXPECT_TRUE(IsActive(P("BottomPanel/img_thumb")));
  EXPECT_EQ(Text(P("BottomPanel/img_thumb")), "\u25BC");
  EXPECT_EQ(FbEvents("FTUE Select Contest"), 1);
  Tap(P("Head/btn_back"));
  EXPECT_FALSE(IsActive("confirmEnter_panel"));
}

TEST_F(ConfirmPageTest, AChartThatFailsOrDoesNotReadIsNeverShown) {
  server().Answer("send_money_chart", platform::ScriptedAnswer::Network());
  contest()->JoinTheContest("12");
  Frames(3);
  EXPECT_TRUE(IsActive("Canvas/error_connectionPopup"));
  // The loading cover is the sign that no chart has been accepted. In all three failures it has to
  // stay up, so that a player cannot read amounts from an earlier or half-read chart.
  EXPECT_TRUE(IsActive(P("loading_chart")));
  eh()->error_connectionPopup->SetActive(false);
  page()->BackButton();
  Frames(1);

  OpenConfirm(R"({"status":"failed","error":"Contest closed"})");
  EXPECT_EQ(ErrorText(), "Contest closed");
  EXPECT_TRUE(IsActive(P("loading_chart")));
  eh()->error_popUp->SetActive(false);
  page()->BackButton();
  Frames(1);

  // A fee that is not a number is not shown as one.
  OpenConfirm(Chart("ten"));
  EXPECT_EQ(ErrorText(), "Something went wrong. Please try again later.");
  // The label keeps its plain word: neither "ten" nor a price from elsewhere is put in brackets
  // behind it.
  EXPECT_EQ(Text(P("BottomPanel/BtnConfirm")), "Confirm");
  EXPECT_TRUE(IsActive(P("loading_chart")));
}

TEST_F(ConfirmPageTest, AChartAskingForAnInterstitialClearsTheLeaderboardReturn) {
  gm()->OPEN_LEADERBOARD = true;
  std::string chart = Chart();
  // 17 is the length of the text being replaced, with its quotes and colon. The flag changes from
  // 0 to 1 and the rest of the default chart stays, so the flag alone causes the result below.
  chart.replace(chart.find(R"("rankpage_ad":"0")"), 17, R"("rankpage_ad":"1")");
  OpenConfirm(chart);
  EXPECT_FALSE(gm()->OPEN_LEADERBOARD);
  EXPECT_EQ(page()->placementId, "video");
}

}  // namespace
}  // namespace arena::join_test
