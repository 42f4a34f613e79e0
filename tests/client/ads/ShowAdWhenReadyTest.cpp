#include <map>

#include "client/ads/ShowAdWhenReady.h"
#include "tests/client/ads/AdSceneTest.h"

namespace arena::ads_test {
namespace {

// A screen that runs the poll on its own object, as the screens do.
class PollScreen : public engine::Component {
 public:
  int fallbacks = 0;
  // The argument type picks the overload: a number counts fallbacks on this component, a function
  // replaces the counter and fixes the first wait at 1 s. The lambda holds this, which fits
  // because the poll runs as this component's own task.
  void Poll(const std::string& placement, double firstWait) {
    StartTask(ShowAdWhenReady(placement, firstWait, [this] { ++fallbacks; }));
  }
  void Poll(const std::string& placement, std::function<void()> fallback) {
    StartTask(ShowAdWhenReady(placement, 1, std::move(fallback)));
  }
};

class ShowAdWhenReadyTest : public AdSceneTest {
 protected:
  void SetUp() override {
    AdSceneTest::SetUp();
    LoadGame();
    // Created after LoadGame, so that the screen belongs to the scene the test runs in.
    screen_ = engine::GameObject::New("PollScreen")->AddComponent<PollScreen>();
  }
  PollScreen* screen() { return screen_; }
  // Scripts the placement's next load and starts it now.
  void Placement(const char* timeline, const std::string& placement = "video") {
    ASSERT_TRUE(videoNet().ScriptText(placement, timeline));
    videoNet().Load(placement);
    Frames(1);  // a load reports in the next frame at the earliest
  }
  // Seconds from `t0` to the video network's newest show, or -1 for none.
  double ShownAt(double t0) {
    const platform::VendorCall* c = videoNet().LastCall("Show");
    // Calls from earlier cases are still recorded, so one older than t0 counts as no show. A show
    // at t0 itself gives 0, which is why none is reported as -1.
    return c && c->at >= t0 ? c->at - t0 : -1;
  }

 private:
  PollScreen* screen_ = nullptr;
};

TEST_F(ShowAdWhenReadyTest, TheTimeline) {
  struct Case {
    const char* name;
    double firstWait;
    const char* timeline;
    double shownAt;  // < 0: not shown
    int fallbacks;
  };
  // The rows fit a test every half second from the end of the first wait, the last one 3 s later.
  // A video ready at 2.3 s therefore waits for the test at 2.5 s, and one ready at 4.05 s misses
  // the test at 4.0 s and leads to the fallback.
  const Case cases[] = {
      {"ready at once, after the first wait", 1, "ready after 0 s", 1.0, 0},
      {"ready at once, no first wait", 0, "ready after 0 s", 0, 0},
      {"ready after 2.3 s: shown at the test at 2.5 s", 1, "ready after 2.3 s", 2.5, 0},
      {"ready just before the last test", 1, "ready after 3.95 s", 4.0, 0},
      {"ready just after the last test", 1, "ready after 4.05 s", -1, 1},
      {"never ready: the fallback at 4 s", 1, "never ready", -1, 1},
      {"never ready, no first wait: the fallback at 3 s", 0, "never ready", -1, 1},
      {"not showable: nothing, and no fallback", 1, "ready after 0 s; not showable", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Placement(c.timeline);
    const double t0 = engine::Time::unscaledTime();
    const int before = screen()->fallbacks;
    screen()->Poll("video", c.firstWait);
    // With a first wait of 1 s the end is at 4 s. The checks fall at 3.95 s, when no fallback may
    // have run yet, and at 4.05 s, when it must have.
    const double end = c.firstWait + 3;
    RunFor(end - 0.05);
    EXPECT_EQ(screen()->fallbacks, before);
    RunFor(0.1);
    EXPECT_EQ(screen()->fallbacks - before, c.fallbacks);
    if (c.shownAt >= 0) {
      // The clock moves in frames, so a show can land up to about a frame after its nominal time.
      EXPECT_NEAR(ShownAt(t0), c.shownAt, 1.5 * kDt);
    } else {
      EXPECT_LT(ShownAt(t0), 0);
    }
    RunFor(6);  // the shown ad ends
  }
}

TEST_F(ShowAdWhenReadyTest, AHiddenScreenEndsItsPollWithoutAnAd) {
  Placement("never ready");
  screen()->Poll("video", 1);
  RunFor(2);
  screen()->gameObject()->SetActive(false);
  // Makes the placement ready after the screen was hidden. A poll that was still alive would show
  // this video and fail the count below.
  Placement("ready after 0 s");
  RunFor(4);
  EXPECT_EQ(screen()->fallbacks, 0);
  EXPECT_EQ(videoNet().CountOf("Show"), 0);
}

TEST_F(ShowAdWhenReadyTest, TwoPollsRunEachOnItsOwnClock) {
  Placement("never ready", "videoAdLive");
  screen()->Poll("videoAdLive", 1);
  RunFor(0.5);
  screen()->Poll("videoAdLive", 1);
  RunFor(3.6);
  // At 4.1 s the first poll has given up and the second, started at 0.5 s, still has until 4.5 s.
  // A shared clock would end both together or restart the first.
  EXPECT_EQ(screen()->fallbacks, 1);  // the first, at 4 s
  RunFor(0.5);
  EXPECT_EQ(screen()->fallbacks, 2);  // the second, half a second later
}

// A game that left the time scale at 0 cannot stall the poll: its waits run on real time.
TEST_F(ShowAdWhenReadyTest, AFrozenGameClockDoesNotStallIt) {
  Placement("ready after 0 s");
  engine::Time::SetTimeScale(0);
  const double t0 = engine::Time::unscaledTime();
  screen()->Poll("video", 1);
  RunFor(1.1);
  EXPECT_NEAR(ShownAt(t0), 1.0, 1.5 * kDt);
  Placement("never ready");
  screen()->Poll("video", 1);
  RunFor(4.1);
  EXPECT_EQ(screen()->fallbacks, 1);
  // The time scale is global, so it is put back before the next test runs.
  engine::Time::SetTimeScale(1);
}

TEST_F(ShowAdWhenReadyTest, EachScreensFallbackChain) {
  enum Chain { kFbThenMintegral, kFbThenAdMob, kFbOnly };
  struct Case {
    const char* name;
    Chain chain;
    bool fbLoaded;
    const char* admobTimeline;  // of the interstitial the home screen's Back requests
    const char* shows;          // the network whose ad opens; "" for none
  };
  // The fallback runs at 4 s, so an AdMob ad ready after 3.5 s is in time and one ready after 4.5
  // s is not. In the third row AdMob is ready as well, and Audience Network must still come first.
  const Case cases[] = {
      {"confirm page: Audience Network loaded", kFbThenMintegral, true, nullptr, "AudienceNetwork"},
      {"confirm page: then Mintegral", kFbThenMintegral, false, nullptr, "Mintegral"},
      {"home: Audience Network loaded", kFbThenAdMob, true, "ready after 1.5 s", "AudienceNetwork"},
      {"home: AdMob loaded within the poll", kFbThenAdMob, false, "ready after 3.5 s", "AdMob"},
      {"home: AdMob not loaded in time", kFbThenAdMob, false, "ready after 4.5 s", ""},
      {"battle result: Audience Network loaded", kFbOnly, true, nullptr, "AudienceNetwork"},
      {"battle result: nothing else", kFbOnly, false, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripted before LoadGame, so that the managers' first requests already follow this case.
    ASSERT_TRUE(fbNet().ScriptText("", c.fbLoaded ? "ready after 0.5 s" : "fails to load"));
    LoadGame();
    auto* poll = engine::GameObject::New("PollScreen")->AddComponent<PollScreen>();
    // Keeps the polled placement empty in every case, so each one has to go through its fallback.
    Placement("never ready");
    s().ads.fb->LoadInterstitial();
    if (c.admobTimeline) {
      ASSERT_TRUE(admobNet().ScriptText(s().ads.admob->interstitial_id, c.admobTimeline));
      s().ads.admob->RequestInterstitial();
    }
    // Taken after the loads and before the poll, so that only ads opened by the fallback count.
    std::map<std::string, int> before;
    for (AdNetwork* n : nets().all()) before[n->vendor()] = Opened(*n);
    std::function<void()> fallback = c.chain == kFbThenMintegral ? FacebookThenMintegral(s().ads.fb, s().ads.mint)
                                     : c.chain == kFbThenAdMob   ? FacebookThenAdMob(s().ads.fb, s().ads.admob)
                                                                 : FacebookOnly(s().ads.fb);
    poll->Poll("video", fallback);
    RunFor(3.95);
    // Nothing may open at 3.95 s, even if a fallback network has been ready for a while: the
    // polled placement gets its full time first.
    for (AdNetwork* n : nets().all()) EXPECT_EQ(Opened(*n), before[n->vendor()]) << n->vendor();
    RunFor(0.1);
    // Looks at every network, so a chain that opened two ads at once would fail as well.
    for (AdNetwork* n : nets().all()) EXPECT_EQ(Opened(*n) - before[n->vendor()], n->vendor() == c.shows ? 1 : 0) << n->vendor();
    if (c.chain == kFbThenAdMob && !*c.shows) {
      EXPECT_TRUE(Logged("Interstitial is not ready yet"));
    }
    RunFor(6);
  }
}

}  // namespace
}  // namespace arena::ads_test
