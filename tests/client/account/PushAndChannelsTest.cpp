/*
 * Loads the login scene and checks two start-up jobs of the client: storing the push registration
 * token and creating the Android notification channels. The test vendor services stand in for the
 * phone: one hands out and renews the token, the other records the plug-in calls in order. Plug-in
 * settings and the log outlive a restart of the app, so the tests clear the call list and compare
 * the log against a mark taken beforehand.
 */
#include <string>
#include <vector>

#include "tests/client/account/SignInFixture.h"

namespace arena::signin_test {
namespace {

// The first token is read back from the push service rather than spelled out, then a renewal with
// a known text must overwrite it both in the session object and in the protected store. The log
// may say that a token came in, but must hold neither value.
TEST_F(SignInTest, ARenewedPushTokenReplacesTheStoredOneAndNeverReachesTheLog) {
  Start();
  RunFor(1.5);
  const std::string first = vendors().push->token();
  EXPECT_EQ(gm()->FIREBASE_TOKEN, first);
  // A credential: kept in the protected store, never in the plain one.
  EXPECT_EQ(secrets().Get("firebase_token"), first);
  EXPECT_FALSE(prefs().HasKey("firebase_token"));

  vendors().push->RefreshToken("renewed-push-token-0002");
  RunFor(0.1);
  EXPECT_EQ(gm()->FIREBASE_TOKEN, "renewed-push-token-0002");
  EXPECT_EQ(secrets().Get("firebase_token"), "renewed-push-token-0002");
  EXPECT_FALSE(prefs().HasKey("firebase_token"));
  EXPECT_TRUE(Logged("push registration token"));
  EXPECT_FALSE(Logged(first));
  EXPECT_FALSE(Logged("renewed-push-token-0002"));
}

// Rows after "phone" take away one precondition at a time. In "no instance" the lookup itself is
// still recorded, but no create call may follow it.
TEST_F(SignInTest, NotificationChannelsAreCreatedOnlyOnThePhone) {
  struct Case {
    const char* what;
    bool android, activity, cls, instance;
    std::vector<std::string> calls;
    const char* logged;  // part of the error line, or null
  };
  const std::string create = "createNotificationChannels " + platform::AndroidActivity{}.name;
  const std::vector<Case> cases = {
      {"desktop", false, true, true, true, {}, nullptr},
      {"phone", true, true, true, true, {"getInstance", create}, nullptr},
      {"no activity", true, false, true, true, {}, "activity"},
      {"no plug-in class", true, true, false, true, {}, "class"},
      {"no instance", true, true, true, false, {"getInstance"}, "getInstance"},
  };
  for (const Case& c : cases) {
    platform::NotificationChannelPlugin* plugin = vendors().channels;
    plugin->android = c.android;
    plugin->hasActivity = c.activity;
    plugin->hasClass = c.cls;
    plugin->hasInstance = c.instance;
    plugin->calls.clear();
    // The log keeps growing across rows, so the search for the error line starts at this mark.
    const size_t logBefore = log().size();
    Restart();
    EXPECT_EQ(plugin->calls, c.calls) << c.what;
    bool errorLine = false;
    for (size_t i = logBefore; i < log().size(); ++i)
      errorLine |= log()[i].find("Notification channels") != std::string::npos;
    EXPECT_EQ(errorLine, c.logged != nullptr) << c.what;
    if (c.logged) {
      EXPECT_TRUE(Logged(c.logged)) << c.what;
    }
  }
}

TEST_F(SignInTest, PushTokenAndChannelsAreSetUpOncePerRunNotOnEveryLobbyLoad) {
  platform::NotificationChannelPlugin* plugin = vendors().channels;
  plugin->android = true;
  const std::vector<std::string> once = {"getInstance",
                                         "createNotificationChannels " + platform::AndroidActivity{}.name};
  // Adds 1 for a line that mentions the token and 0 otherwise.
  auto tokenLines = [&] {
    int n = 0;
    for (const std::string& line : log()) n += line.find("push registration token") != std::string::npos;
    return n;
  };
  // The start-up pass has to run first, while no session object exists yet; the second pass gets
  // its new run from Restart, which destroys that object.
  for (const bool viaStartUp : {true, false}) {
    const char* what = viaStartUp ? "through the start-up scene" : "straight into LoginScene";
    plugin->calls.clear();
    const int linesBefore = tokenLines();
    if (viaStartUp) {
      Load("StartUp");
      RunFor(3);
      ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene") << what;
      // The token is in before the first sign-in request can go out.
      EXPECT_EQ(gm()->FIREBASE_TOKEN, vendors().push->token()) << what;
    } else {
      Restart();
      RunFor(1.5);
    }
    // Start reloads the lobby but keeps the session object, unlike Restart, so the set-up must not
    // happen again.
    for (int game = 0; game < 2; ++game) {  // two returns from a game
      Start();
      RunFor(1.5);
    }
    EXPECT_EQ(plugin->calls, once) << what;
    EXPECT_EQ(tokenLines() - linesBefore, 1) << what;

    // The one handler keeps listening for the whole run.
    const std::string renewed = std::string("renewed-") + (viaStartUp ? "a" : "b");
    vendors().push->RefreshToken(renewed);
    RunFor(0.1);
    EXPECT_EQ(gm()->FIREBASE_TOKEN, renewed) << what;
    EXPECT_EQ(secrets().Get("firebase_token"), renewed) << what;
  }
}

}  // namespace
}  // namespace arena::signin_test
