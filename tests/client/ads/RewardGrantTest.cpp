/*
 * Plays rewarded videos through the four ad sources in a test scene and checks which of them end
 * in a grant, and to which target. Most of the tests load a scene, let the videos arrive, start a
 * show and run the clock past its end, then compare the grant count and the logged line. A table
 * walks every source through every reward kind and three endings. The other tests cover missing
 * targets, bad contest ids, replaced or blocked videos, managers switched off midway, and the
 * game-over buttons.
 */
#include <functional>

#include "tests/client/ads/AdSceneTest.h"

namespace arena::ads_test {
namespace {

class RewardGrantTest : public AdSceneTest {};

// What each grant writes when it reaches its target.
const char* GrantLine(int kind) {
  // The numbers are the same kinds the show functions in kNetworks take. The text is matched after
  // the source name and a colon, so a change to the logged wording has to be repeated here. Kind 4
  // falls to the default.
  switch (kind) {
    case 1: return "reward granted, lives for contest 42";
    case 2: return "reward granted, lives after the game";
    case 3: return "reward granted, contest entry";
    default: return "reward granted, extra chance";
  }
}

using Show = void (*)(AdScene&, int kind);

struct Network {
  const char* vendor;  // the stand-in
  const char* source;  // what the grant line names
  // A plain function pointer, so the lambdas in the table may capture nothing and receive the
  // scene as a parameter.
  Show show;
};

// The order is part of the test: Outcome::granted is indexed by position, and the check on
// IS_EXTRA_CHANCE treats the first two entries differently. Moving a row means changing both.
const Network kNetworks[] = {
    {"AudienceNetwork", "FacebookAdsManager",
     [](AdScene& s, int kind) {
       if (kind == 1) s.ads.fb->ShowRewardedVideoGetLives("42");
       if (kind == 2) s.ads.fb->ShowRewardedVideo();
       if (kind == 3) s.ads.fb->ShowRewardedVideoJoinContest();
       if (kind == 4) s.ads.fb->ShowRewardVideoGetExtraLife();
     }},
    {"Mintegral", "MintegralAdsManager",
     [](AdScene& s, int kind) {
       if (kind == 1) s.ads.mint->ShowRewardedVideoGetLives("42");
       if (kind == 2) s.ads.mint->ShowRewardAd();
       if (kind == 3) s.ads.mint->ShowRewardedVideoJoinContest();
       if (kind == 4) s.ads.mint->ShowRewardVideoGetExtraLife();
     }},
    {"AdMob", "AdMobManager",
     [](AdScene& s, int kind) {
       if (kind == 1) s.ads.admob->ShowRewardVideoAdGetLives("42");
       if (kind == 2) s.ads.admob->ShowRewardVideoAd();
       if (kind == 3) s.ads.admob->ShowRewardVideoAdJoinContest();
       if (kind == 4) s.ads.admob->ShowRewardVideoGetExtraLife();
     }},
    {"VideoNetwork", "VideoAdsButton",
     [](AdScene& s, int kind) {
       if (kind == 1) s.livesVideo->ShowRewardAdInContestSelection("42");
       if (kind == 2) s.livesVideo->ShowRewardAdInGameOver();
       if (kind == 3) s.livesVideo->ShowRewardAdInJoinContest();
       if (kind == 4) s.livesVideo->ShowRewardAdForExtraLife();
     }},
};

// Each network's rule for a watched video: Audience Network and AdMob grant
// every close, Mintegral only a converted one, the video network only Finished.
TEST_F(RewardGrantTest, EachNetworkGrantsByItsOwnRuleToTheTargetOfTheKind) {
  struct Outcome {
    const char* timeline;
    // For the skipped video, {true, false, true, false} means that Audience Network and AdMob
    // still grant while Mintegral and the video network do not.
    bool granted[4];  // in the order of kNetworks
  };
  const Outcome outcomes[] = {
      {"ready after 0.5 s; completed after 5 s", {true, true, true, true}},
      {"ready after 0.5 s; skipped after 2 s", {true, false, true, false}},
      {"ready after 0.5 s; fails to show", {false, false, false, false}},
  };
  // Four networks, three outcomes and four kinds make 48 cases, each in its own scene.
  for (int n = 0; n < 4; ++n) {
    const Network& net = kNetworks[n];
    for (const Outcome& o : outcomes) {
      for (int kind = 1; kind <= 4; ++kind) {
        SCOPED_TRACE(std::string(net.vendor) + ", " + o.timeline + ", kind " + std::to_string(kind));
        // Has to precede LoadGame. The managers request their videos as the scene starts and would
        // otherwise run on the previous case's timeline.
        ASSERT_TRUE(nets().ByName(net.vendor)->ScriptText("", o.timeline));
        LoadGame();  // a fresh scene per case: the managers request their videos as it starts
        videoNet().Load("rewardedVideo");  // the network's kept placement, with this case's timeline
        RunFor(1);
        gm()->IS_EXTRA_CHANCE = true;
        // The count is compared as a difference, so grants from earlier cases cannot be taken for
        // this one's.
        const int before = Grants();
        net.show(s(), kind);
        // Outlasts the longest timeline, the 5 s video. The second that ran before the show covers
        // the 0.5 s of loading.
        RunFor(6);
        const bool want = o.granted[n];
        EXPECT_EQ(Grants() - before, want ? 1 : 0);
        if (want) {
          EXPECT_TRUE(Logged(std::string(net.source) + ": " + GrantLine(kind)));
        }
        // Asking for the extra chance sets adSkipped whatever comes of it, even when the video was
        // skipped or failed to show.
        if (kind == 4) {
          EXPECT_TRUE(s().gameOver->adSkipped);
        }
        // Audience Network and Mintegral end the extra chance with their grant.
        EXPECT_EQ(gm()->IS_EXTRA_CHANCE, !(want && kind == 4 && n < 2));
      }
    }
  }
}

TEST_F(RewardGrantTest, AGrantWhoseTargetIsNotInTheSceneDoesNothingAndSaysSo) {
  LoadGame();
  // Removes the targets but keeps the panel, so videos load and play as usual and only the grant
  // at their end finds nobody to give to.
  s().ads.SetTargets(nullptr, nullptr, s().gameOverPanel);
  RunFor(2);
  s().ads.fb->ShowRewardedVideoGetLives("42");
  RunFor(6);
  s().ads.admob->ShowRewardVideoAd();
  RunFor(6);
  EXPECT_EQ(Grants(), 0);
  EXPECT_TRUE(Logged("FacebookAdsManager: no Contest in this scene for reward kind 1; nothing granted"));
  EXPECT_TRUE(Logged("AdMobManager: no GameOver in this scene for reward kind 2; nothing granted"));
}

TEST_F(RewardGrantTest, ALivesTextThatIsNoWholeNumberShowsNothing) {
  LoadGame();
  RunFor(2);
  s().livesPanel->SetActive(true);
  Frames(1);
  // Covers an empty text, letters, trailing letters, a fraction, a leading space and a number
  // beyond the 32-bit range. All of them are refused, so the parser must take the whole text and
  // check for overflow.
  for (const char* text : {"", "abc", "12a", "4.5", " 7", "99999999999"}) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    s().livesPanel->FindChild("txt_contestId")->GetComponent<engine::Text>()->text = text;
    for (const char* button : {"LivesPanel/BtnVideoRewardVideo", "LivesPanel/BtnFBRewardVideo", "LivesPanel/BtnMintegralRewardVideo"}) {
      Tap(button);
      RunFor(0.2);
    }
    // The counts run over the whole test, so a show started by an earlier text would fail each
    // later round as well.
    for (AdNetwork* n : {&videoNet(), &fbNet(), &mtgNet()}) EXPECT_EQ(n->CountOf("Show"), 0) << n->vendor();
    EXPECT_TRUE(Logged(std::string("the contest id \"") + text + "\" is not a whole number; no video shown"));
  }
  EXPECT_EQ(s().ads.fb->rewardAdType, REWARD_CONTEST_LIVES);
}

TEST_F(RewardGrantTest, LivesGoToTheContestReadAtTheShowEvenWhenTheTextChangedSince) {
  LoadGame();
  RunFor(2);
  s().livesPanel->SetActive(true);
  auto* id = s().livesPanel->FindChild("txt_contestId")->GetComponent<engine::Text>();
  id->text = "42";
  Frames(1);
  Tap("LivesPanel/BtnMintegralRewardVideo");
  // Changed right after the tap, with no frame between and the video still to play. The grant must
  // name 42, which proves the id was kept at the press and not read again at the close.
  id->text = "99";
  RunFor(6);
  EXPECT_TRUE(Logged("MintegralAdsManager: reward granted, lives for contest 42"));
  EXPECT_EQ(Grants(), 1);
}

TEST_F(RewardGrantTest, AnAudienceNetworkVideoReplacedAtItsShowStillReportsItsClose) {
  LoadGame();
  RunFor(2);
  ASSERT_TRUE(s().ads.fb->isRewardLoaded);
  s().ads.fb->ShowRewardedVideo();
  // The show uses up the loaded video and requests the next one at once. The flag is false until
  // that one arrives, which is while the first video is still on screen.
  EXPECT_FALSE(s().ads.fb->isRewardLoaded);
  RunFor(2);
  EXPECT_TRUE(s().ads.fb->isRewardLoaded);  // the replacement, requested at the show
  // Together with the 2 s above this makes 5.2 s since the show, just past the end of the video.
  // The close has to be heard even though the manager already holds the replacement.
  RunFor(3.2);
  EXPECT_EQ(Grants(), 1);
  EXPECT_TRUE(s().ads.fb->isRewardLoaded);
  s().ads.fb->ShowRewardedVideo();
  RunFor(5.2);
  EXPECT_EQ(Grants(), 2);
  // Two shows must give exactly two closes on this placement, so neither a lost nor a doubled
  // close would pass.
  EXPECT_EQ(fbNet().CountEvents(AdEvent::Kind::Closed, s().ads.fb->rewardedPlacementId), 2);
}

// While an interstitial of the same network is on screen a rewarded show
// cannot start: the loaded video stays for the next press instead of being
// replaced unseen.
TEST_F(RewardGrantTest, AVideoThatCouldNotStartStaysLoaded) {
  LoadGame();
  RunFor(2);
  ASSERT_TRUE(s().ads.fb->ShowInterstitial());
  RunFor(0.1);
  s().ads.fb->ShowRewardedVideo();
  // The refused show must leave the flag set. Clearing it would discard a video nobody has seen.
  EXPECT_TRUE(s().ads.fb->isRewardLoaded);
  s().ads.admob->RequestInterstitial();
  RunFor(2);
  s().ads.admob->ShowInterstitial();
  RunFor(0.1);
  s().ads.admob->ShowRewardVideoAd();
  EXPECT_TRUE(s().ads.admob->IsAdAvailable());
  RunFor(6);  // both interstitials end
  s().ads.fb->ShowRewardedVideo();
  s().ads.admob->ShowRewardVideoAd();
  RunFor(6);
  // One grant per network, both from the second presses. The presses made behind the interstitials
  // add nothing.
  EXPECT_EQ(Grants(), 2);
}

TEST_F(RewardGrantTest, ADisabledOrDestroyedManagerHearsNothingMore) {
  LoadGame();
  engine::GameObject* managers = Find("Canvas/AdsManager");
  // Switched off after the scene has loaded but before any video is ready, so the load reports
  // arrive while the managers are inactive.
  managers->SetActive(false);
  RunFor(2);
  EXPECT_FALSE(s().ads.fb->isRewardLoaded);
  EXPECT_FALSE(Logged("RewardedVideo ad loaded."));
  EXPECT_FALSE(Logged("onRewardedVideoLoadedEvent"));

  LoadGame();
  RunFor(2);
  s().ads.fb->ShowRewardedVideo();
  s().ads.mint->ShowRewardAd();
  s().ads.admob->ShowRewardVideoAd();
  RunFor(1);
  // One second in, the three videos are still playing. Their closes come after the managers are
  // gone and must neither grant anything nor reach a destroyed object.
  engine::Destroy(Find("Canvas/AdsManager"));
  RunFor(6);
  EXPECT_EQ(Grants(), 0);
}

TEST_F(RewardGrantTest, ALoadedVideoShowsItsGameOverButtonOnlyInAGameScene) {
  const char* buttons[] = {"gameOver_panel/BtnFBRewardAd", "gameOver_panel/BtnMintegralRewardVideo",
                           "gameOver_panel/BtnAdMobRewardAd"};
  LoadGame();
  for (const char* b : buttons) EXPECT_FALSE(IsActive(b)) << b;
  RunFor(2);
  for (const char* b : buttons) EXPECT_TRUE(IsActive(b)) << b;
  Tap("gameOver_panel/BtnAdMobRewardAd");
  RunFor(6);
  EXPECT_TRUE(Logged("AdMobManager: reward granted, lives after the game"));

  // The same load in a scene that is not a game: the video arrives, yet the buttons stay hidden.
  // The buttons therefore depend on the scene as well as on the video.
  LoadGame("LoginScene");
  RunFor(2);
  EXPECT_TRUE(s().ads.fb->isRewardLoaded);
  for (const char* b : buttons) EXPECT_FALSE(IsActive(b)) << b;
}

}  // namespace
}  // namespace arena::ads_test
