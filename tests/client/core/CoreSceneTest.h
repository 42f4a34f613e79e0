#pragma once
// The "LoginScene" fixture of the core tests: the app's scenes on the scene
// test harness, plus handles on the session object, the error handler and
// the tab bar.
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
};

}  // namespace arena::testing
