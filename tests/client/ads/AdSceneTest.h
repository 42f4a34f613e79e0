#pragma once
// A game scene as far as the ads see it: the session object, the four ad
// managers, a join controller and a session component, the game-over panel
// with one reward button per network, the cricket extra-chance offer and a
// lobby-style lives panel with its contest-id text. The same builder serves
// as "GameScene" and as "LoginScene", where loaded videos show no game-over
// button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ads/AdMobManager.h"
#include "client/ads/FacebookAdsManager.h"
#include "client/ads/MintegralAdsManager.h"
#include "client/ads/VideoAdsButton.h"
#include "client/ads/VideoAdsManager.h"
#include "client/core/GameManager.h"
#include "client/lobby/Contest.h"
#include "client/results/GameOver.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/Scenes.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/SceneTest.h"

namespace arena::ads_test {

using platform::AdEvent;
using platform::AdNetwork;

struct AdScene {
  AdManagers ads;
  Contest* contest = nullptr;
  GameOver* gameOver = nullptr;
  engine::GameObject* gameOverPanel = nullptr;
  engine::GameObject* extraChance = nullptr;
  engine::GameObject* livesPanel = nullptr;
  VideoAdsButton* livesVideo = nullptr;
  VideoAdsButton* extraVideo = nullptr;

  void Build() {
    using namespace engine;
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    MakeGameManagerObject(cfg);
    GameObject* root = MakeCanvas("Canvas")->gameObject();
    ads = MakeAdManagers(root);
    contest = MakeRect("Contest", root, UiRect::Centered(0, 0))->gameObject()->AddComponent<Contest>();
    GameObject* session = MakeRect("GameOver", root, UiRect::Centered(0, 0))->gameObject();
    gameOver = session->AddComponent<GameOver>();
    gameOver->fbAdManager = ads.fb;
    gameOver->mintAds = ads.mint;
    gameOver->adMobManager = ads.admob;

    gameOverPanel = MakePanel("gameOver_panel", root, UiRect::Stretch())->gameObject();
    Button* fb = MakeButton("BtnFBRewardAd", gameOverPanel, UiRect::TopLeft(24, 900, 200, 64), "Watch");
    Button* mint = MakeButton("BtnMintegralRewardVideo", gameOverPanel, UiRect::TopLeft(260, 900, 200, 64), "Watch");
    Button* admob = MakeButton("BtnAdMobRewardAd", gameOverPanel, UiRect::TopLeft(496, 900, 200, 64), "Watch");
    for (Button* b : {fb, mint, admob}) b->gameObject()->SetActive(false);
    Ref<FacebookAdsManager> fbm(ads.fb);
    Ref<MintegralAdsManager> mtg(ads.mint);
    Ref<AdMobManager> am(ads.admob);
    fb->onClick.AddListener([fbm] { fbm->ShowRewardedVideo(); });
    mint->onClick.AddListener([mtg] { mtg->ShowRewardAd(); });
    admob->onClick.AddListener([am] { am->ShowRewardVideoAd(); });

    // The cricket offer: one button per network bound to its extra-chance video.
    extraChance = MakePanel("panel_watchAdForExtraLive", root, UiRect::Stretch())->gameObject();
    GameObject* offer = MakeRect("Panel", extraChance, UiRect::Centered(624, 400))->gameObject();
    extraVideo = Reward(offer, "BtnVideoRewardVideo", 0, [](VideoAdsButton* v) { v->ShowRewardAdForExtraLife(); });
    MakeButton("BtnFBRewardVideo", offer, UiRect::TopLeft(0, 100, 200, 64), "Watch")
        ->onClick.AddListener([fbm] { fbm->ShowRewardVideoGetExtraLife(); });
    MakeButton("BtnMintegralRewardVideo", offer, UiRect::TopLeft(0, 200, 200, 64), "Watch")
        ->onClick.AddListener([mtg] { mtg->ShowRewardVideoGetExtraLife(); });
    extraChance->SetActive(false);
    gameOver->panel_watchAdForExtraLive = extraChance;

    // A lives panel as the lobby opens it: the contest id in a text.
    livesPanel = MakePanel("LivesPanel", root, UiRect::Stretch())->gameObject();
    MakeText("txt_contestId", livesPanel, UiRect::TopLeft(24, 24, 200, 40), "");
    Ref<Text> id(livesPanel->FindChild("txt_contestId")->GetComponent<Text>());
    livesVideo = Reward(livesPanel, "BtnVideoRewardVideo", 300,
                        [id](VideoAdsButton* v) { v->ShowRewardAdInContestSelection(id->text); });
    MakeButton("BtnFBRewardVideo", livesPanel, UiRect::TopLeft(0, 400, 200, 64), "Watch")
        ->onClick.AddListener([fbm, id] { fbm->ShowRewardedVideoGetLives(id->text); });
    MakeButton("BtnMintegralRewardVideo", livesPanel, UiRect::TopLeft(0, 500, 200, 64), "Watch")
        ->onClick.AddListener([mtg, id] { mtg->ShowRewardedVideoGetLives(id->text); });
    livesPanel->SetActive(false);

    ads.SetTargets(contest, gameOver, gameOverPanel);
  }

  VideoAdsButton* Reward(engine::GameObject* parent, const char* name, float y, std::function<void(VideoAdsButton*)> show) {
    using namespace engine;
    Button* b = MakeButton(name, parent, UiRect::TopLeft(0, y, 200, 64), "Watch");
    auto* v = b->gameObject()->AddComponent<VideoAdsButton>();
    v->gameOver = gameOver;
    v->contest = contest;
    Ref<VideoAdsButton> self(v);
    b->onClick.AddListener([self, show] { show(self.get()); });
    return v;
  }
};

class AdSceneTest : public test::SceneTest {
 protected:
  void RegisterScenes(engine::Engine& e) override {
    for (const char* name : {"GameScene", "LoginScene"})
      e.RegisterScene(name, [this](engine::Scene&) { scene_ = AdScene(); scene_.Build(); });
  }
  // Every network's ads load in 1.5 s and play 5 s to their end unless a test says otherwise.
  void LoadGame(const std::string& scene = "GameScene") {
    Load(scene);
    gm()->PLAYER_ID = 7;
    // As the session component's start (or the lobby's showing) asks Mintegral.
    scene_.ads.mint->LoadInterstitialVideoAd();
    scene_.ads.mint->LoadRewardAd();
  }
  GameManager* gm() { return GameManager::instance; }
  AdScene& s() { return scene_; }
  platform::AdNetworks& nets() { return *vendors().ads; }
  AdNetwork& fbNet() { return nets().audienceNetwork; }
  AdNetwork& mtgNet() { return nets().mintegral; }
  AdNetwork& admobNet() { return nets().adMob; }
  AdNetwork& videoNet() { return nets().videoNetwork; }
  void Script(AdNetwork& n, const std::string& unit, const char* timeline) {
    ASSERT_TRUE(n.ScriptText(unit, timeline)) << timeline;
  }
  // How many ads each network has begun to show, by network name.
  static int Opened(const AdNetwork& n) { return n.CountEvents(AdEvent::Kind::Opened); }
  int Grants() const {
    int n = 0;
    for (const auto& line : log()) n += line.find("reward granted") != std::string::npos ? 1 : 0;
    return n;
  }

 private:
  AdScene scene_;
};

}  // namespace arena::ads_test
