/*
 * Exercises the session object GameManager through its wake: what it takes from the plain and the
 * protected store, how a second copy gives way to the first, and when analytics start. The stores
 * are filled before a scene load or a SetActive(true) wakes the object, because the wake is when
 * they are read. Tests that need a field set or seen before the wake add the component to an
 * inactive holder. The name lookup needs no scene and runs on a bare object.
 */
#include <gtest/gtest.h>

#include "client/core/SessionAnalytics.h"
#include "platform/vendors/Analytics.h"
#include "tests/client/core/CoreSceneTest.h"

namespace arena {
namespace {

using testing::CoreSceneTest;

class GameManagerTest : public CoreSceneTest {
 protected:
  // Looks at root objects alone, so a GameManager placed lower in a hierarchy would not be
  // counted.
  int CopiesAlive() {
    int n = 0;
    engine().ForEachRoot([&](engine::GameObject* g) {
      if (g->GetComponent<GameManager>()) ++n;
      return true;
    });
    return n;
  }
};

TEST_F(GameManagerTest, FirstWakeFormsTheAddressesAndAFirstRunSession) {
  Load("LoginScene");
  GameManager* g = gm();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->main_host, "https://arena.test/admin/store/");
  EXPECT_EQ(g->clan_host, "https://arena.test/admin/clan/");
  EXPECT_EQ(g->upload_imageUrl, "https://arena.test/admin/uploads/");
  EXPECT_EQ(g->paytm_withdrawUrl, "https://arena.test/admin/paytm_controller/wm_withdraw");
  EXPECT_EQ(g->paytm_superWithdrawUrl, "https://arena.test/admin/paytm_controller/super_withdraw");
  // A first run: nobody signed in, tutorials on.
  EXPECT_EQ(g->PLAYER_ID, 0);
  EXPECT_EQ(g->IS_TUTORIAL, 1);
  EXPECT_EQ(g->CLAN_LOGO_ID, 0);
  EXPECT_TRUE(g->LOGIN_TOKEN.empty());
  EXPECT_TRUE(g->gameObject()->scene()->isPersistent());
}

TEST_F(GameManagerTest, ClanLogoIsOneUntilTheWakeReadsTheStore) {
  // -1 means the key was never written. It has to come first, because the later rounds leave
  // clan_logo_id in the prefs.
  for (int stored : {-1, 0, 3}) {
    if (stored >= 0) prefs().SetInt("clan_logo_id", stored);
    engine::GameObject* holder = engine::GameObject::New("holder");
    // An inactive holder puts off the wake, so the field's initial 1 can be seen. After the wake a
    // missing key gives 0, not 1.
    holder->SetActive(false);
    auto* g = holder->AddComponent<GameManager>();
    EXPECT_EQ(g->CLAN_LOGO_ID, 1);
    holder->SetActive(true);
    EXPECT_EQ(g->CLAN_LOGO_ID, stored < 0 ? 0 : stored);
    engine::Destroy(holder);
    // The instance must be cleared before the next round, or the new holder would count as a
    // second copy and remove itself without reading the store.
    Frames(1);
    EXPECT_EQ(GameManager::instance, nullptr);
  }
}

TEST_F(GameManagerTest, SecondCopyRemovesItselfAndLeavesTheFirstUntouched) {
  Load("StartUp");
  GameManager* first = gm();
  ASSERT_NE(first, nullptr);
  // These values are set in memory and not in the prefs, so finding them unchanged after two more
  // scene loads shows that the first object survived and was not set up again.
  first->PLAYER_ID = 77;
  first->SHARE_COUNTER = 3;
  first->OPEN_LEADERBOARD = true;
  prefs().SetInt("player_id", 5);  // a second wake would have read this
  RunFor(2.6);                     // the start-up scene loads "LoginScene", which holds a copy
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
  // Brings in yet another copy; the frames after it give that copy time to wake and be removed
  // before the count.
  engine::SceneManager::LoadScene("LoginScene");
  Frames(3);
  EXPECT_EQ(gm(), first);
  EXPECT_EQ(first->PLAYER_ID, 77);
  EXPECT_EQ(first->SHARE_COUNTER, 3);
  EXPECT_TRUE(first->OPEN_LEADERBOARD);
  EXPECT_EQ(CopiesAlive(), 1);
}

TEST_F(GameManagerTest, RestoresTheSavedSession) {
  prefs().SetInt("player_id", 12);
  prefs().SetString("player_name", "Asha");
  prefs().SetString("fbPic_url", "https://fb.example/p.jpg");
  prefs().SetString("pic_url", "p12.png");
  prefs().SetString("firebase_token", "fcm-1");
  prefs().SetInt("is_tutorial", 0);
  prefs().SetString("ref_code", "ASHA12");
  prefs().SetInt("clan_id", 4);
  prefs().SetInt("clan_logo_id", 2);
  prefs().SetString("CUSTOM_ADD_LINK2", "https://partner.example/2");
  secrets().Set("login_token", "tok-12");
  Load("LoginScene");
  GameManager& g = *gm();
  EXPECT_EQ(g.PLAYER_ID, 12);
  EXPECT_EQ(g.PLAYER_NAME, "Asha");
  EXPECT_EQ(g.PLAYER_FB_URL, "https://fb.example/p.jpg");
  EXPECT_EQ(g.PLAYER_PIC_URL, "p12.png");
  EXPECT_EQ(g.FIREBASE_TOKEN, "fcm-1");
  EXPECT_EQ(g.IS_TUTORIAL, 0);
  EXPECT_EQ(g.REF_CODE, "ASHA12");
  EXPECT_EQ(g.CLAN_ID, 4);
  EXPECT_EQ(g.CLAN_LOGO_ID, 2);
  EXPECT_EQ(g.LOGIN_TOKEN, "tok-12");
  EXPECT_EQ(g.CUSTOM_ADD_LINK1, "");
  EXPECT_EQ(g.CUSTOM_ADD_LINK2, "https://partner.example/2");
}

TEST_F(GameManagerTest, LoginTokenLeftInPlainPrefsMovesToTheProtectedStore) {
  struct Case {
    const char* what;
    std::optional<std::string> plain, secure;
    std::string expect;
  };
  const std::vector<Case> cases = {
      {"earlier build", "old-token", std::nullopt, "old-token"},
      {"both: the protected one wins", "old-token", "new-token", "new-token"},
      {"protected only", std::nullopt, "new-token", "new-token"},
      {"neither", std::nullopt, std::nullopt, ""},
      {"empty plain entry", "", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    // Both stores start empty for each case, since the previous case may have left a token in the
    // protected one.
    prefs().DeleteAll();
    secrets().DeleteAll();
    if (c.plain) prefs().SetString("login_token", *c.plain);
    if (c.secure) secrets().Set("login_token", *c.secure);
    Load("LoginScene");
    EXPECT_EQ(gm()->LOGIN_TOKEN, c.expect) << c.what;
    EXPECT_FALSE(prefs().HasKey("login_token")) << c.what;
    // When there is no token the lookup must return its fallback. An empty plain entry is
    // therefore deleted and not carried over as an empty secret.
    EXPECT_EQ(secrets().Get("login_token", "<none>"), c.expect.empty() ? "<none>" : c.expect) << c.what;
    engine::Destroy(gm()->gameObject());  // the next case wakes a first copy again
    Frames(1);
  }
}

TEST_F(GameManagerTest, AnalyticsOnlyWhileSwitchedOn) {
  auto* analytics = &this->analytics();
  engine::GameObject* holder = engine::GameObject::New("holder");
  holder->SetActive(false);
  // The switch is read during the wake, so it has to be cleared while the holder is still
  // inactive.
  holder->AddComponent<GameManager>()->IS_FLURRY_ON = false;
  holder->SetActive(true);
  EXPECT_FALSE(analytics->sessionStarted());
  SessionAnalytics::LogEvent("Login");
  EXPECT_EQ(analytics->CountEvents("Login"), 0);
  // This object must be gone before the scene loads; otherwise the scene's own GameManager would
  // remove itself as a second copy and its switched-on flag would have no effect.
  engine::Destroy(holder);
  Frames(1);

  Load("LoginScene");  // the scene switches it on
  EXPECT_TRUE(analytics->sessionStarted());
  EXPECT_EQ(analytics->apiKey(), AppConfig::DefaultAnalyticsKey());
  EXPECT_TRUE(analytics->errorReports());
  EXPECT_EQ(analytics->userId(), "0");
  EXPECT_EQ(analytics->appVersion(), "46");
}

TEST(GameManagerNames, ReturnGameNameTakesTheFirstMatch) {
  engine::Engine e;
  GameManager g;
  EXPECT_EQ(g.ReturnGameName(5), std::nullopt);  // no list yet
  g.gsData = std::make_shared<GameSelectionData>();
  g.gsData->game_id = {3, 5, 5, 7};
  // Id 7 is at index 3 but the names end at index 2, so the lookup must give nullopt and not read
  // past the list. Id 5 stops at index 1, before "Cricket Two".
  g.gsData->game_name = {"Snake", "Cricket", "Cricket Two"};  // shorter than the ids
  EXPECT_EQ(g.ReturnGameName(5), "Cricket");
  EXPECT_EQ(g.ReturnGameName(3), "Snake");
  EXPECT_EQ(g.ReturnGameName(9), std::nullopt);
  EXPECT_EQ(g.ReturnGameName(7), std::nullopt);
}

}  // namespace
}  // namespace arena
