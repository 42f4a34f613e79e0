/*
 * Feeds server answers and transport errors to the app's error handler and checks the popups,
 * texts, analytics events, back-stack entries and files that result. The fixture loads the sign-in
 * scene, so every test starts with a live handler. Answers go in through HandleError by their
 * status word, and failed connections through ShowError. Later tests press Back on the popups
 * these leave in the stack, sign the player out, and download an update through the link an
 * earlier answer stored.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/BackStack.h"
#include "platform/files/Files.h"
#include "platform/vendors/Analytics.h"
#include "tests/client/core/CoreSceneTest.h"

namespace arena {
namespace {

using testing::CoreSceneTest;

class ErrorHandlerTest : public CoreSceneTest {
 protected:
  void SetUp() override {
    CoreSceneTest::SetUp();
    // The harness must be set up before a scene can load, and the frames let the scene start
    // before the handler is looked up.
    Load("LoginScene");
    Frames(2);
    ASSERT_NE(eh(), nullptr);
  }
  // Every popup the handler can open, by its field.
  std::vector<std::pair<std::string, engine::GameObject*>> Popups() {
    ErrorHandler& e = *eh();
    // The names match the scene objects under the canvas, which one test uses to find a popup
    // again by path. The pointers are borrowed from the handler, so the list is built afresh for
    // each use and not kept across a scene load.
    return {{"update_availablePanel", e.update_availablePanel.get()},
            {"error_connectionPopup", e.error_connectionPopup.get()},
            {"error_loginSession", e.error_loginSession.get()},
            {"error_popUp", e.error_popUp.get()},
            {"withdrawalError_popUp", e.withdrawalError_popUp.get()},
            {"panel_cashNotAvailable", e.panel_cashNotAvailable.get()},
            {"panel_livesNotAvailable", e.panel_livesNotAvailable.get()},
            {"panel_maintenance", e.panel_maintenance.get()},
            {"panel_loginGuest", e.panel_loginGuest.get()}};
  }
  void HideAll() {
    for (auto& [name, g] : Popups())
      if (g) g->SetActive(false);
  }
  // A missing object or component comes back as a marker text, so a wrong path shows up as a
  // readable mismatch and not as a crash.
  static std::string TextAt(engine::GameObject* root, const std::string& path) {
    engine::GameObject* g = root ? root->FindChild(path) : nullptr;
    if (!g) return "<missing " + path + ">";
    auto* t = g->GetComponent<engine::Text>();
    return t ? t->text : "<no text>";
  }
};

TEST_F(ErrorHandlerTest, EveryStatusWordShowsItsPopup) {
  struct Case {
    std::string body;
    std::string popup;      // the one popup shown afterwards; empty: none
    std::string textPath;   // child of the popup holding the message
    std::string text;
    bool hidesLoader;
    std::string event;      // "amount" of the "Error Popups" event; empty: no event
  };
  const std::string signedOut = "You were signed out because your account was logged in on another device.";
  const std::string notActive = "The contest you are trying to join is no longer active.";
  // Some words use the server's error text and others a fixed one: not_active ignores the text it
  // is sent. For no_money the popup shows the server's text while the event carries a fixed label.
  // The entry fee may be a number or a string and is shown as it came, 10 or 12.50. Unknown words
  // and bodies that are not a JSON object open nothing.
  const std::vector<Case> cases = {
      {R"({"status":"failed","error":"Entry closed"})", "error_popUp", "Panel/Text", "Entry closed", false,
       "Entry closed"},
      {R"({"status":"pending","error":"Withdrawal pending"})", "withdrawalError_popUp", "Panel/Text",
       "Withdrawal pending", false, "Withdrawal pending"},
      {R"({"status":"no_login"})", "error_loginSession", "Panel/Text", signedOut, false, signedOut},
      {R"({"status":"not_active","error":"ignored"})", "error_popUp", "Panel/Text", notActive, true, notActive},
      {R"({"status":"empty"})", "", "", "", false, ""},
      {R"({"status":"no_money","error":"Add cash to join"})", "panel_cashNotAvailable", "Panel/Text",
       "Add cash to join", true, "Cash Not Available"},
      {R"({"status":"full","error":"Contest is full"})", "error_popUp", "Panel/Text", "Contest is full", true,
       "Contest is full"},
      {R"({"status":"no_lives","entry_fee":10})", "panel_livesNotAvailable", "Panel/BtnAddLives/text2",
       "Get 3 lives (\u20B910)", true, ""},
      {R"({"status":"no_lives","entry_fee":"12.50"})", "panel_livesNotAvailable", "Panel/BtnAddLives/text2",
       "Get 3 lives (\u20B912.50)", true, ""},
      {R"({"status":"old_version","link":"https://arena.test/qv.apk","features":"a,b"})", "update_availablePanel",
       "Text", "New update available.", true, ""},
      {R"({"status":"maintain_break"})", "panel_maintenance", "", "", true, ""},
      {R"({"status":"guest_not_allowed"})", "panel_loginGuest", "", "", false, ""},
      {R"({"status":"not_match"})", "", "", "", false, ""},
      {R"({"status":"brand_new_word"})", "", "", "", false, ""},
      {R"({"error":"no status"})", "", "", "", false, ""},
      {R"(["status","failed"])", "", "", "", false, ""},
      {"<html>502</html>", "", "", "", false, ""},
      {"", "", "", "", false, ""},
  };
  // Set before the loop because the lives popup copies the current contest, which is checked after
  // it.
  gm()->CURRENT_CONTEST_ID = 42;
  auto* analytics = &this->analytics();
  for (const Case& c : cases) {
    // Every case starts with all popups closed, the loader on and no events. With the loader
    // already on, both hiding it and leaving it alone can be seen.
    HideAll();
    eh()->panel_gameLoader->SetActive(true);
    analytics->ClearEvents();
    eh()->HandleError(c.body);
    if (c.event.empty()) {
      EXPECT_EQ(analytics->CountEvents("Error Popups"), 0) << c.body;
    } else {
      // An ASSERT, since the next line dereferences the last event.
      ASSERT_EQ(analytics->CountEvents("Error Popups"), 1) << c.body;
      EXPECT_EQ(analytics->Last("Error Popups")->Param("amount"), c.event) << c.body;
    }
    for (auto& [name, g] : Popups()) {
      ASSERT_NE(g, nullptr) << name;
      // Compares every popup and not only the expected one, so a word that opened a second popup
      // would fail. An empty name matches none of them.
      EXPECT_EQ(g->activeSelf(), name == c.popup) << c.body << " -> " << name;
    }
    EXPECT_EQ(eh()->panel_gameLoader->activeSelf(), !c.hidesLoader) << c.body;
    if (!c.textPath.empty()) {
      engine::GameObject* popup = Find("Canvas/" + c.popup);
      EXPECT_EQ(TextAt(popup, c.textPath), c.text) << c.body;
    }
  }
  // The lives popup also carries the contest and the broken heart.
  engine::GameObject* lives = eh()->panel_livesNotAvailable.get();
  // Hiding a popup does not clear its texts, so this still reads what the no_lives cases wrote.
  EXPECT_EQ(TextAt(lives, "Panel/txt_contestId"), "42");
  auto* img = lives->FindChild("Panel/Img")->GetComponent<engine::Image>();
  // Checked first, because two missing sprites would compare equal in the next line.
  ASSERT_NE(img->sprite, nullptr);
  EXPECT_EQ(img->sprite, eh()->broken_heart);
}

TEST_F(ErrorHandlerTest, UpdateRowsFollowTheLatestFeatureList) {
  engine::GameObject* panel = eh()->update_availablePanel.get();
  // Reads only the active children of the list, in their order, which leaves hidden ones out.
  auto rows = [&] {
    std::vector<std::string> out;
    engine::GameObject* content = panel->FindChild("ScrollView/Viewport/Content");
    for (auto& child : content->transform().children())
      if (child->activeSelf()) out.push_back(child->GetComponent<engine::Text>()->text);
    return out;
  };
  struct Case {
    std::string features;
    std::vector<std::string> expect;
  };
  // The list is split at each comma and empty parts are kept: "one,,three," gives four rows, the
  // last one from the comma at the end. An empty list still gives one numbered row.
  const std::vector<Case> cases = {
      {"Faster lobby,New games", {"1. Faster lobby", "2. New games"}},
      {"", {"1. "}},
      {"one,,three,", {"1. one", "2. ", "3. three", "4. "}},
      {"only", {"1. only"}},
  };
  for (const Case& c : cases) {
    // The list is pasted into the JSON as it is, so a case must not contain quotes or backslashes.
    eh()->HandleError(R"({"status":"old_version","link":"https://arena.test/v47.apk","features":")" + c.features +
                      "\"}");
    // Read twice because destroying an object takes effect only at the end of the frame. The old
    // rows must already be out of sight here, and the new ones must still be there after the
    // frame.
    EXPECT_EQ(rows(), c.expect) << c.features;
    Frames(1);  // the replaced rows are gone for good at the end of the frame
    EXPECT_EQ(rows(), c.expect) << c.features;
  }
  EXPECT_EQ(eh()->link_toUpdate, "https://arena.test/v47.apk");
  // The object the rows are modelled on has to stay hidden, or it would appear as a row of its
  // own.
  EXPECT_FALSE(panel->FindChild("prefab")->activeSelf());
}

TEST_F(ErrorHandlerTest, ShowErrorAlwaysShowsTheFixedText) {
  // The transport's own message, even an empty one, must not reach the player.
  for (const std::string transport : {"Cannot connect to destination host", "", "HTTP/1.1 500 Internal Server Error"}) {
    eh()->error_connectionPopup->SetActive(false);
    eh()->ShowError(transport);
    EXPECT_TRUE(eh()->error_connectionPopup->activeSelf());
    EXPECT_EQ(Text("Canvas/error_connectionPopup/txt_connectionError"), "Oyeeeee! Looks like something went wrong. We are trying to fix it, please try again!");
  }
}

TEST_F(ErrorHandlerTest, BackClosesOnlyItsOwnPopupOnTop) {
  // Back with an empty stack, during sign-in, changes nothing.
  ASSERT_TRUE(stack().empty());
  Back();
  EXPECT_TRUE(stack().empty());

  // Two popups in turn: each press closes the top one only.
  eh()->HandleError(R"({"status":"failed","error":"first"})");
  eh()->ShowError("down");
  ASSERT_EQ(stack().size(), 2);
  // The popup opened last is on top, so the first press has to close the connection popup and
  // leave the other.
  EXPECT_EQ(stack().Top(), eh()->error_connectionPopup.get());
  Back();
  EXPECT_FALSE(eh()->error_connectionPopup->activeSelf());
  EXPECT_TRUE(eh()->error_popUp->activeSelf());
  Back();
  EXPECT_FALSE(eh()->error_popUp->activeSelf());
  EXPECT_TRUE(stack().empty());

  // A panel of another screen on top: the handler's popup under it stays.
  eh()->HandleError(R"({"status":"maintain_break"})");
  engine::GameObject* other = engine::GameObject::New("OtherScreenPanel");
  stack().Add(other);
  Back();
  // Back leaves both alone: the handler does not close a panel it does not own, nor does it reach
  // past that panel to its own popup.
  EXPECT_TRUE(eh()->panel_maintenance->activeSelf());
  EXPECT_TRUE(other->activeSelf());

  // The guest panel is never closed by Back.
  stack().Remove(other);
  eh()->panel_maintenance->SetActive(false);
  eh()->HandleError(R"({"status":"guest_not_allowed"})");
  // Put in the stack by the test itself, so the press is sure to meet it there.
  stack().Add(eh()->panel_loginGuest.get());
  Back();
  EXPECT_TRUE(eh()->panel_loginGuest->activeSelf());
}

TEST_F(ErrorHandlerTest, ConnectionCloseAndLogOutSwitchTheirPanels) {
  ErrorHandler& e = *eh();
  // Everything is switched on first, so that each panel found closed afterwards was closed by the
  // call.
  for (auto* g : {e.loading_screen.get(), e.loading_screenLeague.get(), e.error_connectionPopup.get()})
    g->SetActive(true);
  e.tabHandler_panel->SetActive(true);
  e.myContest_panel->SetActive(true);
  e.availableContest_panel->SetActive(true);
  e.ClsoeErrorConnectionPopUp();
  EXPECT_FALSE(e.loading_screen->activeSelf());
  EXPECT_FALSE(e.loading_screenLeague->activeSelf());
  EXPECT_FALSE(e.myContest_panel->activeSelf());
  EXPECT_FALSE(e.availableContest_panel->activeSelf());
  EXPECT_TRUE(e.error_connectionPopup->activeSelf());  // left to its own button
  EXPECT_TRUE(e.tabHandler_panel->activeSelf());
  EXPECT_TRUE(e.availableGames_panel->activeSelf());  // the home tab stays

  // A signed-in id other than -1, so that the value after LogOut shows a real change.
  gm()->PLAYER_ID = 9;
  e.loading_gameScreen->SetActive(true);
  e.LogOut();
  EXPECT_FALSE(e.tabHandler_panel->activeSelf());
  EXPECT_FALSE(e.availableGames_panel->activeSelf());
  EXPECT_FALSE(e.loading_gameScreen->activeSelf());
  EXPECT_TRUE(e.login_panel->activeSelf());
  EXPECT_EQ(gm()->PLAYER_ID, -1);  // the sign-in manager's sign-out ran
}

TEST_F(ErrorHandlerTest, UpdateDownloadIsSavedWhole) {
  const std::string apk = platform::Files::persistentDataPath() + "/APK/qv.apk";
  EXPECT_EQ(eh()->apk_path, apk);
  platform::ScriptedAnswer apkAnswer;
  apkAnswer.body = "PK-new-package";
  // The package must be scripted before UpdateVersion asks for it. The address is the one the
  // old_version answer hands to the handler as its link.
  server().Answer("https://arena.test/v47.apk", apkAnswer);
  eh()->HandleError(R"({"status":"old_version","link":"https://arena.test/v47.apk","features":"x"})");
  eh()->UpdateVersion();
  Frames(3);
  auto read = platform::Files::ReadAllBytes(apk);
  // Stops here with the file error if nothing was saved, before the contents are compared.
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.text(), "PK-new-package");
  EXPECT_EQ(server().LastTo("https://arena.test/v47.apk")->method, "GET");

  // A failed download leaves the saved file as it was.
  server().AnswerStatus("https://arena.test/v48.apk", 404, "gone");
  // Sets the link directly, without another old_version answer, so only the download differs from
  // the first part.
  eh()->link_toUpdate = "https://arena.test/v48.apk";
  eh()->UpdateVersion();
  Frames(3);
  // The earlier package must survive, so the error page's body may not be written over it.
  EXPECT_EQ(platform::Files::ReadAllBytes(apk).text(), "PK-new-package");
}

TEST_F(ErrorHandlerTest, SaveApkReportsAFolderThatCannotBeMade) {
  const std::string base = platform::Files::persistentDataPath();
  // An ordinary file takes the name the path needs for a folder, so creating the folders below it
  // has to fail.
  ASSERT_TRUE(platform::Files::WriteAllText(base + "/blocker", "a file where a folder should be"));
  EXPECT_FALSE(ErrorHandler::SaveApk(base + "/blocker/APK/qv.apk", {1, 2, 3}));
  std::string shown = base + "/blocker/APK/qv.apk";
  // The log writes the path with backslashes, so the expected text is converted in the same way.
  std::replace(shown.begin(), shown.end(), '/', '\\');
  // Guards the index two from the end in the next line.
  ASSERT_GE(log().size(), 2u);
  EXPECT_EQ(log()[log().size() - 2], "Failed To Save Data to: " + shown);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the system's own wording open.
  EXPECT_EQ(log().back().rfind("Error: ", 0), 0u);

  // Neither fresh nor APK exists yet, so SaveApk has to create both levels before it writes.
  EXPECT_TRUE(ErrorHandler::SaveApk(base + "/fresh/APK/qv.apk", {7, 8}));
  EXPECT_EQ(platform::Files::ReadAllBytes(base + "/fresh/APK/qv.apk").bytes, (std::vector<uint8_t>{7, 8}));
}

}  // namespace
}  // namespace arena
