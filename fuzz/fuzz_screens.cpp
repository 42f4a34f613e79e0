// The answer parsers of every screen: "LoginScene" with a signed-in player,
// every request answered with the input, and each lobby panel shown in turn
// so that its requests run and their answers are read.
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/AppConfig.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "platform/Services.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vendors/Vendors.h"

namespace {

void ShowEach(engine::GameObject* root, engine::Engine& e, int depth) {
  if (!root || depth > 2) return;
  std::vector<engine::GameObject*> children;
  for (int i = 0; i < root->transform().childCount(); ++i) children.push_back(root->transform().GetChild(i)->gameObject());
  for (engine::GameObject* c : children) {
    if (!c) continue;
    const bool was = c->activeSelf();
    c->SetActive(true);
    e.Step(1.0 / 60);
    e.Step(1.0 / 60);
    ShowEach(c, e, depth + 1);
    c->SetActive(was);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink([](std::string_view) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Engine e;
  platform::TestCoreServices core = platform::InstallTestCoreServices(e);
  platform::InstallTestVendorServices(e, {});
  core.server->SetDefault(platform::ScriptedAnswer::Json(std::string(reinterpret_cast<const char*>(data), size)));
  core.prefs->SetInt("player_id", 7);
  core.secrets->Set("login_token", "token");
  arena::AppConfig config;
  config.serverBaseUrl = "https://arena.test/";
  arena::SetupApp(e, config);
  e.LoadSceneNow(arena::kLoginSceneName);
  for (int i = 0; i < 30; ++i) e.Step(1.0 / 60);
  if (engine::GameObject* canvas = engine::GameObject::Find("Canvas")) ShowEach(canvas, e, 0);
  return 0;
}
