#pragma once
// The offline cricket's menu scenes on the scene test harness, with the app's
// own registrar. The innings scenes the menus lead to get empty stand-ins
// where the app has none yet, so a transition shows as the scene loaded.
#include <string>

#include "client/core/GameManager.h"
#include "client/scenes/AppSetup.h"
#include "engine/input/InputDriver.h"
#include "engine/media/Audio.h"
#include "engine/ui/ScreenTexture.h"
#include "platform/vendors/Ads.h"
#include "tests/support/SceneTest.h"

namespace arena::test {

class OfflineTest : public SceneTest {
 protected:
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    cfg.offlineMoreGamesUrl = "https://store.test/dev/games";
    cfg.offlineMoreAppsUrl = "https://store.test/dev/apps";
    cfg.offlineRateUrl = "market://details?id=test.cricket";
    cfg.offlineSocialUrl = "https://social.test/studio";
    SetupApp(e, cfg);
    for (const char* s : {"ChallengeSelection", "InfinitPlay", "Worldcup", "WcupScene"})
      if (!e.HasScene(s)) e.RegisterScene(s, [](engine::Scene&) {});
  }
  std::string Scene() const { return engine::SceneManager::ActiveSceneName(); }
  std::string TextureOf(std::string_view path) {
    engine::GameObject* g = Find(path);
    auto* t = g ? g->GetComponent<engine::ScreenTexture>() : nullptr;
    return t ? t->textureName() : "<no element " + std::string(path) + ">";
  }
  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& c : engine::AudioListener::playedClips()) n += c == clip;
    return n;
  }
  // Nothing reached the server, the ad networks or the contest state.
  void ExpectOffline() {
    EXPECT_TRUE(server().requests().empty()) << server().requests().size() << " requests";
    for (platform::AdNetwork* n : vendors().ads->all()) EXPECT_TRUE(n->calls().empty()) << n->vendor();
    EXPECT_EQ(GameManager::instance, nullptr);
  }
};

}  // namespace arena::test
