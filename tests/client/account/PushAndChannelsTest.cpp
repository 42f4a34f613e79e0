#include <string>
#include <vector>

#include "tests/client/account/SignInFixture.h"

namespace arena::signin_test {
namespace {

TEST_F(SignInTest, ARenewedPushTokenReplacesTheStoredOneAndNeverReachesTheLog) {
  Start();
  RunFor(1.5);
  const std::string first = vendors().push->token();
  EXPECT_EQ(gm()->FIREBASE_TOKEN, first);
  EXPECT_EQ(prefs().GetString("firebase_token"), first);

  vendors().push->RefreshToken("renewed-push-token-0002");
  RunFor(0.1);
  EXPECT_EQ(gm()->FIREBASE_TOKEN, "renewed-push-token-0002");
  EXPECT_EQ(prefs().GetString("firebase_token"), "renewed-push-token-0002");
  EXPECT_TRUE(Logged("push registration token"));
  EXPECT_FALSE(Logged(first));
  EXPECT_FALSE(Logged("renewed-push-token-0002"));
}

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

}  // namespace
}  // namespace arena::signin_test
