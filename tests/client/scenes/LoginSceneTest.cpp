/*
 * Drives the start-up and login scenes frame by frame and checks the structure that the lobby's
 * screens rely on. The first tests cover the timed scene change, the object paths and the error
 * handler's references. The next ones show panels and press Back, comparing the back stack with
 * what is visible, since a panel joins the stack when activated and leaves it when hidden. Tests
 * that need the lobby go through OpenLobby, which hides the login panel before the tabs are shown.
 * The last test measures the loading spinner's rotation over simulated time.
 */
#include <gtest/gtest.h>

#include "client/account/AuthenticationManager.h"
#include "client/core/LoadingScreen.h"
#include "tests/client/core/CoreSceneTest.h"

namespace arena {
namespace {

using testing::CoreSceneTest;

class LoginSceneTest : public CoreSceneTest {
 protected:
  // The frames after the load let the scene's start-up code run before panels are switched, and
  // those at the end let the home tab open and enter the back stack.
  void OpenLobby() {
    Load("LoginScene");
    Frames(2);
    eh()->login_panel->SetActive(false);  // as a sign-in leaves it
    tabs()->gameObject()->SetActive(true);
    Frames(2);
  }
  engine::GameObject* Panel(const std::string& name) {
    return Find("Canvas/TabHandler/" + name);
  }
  // Lists the stack from bottom to top, so the last name is the panel that Back would close next.
  // An entry whose object no longer exists is listed as <gone> instead of being dereferenced.
  std::vector<std::string> StackNames() {
    std::vector<std::string> out;
    for (int i = 0; i < stack().size(); ++i) out.push_back(stack().At(i) ? stack().At(i)->name() : "<gone>");
    return out;
  }
};

TEST_F(LoginSceneTest, StartUpLoadsLoginSceneAfterTwoAndAHalfSeconds) {
  Load("StartUp");
  // The two runs bracket the 2.5 second delay: at 2.4 s the old scene must still be active, and at
  // 2.4 + 0.2 = 2.6 s the new one must be.
  RunFor(2.4);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "StartUp");
  RunFor(0.2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
  EXPECT_NE(eh(), nullptr);
  EXPECT_EQ(engine().SceneNameAt(0), "StartUp");
  EXPECT_EQ(engine().SceneNameAt(1), "LoginScene");
}

TEST_F(LoginSceneTest, NamedObjectsAreWhereTheScreensLookForThem) {
  Load("LoginScene");
  const std::vector<std::string> paths = {
      "error_popUp/Panel/Text",
      "withdrawalError_popUp/Panel/Text",
      "error_loginSession/Panel/Text",
      "panel_cashNotAvailable/Panel/Text",
      "error_connectionPopup/txt_connectionError",
      "panel_livesNotAvailable/Panel/Img",
      "panel_livesNotAvailable/Panel/txt_contestId",
      "panel_livesNotAvailable/Panel/BtnAddLives/text2",
      "update_availablePanel/Text",
      "update_availablePanel/prefab",
      "update_availablePanel/ScrollView/Viewport/Content",
      "panel_maintenance",
      "panel_gameLoader",
      "TabHandler/invite_popUp/Panel/img_ribbon/Text",
      "TabHandler/leaderboard_panel/txt_contestId",
      "TabHandler/panel_battleLeaderboard/txt_contestId",
      "TabHandler/panel_battleLeaderboardBot/txt_contestId",
  };
  engine::GameObject* canvas = Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  // EXPECT is used in the loops so that one run reports every missing path, while the canvas
  // itself needs ASSERT because it is dereferenced.
  for (const auto& p : paths) EXPECT_NE(canvas->FindChild(p), nullptr) << p;
  for (const char* screen : {"availableGames_panel", "availableContest_panel", "confirmEnter_panel",
                             "leaderboard_panel", "myContest_panel", "profile_panel", "wallet_panel", "team_panel",
                             "panel_challanges", "panel_botBattle"})
    EXPECT_NE(canvas->FindChild(std::string("TabHandler/") + screen), nullptr) << screen;
  for (int i = 0; i < 4; ++i) {
    engine::GameObject* b = tabs()->btns[i].get();
    EXPECT_NE(b->FindChild("img1"), nullptr);
    EXPECT_NE(b->FindChild("img2"), nullptr);
  }
  EXPECT_EQ(tabs()->tabs.size(), 5u);
  // Every reference of the error handler is wired.
  ErrorHandler& e = *eh();
  // The list holds pointers to the reference fields, so each reference is tested for being set
  // without naming it twice. signOut and broken_heart are checked separately below.
  for (auto* r : {&e.update_availablePanel, &e.error_connectionPopup, &e.error_loginSession, &e.error_popUp,
                  &e.withdrawalError_popUp, &e.panel_gameLoader, &e.panel_cashNotAvailable,
                  &e.panel_livesNotAvailable, &e.panel_maintenance, &e.panel_loginGuest, &e.login_panel,
                  &e.availableGames_panel, &e.myContest_panel, &e.availableContest_panel, &e.profile_panel,
                  &e.confirmEnter_panel, &e.leaderboard_panel, &e.tabHandler_panel, &e.loading_gameScreen,
                  &e.loading_screen, &e.loading_screenSignUp, &e.loading_screenLeague})
    EXPECT_TRUE(static_cast<bool>(*r));
  EXPECT_TRUE(static_cast<bool>(e.signOut));
  EXPECT_NE(e.broken_heart, nullptr);
}

TEST_F(LoginSceneTest, PopupsStandInTheBackStackWhileShown) {
  OpenLobby();
  ErrorHandler& e = *eh();
  for (auto* r : {&e.update_availablePanel, &e.error_connectionPopup, &e.error_loginSession, &e.error_popUp,
                  &e.withdrawalError_popUp, &e.panel_gameLoader, &e.panel_cashNotAvailable,
                  &e.panel_livesNotAvailable, &e.panel_maintenance}) {
    engine::GameObject* popup = r->get();
    popup->SetActive(true);
    // No frame runs between SetActive and this check, so a popup has to enter the stack during
    // activation itself, and leave it the same way when hidden.
    EXPECT_EQ(stack().Top(), popup) << popup->name();
    popup->SetActive(false);
    EXPECT_FALSE(stack().Contains(popup)) << popup->name();
  }
  // The sign-in popups too, and Back closes them.
  for (const char* name : {"ErrorPopupSignIn", "BonusCash_popUp", "DailyRewardPanel"}) {
    engine::GameObject* popup = Find(std::string("Canvas/") + name);
    ASSERT_NE(popup, nullptr) << name;
    popup->SetActive(true);
    EXPECT_EQ(stack().Top(), popup) << name;
    // Here the popup is closed through Back instead of SetActive, which must both hide the object
    // and take it off the stack. A hidden panel left on the stack would swallow the next Back
    // press.
    Back();
    EXPECT_FALSE(popup->activeSelf()) << name;
    EXPECT_FALSE(stack().Contains(popup)) << name;
  }
}

TEST_F(LoginSceneTest, BackClosesOnePanelPerPress) {
  OpenLobby();
  // home, then the contest lobby, the leaderboard over it and an error popup.
  Panel("availableContest_panel")->SetActive(true);
  Panel("leaderboard_panel")->SetActive(true);
  // A failed status makes the handler open error_popUp, which becomes the fourth and topmost
  // entry.
  eh()->HandleError(R"({"status":"failed","error":"x"})");
  // The order matters as much as the contents: the Back presses below must remove these names from
  // the right, one at a time.
  ASSERT_EQ(StackNames(), (std::vector<std::string>{"availableGames_panel", "availableContest_panel",
                                                    "leaderboard_panel", "error_popUp"}));
  Back();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"availableGames_panel", "availableContest_panel",
                                                    "leaderboard_panel"}));
  Back();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"availableGames_panel", "availableContest_panel"}));
  Back();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"availableGames_panel"}));
  EXPECT_TRUE(Panel("availableGames_panel")->activeSelf());
  Back();  // home on top: nothing closes here
  // The quit popup opened by this press does not enter the stack, so home remains the sole entry.
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"availableGames_panel"}));

  // A tab screen goes back to the home tab (once the quit popup that Back
  // opened, which dims the tab bar, is answered).
  Tap("availableGames_panel/quitGame_popUp/Panel/BtnStay");
  // Switching tabs replaces the home entry instead of stacking on it, so the list still holds one
  // name.
  Tap("Canvas/TabHandler/TabBar/BtnMyContests");
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"myContest_panel"}));
  // With one tab screen left, Back must swap it for home. Just closing it would leave the lobby
  // with an empty stack and no screen.
  Back();
  EXPECT_EQ(StackNames(), (std::vector<std::string>{"availableGames_panel"}));
  EXPECT_FALSE(Panel("myContest_panel")->activeSelf());
}

TEST_F(LoginSceneTest, SpinnerTurnsHalfATurnPerSecond) {
  Load("LoginScene");
  auto* overlay = eh()->loading_screen.get();
  auto* spin = overlay->GetComponent<LoadingScreen>();
  ASSERT_NE(spin, nullptr);
  // The speed is in degrees per second, and the negative sign makes the turn clockwise.
  EXPECT_FLOAT_EQ(spin->rotateSpeed, -180);
  overlay->SetActive(true);
  auto angle = [&] { return spin->rectComponent->transform().localEulerAngles().z; };
  // 0.5 s at -180 degrees per second gives -90, which reads back as 270 because Euler angles are
  // reported from 0 to 360.
  RunFor(0.5);
  EXPECT_NEAR(angle(), 270, 0.5);  // a quarter turn clockwise
  // The total is now 2 s, or -360 degrees, which brings the spinner back to where it began.
  RunFor(1.5);
  float a = angle();
  // A full turn can end just on either side of zero and read as 0.1 or 359.9, so both ends of the
  // range are accepted.
  EXPECT_TRUE(a < 0.5f || a > 359.5f) << a;
}

}  // namespace
}  // namespace arena
