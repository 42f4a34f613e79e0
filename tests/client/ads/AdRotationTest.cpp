/*
 * Checks whether the end of a game brings an interstitial, and from which network. Start loads a
 * new scene, writes ranks and a limit into the game manager and lets the ads load;
 * GameOver::ShowAds then decides, and NextShow steps frames until one network's count of opened
 * ads rises. One table covers whether an ad is due, the other who serves it and how long the
 * fallback takes.
 */
#include "tests/client/ads/AdSceneTest.h"

namespace arena::ads_test {
namespace {

class AdRotationTest : public AdSceneTest {
 protected:
  // Ranks of the last join answer, and a game scene whose ads have had time to load.
  void Start(int video, int fb, int admob) {
    // The load comes first because the scene builder creates the game manager object that these
    // settings belong to.
    LoadGame();
    gm()->VIDEO_AD_PRIORITY = video;
    gm()->FB_AD_PRIORITY = fb;
    gm()->ADMOB_AD_PRIORITY = admob;
    // A limit of 1 matches the counter value that a served ad leaves behind, so each following
    // game is due an ad.
    gm()->AD_LIMIT = 1;
    RunFor(2);
  }
  int AllOpened() { return Opened(videoNet()) + Opened(fbNet()) + Opened(mtgNet()) + Opened(admobNet()); }
  // Runs until some network opens an ad (at most `limit` s): its name and when, after the call.
  std::pair<std::string, double> NextShow(double limit = 6) {
    const double t0 = engine::Time::unscaledTime();
    // Ads opened earlier may still be counted, so a show is recognised by a rise above these
    // starting counts.
    const int v = Opened(videoNet()), f = Opened(fbNet()), m = Opened(mtgNet()), a = Opened(admobNet());
    for (double t = 0; t < limit; t += kDt) {
      Frames(1);
      const double at = engine::Time::unscaledTime() - t0;
      if (Opened(videoNet()) > v) return {"video", at};
      if (Opened(fbNet()) > f) return {"fb", at};
      if (Opened(mtgNet()) > m) return {"mintegral", at};
      if (Opened(admobNet()) > a) return {"admob", at};
    }
    return {"none", limit};
  }
};

TEST_F(AdRotationTest, TheDecisionTable) {
  struct Case {
    const char* name;
    int counter, limit;
    float gameTimer;
    int compulsoryTimer, gameId;
    bool challenge, bot, compulsoryBefore;
    bool served;
    int counterAfter;
  };
  // An ad is due when the counter equals the limit, and serving it sets the counter to 1;
  // otherwise the counter grows by one. Equality matters: counter 4 with limit 2 has passed its
  // match and goes on to 5. A game time strictly above the timer also forces an ad, 61 against 60
  // but not 60, except for game 5. The last row sets both challenge and bot: the bot flag wins and
  // leaves the counter untouched.
  const Case cases[] = {
      {"counter reaches the limit", 3, 3, 10, 60, 1, false, false, false, true, 1},
      {"counter below the limit", 2, 3, 10, 60, 1, false, false, false, false, 3},
      {"limit 0 never matches", 5, 0, 10, 60, 1, false, false, false, false, 6},
      {"negative limit never matches", 1, -1, 10, 60, 1, false, false, false, false, 2},
      {"a later join lowered the limit", 4, 2, 10, 60, 1, false, false, false, false, 5},
      {"game time equal to the timer", 1, 3, 60, 60, 1, false, false, false, false, 2},
      {"one second more is compulsory", 1, 3, 61, 60, 1, false, false, false, true, 1},
      {"cricket time never forces one", 1, 3, 500, 60, 5, false, false, false, false, 2},
      {"cricket set it itself", 1, 3, 10, 60, 5, false, false, true, true, 1},
      {"a challenge always", 2, 3, 10, 60, 1, true, false, false, true, 1},
      {"a bot battle never, counter kept", 3, 3, 500, 60, 1, true, true, false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(0, 1, 0);
    gm()->AD_COUNTER = c.counter;
    gm()->AD_LIMIT = c.limit;
    gm()->COMPULSORY_AD_TIMER = c.compulsoryTimer;
    gm()->SELECTED_GAME_ID = c.gameId;
    gm()->IS_CHALLENGE = c.challenge;
    gm()->IS_MULTIPLAYER_BOT = c.bot;
    s().gameOver->game_timer = c.gameTimer;
    s().gameOver->compulsoryShowAd = c.compulsoryBefore;
    s().gameOver->ShowAds();
    EXPECT_EQ(NextShow(1).first, c.served ? "fb" : "none");
    EXPECT_EQ(gm()->AD_COUNTER, c.counterAfter);
    // An ad plays for 5 s, so this lets it close before the next case replaces the scene.
    RunFor(6);
  }
}

TEST_F(AdRotationTest, WithLimitThreeEveryThirdGameGetsOne) {
  Start(0, 1, 0);
  gm()->AD_LIMIT = 3;
  std::vector<bool> shown;
  for (int game = 1; game <= 6; ++game) {
    // A shown interstitial cannot be shown twice, so each game gets a new load; the 2 s that
    // follow cover its 1.5 s.
    s().ads.fb->LoadInterstitial();
    RunFor(2);
    s().gameOver->ShowAds();
    shown.push_back(NextShow(1).first == "fb");
    RunFor(6);
  }
  // The counter runs 1, 2, 3: the third game matches the limit and resets it to 1, and the sixth
  // matches again.
  EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true}));
}

TEST_F(AdRotationTest, TheRankChain) {
  struct Case {
    const char* name;
    int video, fb, admob;
    const char* videoTimeline;  // of the "video" placement, loaded as the game ends
    bool fbLoaded;
    const char* shows;
    double at;  // seconds after the game's end
  };
  // A video that is not ready is waited for until 3 s after the game's end, then the turn passes
  // on. In the second row the load starts 0.1 s before the end, so the video is ready at 1.1 s and
  // first noticed at 1.25 s. When video and Audience Network share rank 1, the video is tried
  // first and the fallback goes to the holder of rank 2, not to the other network at rank 1.
  const Case cases[] = {
      {"video first, ready", 1, 2, 3, "ready after 0 s", true, "video", 0},
      {"video first, ready 1.1 s after the end", 1, 2, 3, "ready after 1.2 s", true, "video", 1.25},
      {"video never ready, then Audience Network", 1, 2, 3, "never ready", true, "fb", 3.0},
      {"video never ready, no Audience Network: Mintegral", 1, 2, 3, "never ready", false, "mintegral", 3.0},
      {"Audience Network first, loaded", 2, 1, 3, "ready after 0 s", true, "fb", 0},
      {"Audience Network first, not loaded: the video poll", 2, 1, 3, "ready after 0 s", false, "video", 0},
      {"Audience Network not loaded, video never: Mintegral", 2, 1, 3, "never ready", false, "mintegral", 3.0},
      {"video and Audience Network share rank 1", 1, 1, 2, "never ready", true, "mintegral", 3.0},
      {"the admob rank first is Mintegral's", 2, 3, 1, "ready after 0 s", true, "mintegral", 0},
      {"nobody holds rank 2", 1, 3, 0, "never ready", true, "none", 6},
      {"all ranks 0", 0, 0, 0, "ready after 0 s", true, "none", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Audience Network starts loading with the scene, so its script has to be in place before
    // Start.
    ASSERT_TRUE(fbNet().ScriptText("", c.fbLoaded ? "ready after 0.5 s; closed after 2 s" : "fails to load"));
    Start(c.video, c.fb, c.admob);
    // The video is scripted and loaded only after Start's 2 s, so that its timeline is measured
    // from the game's end and not from the scene's.
    ASSERT_TRUE(videoNet().ScriptText("video", c.videoTimeline));
    videoNet().Load("video");
    RunFor(0.1);
    const int before = AllOpened();
    s().gameOver->ShowAds();
    auto [who, at] = NextShow();
    EXPECT_EQ(who, c.shows);
    // The network opens its ad in the frame after the show.
    if (who != "none") {
      EXPECT_NEAR(at, c.at, 2.5 * kDt);
    }
    // Counting over all four networks also catches a second one opening alongside the expected
    // one.
    EXPECT_EQ(AllOpened() - before, who == "none" ? 0 : 1);
    RunFor(6);
    for (AdNetwork* n : {&videoNet(), &fbNet(), &mtgNet(), &admobNet()}) n->ClearCalls();
  }
}

// A swapped-in Audience Network interstitial that has not loaded cannot be
// shown: the rotation goes on to the next rank.
TEST_F(AdRotationTest, AnUnloadedSwappedInInterstitialFallsThrough) {
  Start(0, 1, 2);
  ASSERT_TRUE(s().ads.fb->isLoaded);
  // This replaces the loaded interstitial with one that needs 1.5 s, so a show in the same frame
  // has to be refused.
  s().ads.fb->LoadInterstitial();
  EXPECT_FALSE(s().ads.fb->ShowInterstitial());
  s().gameOver->ShowAds();
  EXPECT_EQ(NextShow().first, "mintegral");
  EXPECT_EQ(Opened(fbNet()), 0);
  RunFor(6);
  // Once shown, it stays unavailable until another load has loaded.
  s().ads.fb->LoadInterstitial();
  RunFor(2);
  EXPECT_TRUE(s().ads.fb->ShowInterstitial());
  EXPECT_FALSE(s().ads.fb->ShowInterstitial());
}

}  // namespace
}  // namespace arena::ads_test
