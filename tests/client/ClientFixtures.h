#pragma once
// Fixtures shared by the client suites.
//
// LoginSceneTest: the app's scenes on the scene test harness, the scripted
// server answering the lobby's start-up requests with their defaults.
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "tests/client/scenes/LobbyAnswers.h"
#include "tests/support/SceneTest.h"

namespace arena::test {

class LoginSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    AnswerLobbyDefaults(server());
  }
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
  }
};

}  // namespace arena::test
