/*
 * Covers the rewarded-video buttons: which network a panel offers, when a button can be clicked,
 * what a finished video grants and which analytics events go out. Ready scripts each network
 * before loading the scene, then the tests open a panel or call a button's method and compare
 * active buttons, log lines and recorded events. Later tests switch IS_FLURRY_ON to separate gated
 * events from rewards and Facebook app events, which do not depend on it.
 */
#include "client/ads/RewardButtonPreference.h"
#include "client/analytics/FBEvents.h"
#include "client/analytics/FlurryEvents.h"
#include "tests/client/ads/AdSceneTest.h"

namespace arena::ads_test {
namespace {

class RewardButtonTest : public AdSceneTest {
 protected:
  // Each network's rewarded video ready or not once the scene has started.
  void Ready(bool video, bool fb, bool mint) {
    // The scripts precede LoadGame because Audience Network and Mintegral begin loading with the
    // scene. The video network is loaded by hand below, and the final 1 s covers the 0.5 s
    // timelines.
    ASSERT_TRUE(videoNet().ScriptText("rewardedVideo", video ? "ready after 0.5 s" : "never ready"));
    ASSERT_TRUE(fbNet().ScriptText("", fb ? "ready after 0.5 s" : "fails to load"));
    ASSERT_TRUE(mtgNet().ScriptText("", mint ? "ready after 0.5 s" : "fails to load"));
    LoadGame();
    videoNet().Load("rewardedVideo");
    RunFor(1);
  }
  std::vector<std::string> Shown(const std::string& panel) {
    std::vector<std::string> out;
    // The list has a fixed order and keeps every active button, so a panel that offers two
    // networks at once fails the comparison.
    for (const char* b : {"BtnVideoRewardVideo", "BtnFBRewardVideo", "BtnMintegralRewardVideo"})
      if (IsActive(panel + "/" + b)) out.push_back(b);
    return out;
  }
};

using Buttons = std::vector<std::string>;

TEST_F(RewardButtonTest, EachPanelOffersTheFirstReadyNetworkInItsOwnOrder) {
  struct Case {
    bool video, fb, mint;
    Buttons lives, extraChance;
    bool any;
  };
  // The lives panel prefers video, then Audience Network, then Mintegral; the extra-chance panel
  // prefers Mintegral, then video, then Audience Network. With only Audience Network and Mintegral
  // ready, the third row therefore gives a different button on each panel.
  const Case cases[] = {
      {true, true, true, {"BtnVideoRewardVideo"}, {"BtnMintegralRewardVideo"}, true},
      {true, false, false, {"BtnVideoRewardVideo"}, {"BtnVideoRewardVideo"}, true},
      {false, true, true, {"BtnFBRewardVideo"}, {"BtnMintegralRewardVideo"}, true},
      {true, true, false, {"BtnVideoRewardVideo"}, {"BtnVideoRewardVideo"}, true},
      {false, true, false, {"BtnFBRewardVideo"}, {"BtnFBRewardVideo"}, true},
      {false, false, true, {"BtnMintegralRewardVideo"}, {"BtnMintegralRewardVideo"}, true},
      {false, false, false, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "video " << c.video << ", fb " << c.fb << ", mintegral " << c.mint);
    Ready(c.video, c.fb, c.mint);
    // The video network can be represented by a button or by its manager, with the other left
    // null: the lives panel passes its button here, while AnyReady below gets the manager.
    RewardSources sources{s().livesVideo, nullptr, s().ads.fb, s().ads.mint};
    s().livesPanel->SetActive(true);
    RewardButtonPreference::ShowOnly(s().livesPanel,
                                     RewardButtonPreference::Pick(RewardButtonPreference::kLivesPanel, sources));
    Frames(1);
    EXPECT_EQ(Shown("LivesPanel"), c.lives);
    // Unlike the lives panel, the offer is opened and its button chosen by this one call.
    s().gameOver->ShowWatchAdToContinue();
    Frames(1);
    EXPECT_TRUE(IsActive("panel_watchAdForExtraLive"));
    EXPECT_EQ(Shown("panel_watchAdForExtraLive/Panel"), c.extraChance);
    EXPECT_EQ(RewardButtonPreference::AnyReady({nullptr, s().ads.video, s().ads.fb, s().ads.mint}), c.any);
  }
}

TEST_F(RewardButtonTest, TheExtraChanceVideoResumesTheGame) {
  Ready(false, false, true);
  gm()->IS_EXTRA_CHANCE = true;
  s().gameOver->ShowWatchAdToContinue();
  Frames(1);
  ASSERT_TRUE(Tap("panel_watchAdForExtraLive/Panel/BtnMintegralRewardVideo"));
  // Already set while the video is still playing; the grant is checked only after the wait that
  // outlasts it, and it clears IS_EXTRA_CHANCE.
  EXPECT_TRUE(s().gameOver->adSkipped);
  RunFor(5.5);
  EXPECT_TRUE(Logged("MintegralAdsManager: reward granted, extra chance"));
  EXPECT_FALSE(gm()->IS_EXTRA_CHANCE);
}

TEST_F(RewardButtonTest, AVideoButtonIsClickableOnlyIfReadyWhenItWasShown) {
  Ready(false, false, false);
  s().livesPanel->SetActive(true);
  Frames(1);
  EXPECT_TRUE(Logged("is add available False"));
  auto* button = s().livesVideo->GetComponent<engine::Button>();
  EXPECT_FALSE(button->interactable);
  ASSERT_TRUE(videoNet().ScriptText("rewardedVideo", "ready after 0 s"));
  // A new script takes effect with a new load, so the video that was never ready is requested
  // again.
  videoNet().Load("rewardedVideo");
  RunFor(0.5);
  EXPECT_TRUE(s().livesVideo->IsAdAvailable());
  EXPECT_FALSE(button->interactable);  // until shown again
  // The panel has to go inactive first, because the button takes over availability when it is
  // shown and ignores later changes.
  s().livesPanel->SetActive(false);
  s().livesPanel->SetActive(true);
  Frames(1);
  EXPECT_TRUE(button->interactable);
  EXPECT_TRUE(Logged("is add available True"));
}

TEST_F(RewardButtonTest, VideoEventsGoOutUnderTheGateWithTheirExactNames) {
  struct Case {
    // Selects the button method called below: 1 for contest selection, 2 for game over, 3 for
    // joining a contest, 4 for an extra life.
    int kind;
    const char* timeline;
    std::vector<std::string> events;
    bool granted;
  };
  // Names are compared character by character, including the trailing space and the odd capitals.
  // Kinds 3 and 4 share one name and send no event for the reward although it is granted. The
  // shown event goes out even when the video then fails to show.
  const Case cases[] = {
      {1, "ready after 0 s; completed after 1 s", {"Zintra ad shown In LeaderBoard", "Video ad Reward Given In LeaderBoard"}, true},
      {2, "ready after 0 s; completed after 1 s", {"Video ad shown In GameOver ", "Video ad Reward Given In GameOver"}, true},
      {3, "ready after 0 s; completed after 1 s", {"Video ad shown In Join COntest"}, true},
      {4, "ready after 0 s; completed after 1 s", {"Video ad shown In Join COntest"}, true},
      {2, "ready after 0 s; skipped after 1 s", {"Video ad shown In GameOver ", "Video ad Reward Skipped"}, false},
      {2, "ready after 0 s; fails to show", {"Video ad shown In GameOver ", "Video ad Reward Failed"}, false},
  };
  for (bool gate : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "gate " << gate << ", kind " << c.kind << ", " << c.timeline);
      LoadGame();
      gm()->IS_FLURRY_ON = gate;
      ASSERT_TRUE(videoNet().ScriptText("rewardedVideo", c.timeline));
      videoNet().Load("rewardedVideo");
      RunFor(0.1);
      // Drops whatever loading the scene sent, so only the video's own events are compared.
      analytics().ClearEvents();
      const int before = Grants();
      if (c.kind == 1) s().livesVideo->ShowRewardAdInContestSelection("42");
      if (c.kind == 2) s().livesVideo->ShowRewardAdInGameOver();
      if (c.kind == 3) s().livesVideo->ShowRewardAdInJoinContest();
      if (c.kind == 4) s().livesVideo->ShowRewardAdForExtraLife();
      RunFor(1.5);
      EXPECT_EQ(events(), gate ? c.events : std::vector<std::string>{});
      // The grant is expected with the gate open or closed, since the gate silences events and not
      // rewards. Earlier grants stay in the log, hence the difference.
      EXPECT_EQ(Grants() - before, c.granted ? 1 : 0);
    }
  }
}

TEST_F(RewardButtonTest, TheAnalyticsGateStopsUiEventsButNotFacebookAppEvents) {
  LoadGame();
  engine::GameObject* g = engine::GameObject::New("Events");
  auto* flurry = g->AddComponent<FlurryEvents>();
  auto* fb = g->AddComponent<FBEvents>();
  auto fire = [&] {
    flurry->BannerFacebookLike();
    flurry->TabMyLeague();
    flurry->ContactUs();
    flurry->RedeemCodeOpen();
    fb->LogEnterMobileNoEvent();
    fb->LogFTUERecieveCoinEvent();
    fb->InviteFriendPopUp();
  };
  const std::vector<std::string> fbNames = {"EnterMobileNo", "FTUE RecieveCoin", "Invite Friend from popUp"};
  auto appEvents = [&] {
    std::vector<std::string> out;
    for (const auto& e : vendors().facebook->appEvents()) out.push_back(e.name);
    return out;
  };

  gm()->IS_FLURRY_ON = false;
  fire();
  EXPECT_EQ(events(), std::vector<std::string>{});
  EXPECT_EQ(appEvents(), fbNames);

  gm()->IS_FLURRY_ON = true;
  fire();
  EXPECT_EQ(events(), (std::vector<std::string>{"Facebook Like Banner", "Tab My League", "Contact Us",
                                                "RedeemCode opened from profile"}));
  // App events are not cleared between the rounds: three from the closed gate plus three from the
  // open one.
  EXPECT_EQ(appEvents().size(), 6u);
  for (const auto& e : vendors().facebook->appEvents()) {
    EXPECT_FALSE(e.valueToSum.has_value());
    EXPECT_TRUE(e.params.empty());
  }
}

}  // namespace
}  // namespace arena::ads_test
