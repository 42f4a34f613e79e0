#pragma once
// The "LoginScene" fixture of the core tests: the app's scenes on the scene
// test harness, plus handles on the session object, the error handler and
// the tab bar.
#include <string>

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "engine/ui/Graphic.h"
#include "tests/client/ClientFixtures.h"

namespace arena::testing {

class CoreSceneTest : public arena::test::LoginSceneTest {
 protected:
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
  // "LoginScene" with player 7 signed in and the lobby shown, as a sign-in leaves it.
  void EnterLobby(const std::string& token = "tok") {
    Load("LoginScene");
    Frames(2);
    eh()->login_panel->SetActive(false);
    tabs()->gameObject()->SetActive(true);
    gm()->PLAYER_ID = 7;
    gm()->LOGIN_TOKEN = token;
    Frames(2);
  }
};

}  // namespace arena::testing
