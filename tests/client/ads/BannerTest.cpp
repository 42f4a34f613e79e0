/*
 * Follows the Audience Network banner through its life: which screen edge it takes, how it reacts
 * to a turned device, and its release. The tests read the network's recorded calls, clearing them
 * before a step so that only that step's calls are judged.
 */
#include "engine/media/Screen.h"
#include "tests/client/ads/AdSceneTest.h"

namespace arena::ads_test {
namespace {

class BannerTest : public AdSceneTest {
 protected:
  // Where the banner was last shown: the arguments after the placement.
  std::vector<std::string> LastPlacement() {
    // The first argument is the placement, so the copy starts at the second. Without any call the
    // result is empty and matches no expected edge.
    const platform::VendorCall* c = fbNet().LastCall("ShowBanner");
    if (!c) return {};
    return std::vector<std::string>(c->args.begin() + 1, c->args.end());
  }
};

TEST_F(BannerTest, TheGameDecidesTheEdge) {
  struct Case {
    int gameId;
    bool gameOverAd;
    const char* edge;
  };
  // Game 5 is at the top with either flag, and game 6 moves to the bottom only for the game-over
  // banner. The other games listed stay at the bottom.
  const Case cases[] = {{5, true, "top"}, {5, false, "top"}, {6, false, "top"},
                        {6, true, "bottom"}, {1, true, "bottom"}, {8, false, "bottom"}};
  LoadGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "game " << c.gameId << ", game-over banner " << c.gameOverAd);
    gm()->SELECTED_GAME_ID = c.gameId;
    // Clearing here also means that the Dispose count after the loop covers the last case alone.
    fbNet().ClearCalls();
    s().ads.fb->LoadBanner(c.gameOverAd);
    EXPECT_EQ(fbNet().CountOf("ShowBanner"), 0);  // not before it has loaded
    RunFor(2);
    EXPECT_EQ(LastPlacement(), std::vector<std::string>{c.edge});
  }
  // Each banner replaced the one before it.
  EXPECT_EQ(fbNet().CountOf("Dispose"), 1);
}

TEST_F(BannerTest, TurningTheDeviceKeepsTheEdgeAndARemovedBannerStaysGone) {
  LoadGame();
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  gm()->SELECTED_GAME_ID = 5;
  s().ads.fb->LoadBanner(true);
  RunFor(2);
  fbNet().ClearCalls();
  // One frame is enough: the existing banner is placed again without a new load.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  Frames(1);
  EXPECT_EQ(LastPlacement(), std::vector<std::string>{"top"});
  EXPECT_EQ(s().ads.fb->currentScreenOrientation, engine::ScreenOrientation::LandscapeLeft);

  s().ads.fb->RemoveBanner();
  EXPECT_TRUE(Logged("AdViewTest was destroyed!"));
  fbNet().ClearCalls();
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  Frames(1);
  EXPECT_EQ(fbNet().CountOf("ShowBanner"), 0);
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
}

TEST_F(BannerTest, TheSceneEndReleasesTheManagersAds) {
  LoadGame();
  s().ads.fb->LoadBanner(true);
  RunFor(2);
  fbNet().ClearCalls();
  // Loading again ends the first scene, and with it the managers that own these ads.
  LoadGame();
  EXPECT_GE(fbNet().CountOf("Dispose"), 2);  // the interstitial and the banner
  EXPECT_TRUE(Logged("InterstitialAdTest was destroyed!"));
}

}  // namespace
}  // namespace arena::ads_test
