/*
 * Drives the lobby: its tab bar, the invite pop-up, the screens opened on return from a game, and
 * the ways back out of them. The fixture loads "LoginScene" and opens the lobby by activating the
 * tab handler's object, and that start picks the tab and the screens to show. GameManager outlives
 * scene loads while the panels are made anew, so its counters and OPEN_ flags carry from one
 * ReturnToLobby to the next. Flags must be set before the lobby starts. Besides visibility, the
 * tests check the BackStack, whose order decides what Back closes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/client/core/CoreSceneTest.h"

namespace arena {
namespace {

using testing::CoreSceneTest;

class MainTabHandlerTest : public CoreSceneTest {
 protected:
  void SetUp() override {
    CoreSceneTest::SetUp();
    Load("LoginScene");
    Frames(2);
    ASSERT_NE(tabs(), nullptr);
  }
  // Opens the lobby as a sign-in does.
  void OpenLobby() {
    eh()->login_panel->SetActive(false);  // as a sign-in leaves it
    tabs()->gameObject()->SetActive(true);
    Frames(2);
  }
  // A return from a game: "LoginScene" loads again and the lobby opens.
  void ReturnToLobby() {
    engine::SceneManager::LoadScene("LoginScene");
    Frames(2);
    OpenLobby();
  }
  // Gives the panels' own active flags in table order, so index 0 is the panel for tab id 1.
  std::vector<bool> TabsShown() {
    std::vector<bool> out;
    for (auto& t : tabs()->tabs) out.push_back(t->activeSelf());
    return out;
  }
  // Sums up a button as one string, with i counted from 0. A selected button reads "on black" and
  // an unselected one "off+img1 grey"; a colour that is neither black nor grey adds " ?", which
  // matches no expected value.
  std::string ButtonState(int i) {
    engine::GameObject* b = tabs()->btns[i].get();
    auto* label = b->FindChild("Text")->GetComponent<engine::Text>();
    std::string s = b->FindChild("img2")->activeSelf() ? "on" : "off";
    s += b->FindChild("img1")->activeSelf() ? "+img1" : "";
    s += label->color == engine::Color(0, 0, 0, 1) ? " black" : (label->color == engine::Color(0.5f, 0.5f, 0.5f, 1) ? " grey" : " ?");
    return s;
  }
};

TEST_F(MainTabHandlerTest, ChangeTabFollowsTheStoreBuildRule) {
  OpenLobby();
  struct Case {
    bool store;
    int id;
    std::vector<bool> shown;  // tab panels 0..4
    int selectedButton;       // -1: none
  };
  // Ids count from 1 while panels and buttons count from 0. Store build, id 4: button 4 - 1 = 3 is
  // lit but panel 4 is shown. Otherwise id 4 lights button 3 and shows panel 3.
  const std::vector<Case> cases = {
      {true, 1, {true, false, false, false, false}, 0},
      {true, 2, {false, true, false, false, false}, 1},
      {true, 4, {false, false, false, false, true}, 3},   // the fourth button shows the fifth panel
      {true, 3, {false, false, true, false, false}, 2},   // and any other tab hides it
      {false, 4, {false, false, false, true, false}, 3},
      {false, 5, {false, false, false, false, false}, -1},  // outside 1..4: all hidden, all grey
      {false, 0, {false, false, false, false, false}, -1},
  };
  for (const Case& c : cases) {
    gm()->IS_STORE_BUILD = c.store;
    // Cleared by hand so that a panel left open by the previous case cannot pass for one that
    // ChangeTab opened.
    for (auto& t : tabs()->tabs) t->SetActive(false);
    if (c.store) tabs()->tabs[3]->SetActive(true);  // the store build never touches panel 3
    tabs()->ChangeTab(c.id);
    std::vector<bool> expect = c.shown;
    if (c.store) expect[3] = true;
    EXPECT_EQ(TabsShown(), expect) << "store " << c.store << " id " << c.id;
    // All four buttons are compared, since choosing a tab must also put the earlier choice back to
    // grey.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(ButtonState(i), i == c.selectedButton ? "on black" : "off+img1 grey")
          << "store " << c.store << " id " << c.id << " button " << i;
  }
}

TEST_F(MainTabHandlerTest, TabButtonsSelectTheirTab) {
  OpenLobby();
  EXPECT_EQ(TabsShown(), (std::vector<bool>{true, false, false, false, false}));
  Tap("Canvas/TabHandler/TabBar/BtnAccount");
  // The account button shows the fifth panel, which in the table above is the store build's answer
  // to id 4. The scene therefore runs under that rule unless a test changes it.
  EXPECT_EQ(TabsShown(), (std::vector<bool>{false, false, false, false, true}));
  Tap("Canvas/TabHandler/TabBar/BtnMyContests");
  EXPECT_EQ(TabsShown(), (std::vector<bool>{false, true, false, false, false}));
}

TEST_F(MainTabHandlerTest, InvitePopUpAtTheFifthLobbyStartOnly) {
  // Set ahead of the lobby starts because the ribbon text is put together from it.
  gm()->REF_AMOUNT = "0.05";
  std::vector<bool> shown;
  for (int start = 0; start < 7; ++start) {
    if (start == 0) OpenLobby();
    else ReturnToLobby();
    shown.push_back(tabs()->invite_popUp->activeSelf());
    if (shown.back()) {
      EXPECT_EQ(Text("Canvas/TabHandler/invite_popUp/Panel/img_ribbon/Text"), "Earn Rs.0.05");
      tabs()->invite_popUp->SetActive(false);
    }
  }
  // Index 4 is the fifth start. The counter goes on to 7 without resetting, so the pop-up does not
  // return on the sixth or seventh start.
  EXPECT_EQ(shown, (std::vector<bool>{false, false, false, false, true, false, false}));
  EXPECT_EQ(gm()->SHARE_COUNTER, 7);
}

TEST_F(MainTabHandlerTest, InvitePopUpLeadsToTheInvitePanel) {
  // With four starts already counted, the next one is the fifth and shows the pop-up at once.
  gm()->SHARE_COUNTER = 4;
  OpenLobby();
  ASSERT_TRUE(tabs()->invite_popUp->activeSelf());
  ASSERT_TRUE(Tap("Canvas/TabHandler/invite_popUp/Panel/BtnInvite"));
  Frames(2);
  EXPECT_FALSE(IsActive("Canvas/TabHandler/invite_popUp"));
  EXPECT_TRUE(IsActive("Canvas/TabHandler/inviteFriend_panel"));
  Back();
  Frames(2);
  EXPECT_FALSE(IsActive("Canvas/TabHandler/inviteFriend_panel"));
}

TEST_F(MainTabHandlerTest, NoInviteOnceShared) {
  prefs().SetInt("is_shared", 1);
  for (int start = 0; start < 6; ++start) {
    if (start == 0) OpenLobby();
    else ReturnToLobby();
    EXPECT_FALSE(tabs()->invite_popUp->activeSelf()) << start;
  }
  // Once is_shared is set, lobby starts are not even counted, so the counter stays at 0 after six
  // of them.
  EXPECT_EQ(gm()->SHARE_COUNTER, 0);
}

TEST_F(MainTabHandlerTest, ReturnRouteOpensTheFirstFlaggedScreen) {
  struct Flags {
    bool battle, bot, leaderboard, league, challenges;
  };
  struct Case {
    const char* what;
    Flags set;
    Flags after;
    std::string top;                // BackStack top after the lobby start
    std::string under;              // the entry under it, when it matters
    int selectedTab;                // 1-based
  };
  // The screen that opens uses up its own flag and leaves the others: in the bot case, bot is
  // cleared while leaderboard stays true for a later start. The leaderboard case is the exception,
  // as it clears neither its own flag nor the league flag behind it.
  const std::vector<Case> cases = {
      {"live battle", {true, false, false, false, false}, {false, false, false, false, false},
       "panel_battleLeaderboard", "availableContest_panel", 1},
      {"bot battle before leaderboard", {false, true, true, false, false}, {false, false, true, false, false},
       "panel_battleLeaderboardBot", "availableContest_panel", 1},
      {"leaderboard stays set", {false, false, true, true, false}, {false, false, true, true, false},
       "leaderboard_panel", "availableContest_panel", 1},
      {"contest lobby alone", {false, false, false, true, false}, {false, false, false, false, false},
       "availableContest_panel", "availableGames_panel", 1},
      {"challenges", {false, false, false, false, true}, {false, false, false, false, false}, "panel_challanges",
       "", 3},
      {"nothing", {false, false, false, false, false}, {false, false, false, false, false}, "availableGames_panel",
       "", 1},
  };
  prefs().SetInt("is_shared", 1);  // keeps the invite pop-up out of the way
  for (const Case& c : cases) {
    GameManager& g = *gm();
    g.OPEN_BATTLE_LEADERBOARD = c.set.battle;
    g.OPEN_BATTLE_LEADERBOARD_BOT = c.set.bot;
    g.OPEN_LEADERBOARD = c.set.leaderboard;
    g.OPEN_LEAGUE_SELECTION = c.set.league;
    g.OPEN_CHALLANGES = c.set.challenges;
    // An arbitrary id that the opened board must show in its txt_contestId label.
    g.CURRENT_CONTEST_ID = 314;
    ReturnToLobby();
    EXPECT_EQ(g.OPEN_BATTLE_LEADERBOARD, c.after.battle) << c.what;
    EXPECT_EQ(g.OPEN_BATTLE_LEADERBOARD_BOT, c.after.bot) << c.what;
    EXPECT_EQ(g.OPEN_LEADERBOARD, c.after.leaderboard) << c.what;
    EXPECT_EQ(g.OPEN_LEAGUE_SELECTION, c.after.league) << c.what;
    EXPECT_EQ(g.OPEN_CHALLANGES, c.after.challenges) << c.what;
    ASSERT_NE(stack().Top(), nullptr) << c.what;
    EXPECT_EQ(stack().Top()->name(), c.top) << c.what;
    if (!c.under.empty()) {
      // The entry under the top is at size() - 2, so the size is checked first; with a single
      // entry the index would be -1.
      ASSERT_GE(stack().size(), 2) << c.what;
      EXPECT_EQ(stack().At(stack().size() - 2)->name(), c.under) << c.what;
      if (c.top != "availableContest_panel") {
        EXPECT_EQ(Text("Canvas/TabHandler/" + c.top + "/txt_contestId"), "314") << c.what;
      }
    }
    EXPECT_EQ(ButtonState(c.selectedTab - 1), "on black") << c.what;
    g.OPEN_LEADERBOARD = false;
    g.OPEN_LEAGUE_SELECTION = false;
  }
}


// A tab tap shows that tab and nothing over it, whichever screen was open;
// Back then walks what is really on top.
TEST_F(MainTabHandlerTest, ATabTapClosesTheScreensOverTheTabs) {
  struct Case {
    const char* name;
    std::function<void()> open;
    const char* screen;
  };
  const Case cases[] = {
      {"challenges", [this] { Tap("availableGames_panel/BtnChallenges"); },
       "TabHandler/panel_challanges"},
      {"contest lobby", [this] { Find("availableContest_panel")->SetActive(true); },
       "TabHandler/availableContest_panel"},
      {"leaderboard over the lobby",
       [this] {
         // The order matters: the leaderboard is activated second so that it lies over the contest
         // lobby, and one tab tap then has to close both.
         Find("availableContest_panel")->SetActive(true);
         Find("leaderboard_panel")->SetActive(true);
       },
       "TabHandler/leaderboard_panel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs the fixture again inside the loop so that each case begins with a fresh scene and an
    // empty history. The calls stay paired, because the framework's own TearDown closes the last
    // SetUp.
    TearDown();
    SetUp();
    OpenLobby();
    c.open();
    Frames(2);
    ASSERT_TRUE(IsActive(c.screen));
    Tap("Canvas/TabHandler/TabBar/BtnAccount");
    EXPECT_FALSE(IsActive(c.screen));
    EXPECT_FALSE(IsActive("TabHandler/availableContest_panel"));
    EXPECT_TRUE(IsActive("TabHandler/profile_panel"));
    // The first Back leaves the account tab for the games tab, and the second asks about quitting.
    // Had the closed screen stayed on the BackStack, one of these presses would have gone to it.
    Back();
    Frames(2);
    EXPECT_FALSE(IsActive("TabHandler/profile_panel"));
    EXPECT_TRUE(IsActive("TabHandler/availableGames_panel"));
    EXPECT_FALSE(IsActive("availableGames_panel/quitGame_popUp"));
    Back();
    Frames(2);
    EXPECT_TRUE(IsActive("availableGames_panel/quitGame_popUp"));
    EXPECT_FALSE(IsActive(c.screen));
  }
}

// The on-screen arrows close their own screen, even when the BackStack's
// top is another panel (a tab selected since).
TEST_F(MainTabHandlerTest, EveryFullScreenPanelHasItsWayBack) {
  OpenLobby();
  Find("availableContest_panel")->SetActive(true);
  Frames(2);
  tabs()->ChangeTab(2);
  Frames(1);
  // With myContest_panel on top, an arrow that merely closed the top entry would close the wrong
  // panel. This check makes sure the tap below really meets that situation.
  ASSERT_EQ(stack().Top(), Find("TabHandler/myContest_panel"));
  Tap("availableContest_panel/Header/BtnBack");
  EXPECT_FALSE(IsActive("TabHandler/availableContest_panel"));
  EXPECT_TRUE(IsActive("TabHandler/availableGames_panel"));

  Find("availableContest_panel")->SetActive(true);
  Find("leaderboard_panel")->SetActive(true);
  Frames(2);
  Tap("leaderboard_panel/Header/BtnBack");
  EXPECT_FALSE(IsActive("TabHandler/leaderboard_panel"));
  EXPECT_TRUE(IsActive("TabHandler/availableContest_panel"));
  // The entry must leave the stack along with the panel, or a later Back would be spent on a
  // screen already hidden.
  EXPECT_FALSE(stack().Contains(Find("TabHandler/leaderboard_panel")));

  // The contest lobby is still open from the step above; closing it brings back the games panel,
  // which holds the challenges button.
  Tap("availableContest_panel/Header/BtnBack");
  Tap("availableGames_panel/BtnChallenges");
  Frames(2);
  Tap("panel_challanges/Header/BtnBack");
  EXPECT_FALSE(IsActive("TabHandler/panel_challanges"));
  EXPECT_TRUE(IsActive("TabHandler/availableGames_panel"));
  EXPECT_FALSE(stack().Contains(Find("TabHandler/panel_challanges")));

  for (const char* panel : {"panel_battleLeaderboard", "panel_battleLeaderboardBot"}) {
    SCOPED_TRACE(panel);
    Find(panel)->SetActive(true);
    Frames(2);
    Tap(std::string(panel) + "/Header/BtnBack");
    EXPECT_FALSE(IsActive(std::string("TabHandler/") + panel));
  }
}

}  // namespace
}  // namespace arena
