#pragma once
// "LoginScene" with the sign-in panels, driven through the scene harness and
// answered by the scripted server.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/account/AuthenticationManager.h"
#include "client/core/GameManager.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "tests/client/ClientFixtures.h"

namespace arena::signin_test {

using Fields = std::vector<std::pair<std::string, std::string>>;

// A login answer whose first row holds `row` (JSON members without braces).
inline std::string LoginAnswer(const std::string& row) {
  return R"({"status":"success","error":"","row":[{)" + row + "}]}";
}
inline const std::string kGoodRow =
    R"("id":"42","clan_id":"3","name":"Asha","profile_pic":null,"fb_pic_url":null,)"
    R"("login_token":"tok-42-secret","is_new":"1","ref_code":"ASHA42")";

class SignInTest : public arena::test::LoginSceneTest {
 protected:

  void Start() { Load("LoginScene"); }

  // A new run of the app on the same stores: everything kept across scene
  // loads (the session object) goes, and "LoginScene" loads again.
  void Restart() {
    std::vector<engine::GameObject*> kept;
    for (auto& root : engine().persistentScene().roots()) kept.push_back(root.get());
    for (engine::GameObject* g : kept) engine::Destroy(g);
    Frames(1);
    ASSERT_EQ(GameManager::instance, nullptr);
    Start();
  }

  // A first run with empty stores and a fresh script.
  void FreshStart() {
    prefs().DeleteAll();
    secrets().DeleteAll();
    Restart();
  }

  GameManager* gm() { return GameManager::instance; }
  AuthenticationManager* auth() {
    engine::GameObject* g = Find("Canvas/AuthenticationManager");
    return g ? g->GetComponent<AuthenticationManager>() : nullptr;
  }
  bool Shown(const std::string& path) {
    engine::GameObject* g = Find(path);
    return g && g->activeInHierarchy();
  }
  // The sign-in error popup's message, or "<hidden>".
  std::string SignInError() {
    return Shown("Canvas/ErrorPopupSignIn") ? Text("Canvas/ErrorPopupSignIn/Panel/Text") : "<hidden>";
  }
  bool SessionStored() { return prefs().HasKey("player_id") || secrets().Has("login_token"); }
  static Fields FieldsOf(const platform::RecordedRequest* r) { return r ? r->fields : Fields{}; }
};

}  // namespace arena::signin_test
