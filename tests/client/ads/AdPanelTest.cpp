/*
 * Plays rewarded videos through the full-screen panel that InstallAdPanels adds to the networks,
 * and checks the countdown, the blocked screen beneath and the grant that follows. The panels are
 * installed before the scene loads and starts its ads. One test ends the video early with the
 * panel's button, the other lets it run out.
 */
#include <gtest/gtest-spi.h>

#include "client/ads/AdPanel.h"
#include "tests/client/ads/AdSceneTest.h"

namespace arena::ads_test {
namespace {

class AdPanelTest : public AdSceneTest {};

TEST_F(AdPanelTest, ItCountsDownCoversTheScreenAndItsButtonSkipsTheAd) {
  InstallAdPanels(nets());
  LoadGame();
  s().livesPanel->SetActive(true);
  s().livesPanel->FindChild("txt_contestId")->GetComponent<engine::Text>()->text = "42";
  RunFor(2);
  ASSERT_TRUE(Tap("LivesPanel/BtnFBRewardVideo"));
  RunFor(1);
  EXPECT_EQ(Text("AdPanel/Card/Title"), "Advertisement");
  EXPECT_EQ(Text("AdPanel/Card/Unit"), "AudienceNetwork / 100000000000001_200000000000002");
  // The video plays 5 s and 1 s has passed, so 4 remain.
  EXPECT_EQ(Text("AdPanel/Card/Countdown"), "4");
  EXPECT_EQ(Text("AdPanel/BtnCloseAd"), "Skip");
  // The panel covers the screen.
  EXPECT_NONFATAL_FAILURE(Tap("LivesPanel/BtnMintegralRewardVideo"), "cannot tap");
  ASSERT_TRUE(Tap("AdPanel/BtnCloseAd"));
  RunFor(0.1);
  EXPECT_EQ(fbNet().events().back().outcome, platform::AdOutcome::Skipped);
  EXPECT_EQ(Find("AdPanel"), nullptr) << "the panel goes with its ad";
  // Audience Network grants a video closed early.
  EXPECT_TRUE(Logged("FacebookAdsManager: reward granted, lives for contest 42"));
  EXPECT_TRUE(Tap("LivesPanel/BtnMintegralRewardVideo")) << "the screen under it takes taps again";
}

TEST_F(AdPanelTest, AVideoWatchedToItsEndTakesThePanelWithIt) {
  InstallAdPanels(nets());
  LoadGame();
  RunFor(2);
  s().ads.mint->ShowRewardAd();
  RunFor(4.5);
  // With 0.5 s left the countdown still reads 1, as it rounds up; 0.6 s more passes the 5 s end.
  EXPECT_EQ(Text("AdPanel/Card/Countdown"), "1");
  RunFor(0.6);
  EXPECT_EQ(Find("AdPanel"), nullptr);
  EXPECT_TRUE(Logged("MintegralAdsManager: reward granted, lives after the game"));
}

}  // namespace
}  // namespace arena::ads_test
