#pragma once
// The offline cricket scenes on the scene test harness: the app's scenes,
// with stand-ins for the menu scenes they leave for.
#include <string>
#include <vector>

#include "client/games/cricket/BatControl.h"
#include "client/games/cricket/offline/GameChallenge.h"
#include "client/games/cricket/offline/GameWorldCup.h"
#include "client/scenes/AppSetup.h"
#include "engine/media/Renderers.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/SceneTest.h"

namespace arena::test {

class OfflineCricketTest : public SceneTest {
 public:
  void Restart() {
    TearDown();
    SetUp();
  }
  void LoadScene(std::string_view name) { Load(name); }
  void Step() { Frames(1); }

 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The tournament lives in statics, as across scene loads in the app.
    YouWin::win = false;
    WorldCupLogic::playerNum = 0;
    WorldCupLogic::country = 0;
  }
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
    for (const char* menu : {"Menu", "MainMenu", "SceneSelection"})
      if (!e.HasScene(menu)) e.RegisterScene(menu, [](engine::Scene&) {});
  }
  std::string World(const std::string& path) {
    engine::GameObject* g = Find(path);
    auto* t = g ? g->GetComponent<engine::TextMesh>() : nullptr;
    return t ? t->text : "<missing " + path + ">";
  }
  std::string Scene() const { return engine::SceneManager::ActiveSceneName(); }
  // A ball from the machine's template, placed and thrown by hand (no bat touch).
  template <class Innings>
  engine::GameObject* DropBall(engine::Rigidbody2D* tmpl, engine::Vector2 at, engine::Vector2 velocity) {
    engine::GameObject* b =
        engine::Instantiate(tmpl->gameObject(), engine::Vector3(at.x, at.y, 0), engine::Quaternion::identity());
    b->SetActive(true);
    b->layer = 9;
    b->GetComponent<engine::Rigidbody2D>()->SetVelocity(velocity);
    Innings::AddThrownBall(b->GetComponent<engine::Rigidbody2D>());
    return b;
  }
  engine::Rigidbody2D* BallTemplate() {
    engine::GameObject* m = Find("BallMachine");
    if (auto* c = m->GetComponent<BallMachineWorldCup>()) return c->ball;
    return m->GetComponent<BallMachineChallenge>()->ball;
  }
};

}  // namespace arena::test
