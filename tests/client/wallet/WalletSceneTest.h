/*
 * Assembles the wallet screens in one place, so that scripted and sandbox tests differ just in the
 * base address they pass to WalletScene::Build. Build creates the game manager, then the objects
 * the panels depend on, hands these over in WalletPanelsDeps and finally hangs the failure popups
 * on the error handler. WalletSceneTest registers that build, loads the scene and then signs the
 * player in and scripts a standing balance answer. Its accessors read pointers that Build fills,
 * so they are of use only once SetUp has loaded the scene.
 */
#pragma once
// The wallet screens on a bare lobby canvas: the session object, an error
// handler with the popups these screens reach, a tab bar with two tab
// panels, and BuildWalletPanels. A signed-in player 7 with a token that
// needs percent-encoding.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/lobby/Contest.h"
#include "client/scenes/AdObjects.h"
#include "client/scenes/Scenes.h"
#include "client/scenes/WalletPanels.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/SceneTest.h"

namespace arena::wallet_test {

inline constexpr const char* kToken = "tok en/+=&secret";
// kToken percent-encoded by hand: space is %20, slash %2F, plus %2B, equals %3D and ampersand %26.
// The two constants have to change together.
inline constexpr const char* kEncodedToken = "tok%20en%2F%2B%3D%26secret";

// Degrees apart on the circle (359.99 and 0 are close).
inline double AngleGap(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// The scene itself, for the scripted server and for the sandbox alike.
struct WalletScene {
  // These pointers stay null until Build has run.
  ErrorHandler* eh = nullptr;
  MainTabHandler* tabs = nullptr;
  AdManagers ads;
  Contest* contest = nullptr;
  WalletPanels w;

  void Build(const std::string& base) {
    AppConfig cfg;
    cfg.serverBaseUrl = base;
    MakeGameManagerObject(cfg);
    using namespace engine;
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* root = canvas->gameObject();
    eh = MakeRect("ErrorHandler", root, UiRect::Centered(0, 0))->gameObject()->AddComponent<ErrorHandler>();
    GameObject* lobby = MakeRect("TabHandler", root, UiRect::Stretch())->gameObject();
    tabs = lobby->AddComponent<MainTabHandler>();
    // Linked here because the tab handler is created after the error handler.
    eh->tabHandler = tabs;
    // Each pass adds one tab and its button, so both lists keep the same length and the same index
    // means the same tab.
    for (const char* name : {"tab1", "tab2"}) {
      tabs->tabs.push_back(MakeRect(name, lobby, UiRect::Stretch())->gameObject());
      tabs->btns.push_back(MakeRect(std::string("btn_") + name, lobby, UiRect::Centered(0, 0))->gameObject());
    }

    ads = MakeAdManagers(root);
    // The join controller's balance refresh, which the screens call after a change.
    contest = MakeRect("Contest", root, UiRect::Centered(0, 0))->gameObject()->AddComponent<Contest>();
    contest->errorHandler = eh;
    WalletPanelsDeps deps;
    deps.fbAdManager = ads.fb;
    deps.mintAds = ads.mint;
    Ref<Contest> c(contest);
    // The callback tests its reference on every call, so a refresh does nothing when there is no
    // contest to ask.
    deps.getUserMoney = [c](Text* cash, Text* coins) {
      if (c) c->GetUserMoney(cash, coins);
    };
    deps.canvas = root;
    deps.lobby = lobby;
    deps.errorHandler = eh;
    deps.tabHandler = tabs;
    // All fields of deps have to be set by now, as the panels are built from them here.
    w = BuildWalletPanels(deps);

    // Every popup gets a Panel with a Text. A different textPath adds one more label directly
    // under the popup, so error_connectionPopup has both Panel/Text and txt_connectionError. It is
    // returned inactive, so a test starts with no popup showing.
    auto popup = [&](const char* name, const char* textPath) {
      GameObject* g = MakeDim(name, root)->gameObject();
      GameObject* panel = MakeRect("Panel", g, UiRect::Centered(600, 300))->gameObject();
      MakeText("Text", panel, UiRect::Stretch(), "");
      if (std::string(textPath) != "Panel/Text") MakeText(textPath, g, UiRect::Centered(600, 100), "");
      g->SetActive(false);
      return g;
    };
    // The panels already hold this same error handler, so popups assigned after they were built
    // still reach them.
    eh->error_popUp = popup("error_popUp", "Panel/Text");
    eh->withdrawalError_popUp = popup("withdrawalError_popUp", "Panel/Text");
    eh->error_loginSession = popup("error_loginSession", "Panel/Text");
    eh->panel_cashNotAvailable = popup("panel_cashNotAvailable", "Panel/Text");
    eh->panel_maintenance = popup("panel_maintenance", "Panel/Text");
    eh->error_connectionPopup = popup("error_connectionPopup", "txt_connectionError");
  }
};

class WalletSceneTest : public test::SceneTest {
 protected:
  void RegisterScenes(engine::Engine& e) override {
    e.RegisterScene("WalletScene", [this](engine::Scene&) { scene_.Build("https://arena.test/"); });
  }

  void SetUp() override {
    test::SceneTest::SetUp();
    // The scene has to be loaded before gm() is used, because Build makes the game manager.
    Load("WalletScene");
    gm()->PLAYER_ID = 7;
    gm()->LOGIN_TOKEN = kToken;
    gm()->REF_CODE = "ASHA77";
    // The balance refresh the screens ask for after a change.
    server().AnswerJson("send_player_money",
                        R"({"status":"success","wm":"12.5","own_money":0,"rewarded_money":0,"deposited_money":0,)"
                        R"("super_winnings":"80","coins":40})");
  }

  GameManager* gm() { return GameManager::instance; }
  ErrorHandler* eh() { return scene_.eh; }
  MainTabHandler* tabs() { return scene_.tabs; }
  BackStack& stack() { return scene_.tabs->currentVisibleObject; }
  const WalletPanels& w() { return scene_.w; }
  const AdManagers& ads() { return scene_.ads; }

  // Which of the shared failure popups show, by name.
  std::vector<std::string> Popups() {
    std::vector<std::string> out;
    // Names come out in this fixed order, not in the order of appearance, which matters to tests
    // that compare the whole vector.
    for (const char* name : {"error_popUp", "withdrawalError_popUp", "error_loginSession", "panel_cashNotAvailable",
                             "panel_maintenance", "error_connectionPopup"})
      if (IsActive(std::string("Canvas/") + name)) out.push_back(name);
    return out;
  }
  std::string ErrorText() { return Text("Canvas/error_popUp/Panel/Text"); }

  void Show(engine::GameObject* g) {
    // The frame after the switch lets work started by the activation begin before the test goes
    // on.
    g->SetActive(true);
    Frames(1);
  }
  void Hide(engine::GameObject* g) {
    g->SetActive(false);
    Frames(1);
  }
  void PressKey(engine::KeyCode k) {
    engine::InputDriver().PressKey(k);
    Frames(3);
  }
  bool LogHas(const std::string& part) const { return Logged(part); }

 private:
  WalletScene scene_;
};

}  // namespace arena::wallet_test
