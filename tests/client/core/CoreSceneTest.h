#pragma once
// The "LoginScene" fixture of the core tests: the app's scenes on the scene
// test harness, plus handles on the session object, the error handler and
// the tab bar.
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/scenes/AppSetup.h"
#include "engine/ui/Graphic.h"
#include "tests/client/scenes/LobbyAnswers.h"
#include "tests/support/SceneTest.h"

namespace arena::testing {

class CoreSceneTest : public arena::test::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    arena::test::AnswerLobbyDefaults(server());
  }
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
  }

  GameManager* gm() { return GameManager::instance; }
  ErrorHandler* eh() {
    auto* g = Find("Canvas/ErrorHandler");
    return g ? g->GetComponent<ErrorHandler>() : nullptr;
  }
  MainTabHandler* tabs() {
    auto* e = eh();
    return e ? e->tabHandler.get() : nullptr;
  }
  BackStack& stack() { return tabs()->currentVisibleObject; }
};

}  // namespace arena::testing
