/*
 * Puts a test into the lobby without any sign-in post: SetUp scripts the home tab's answers, loads
 * the scene, writes the session into GameManager and switches the panels by hand. Tests then reach
 * a screen by tapping, usually through OpenProfile, and read the result through the helpers for
 * visibility, posted fields and event counts. The answers must be scripted before the panel that
 * asks for them is shown, and the session must be written before the lobby becomes active.
 */
#pragma once
// "LoginScene" with the account screens (and the wallet screens they hand
// over to), a signed-in player put straight into the lobby, and helpers for
// the answers and pictures the account tests use. The screens are added only
// when the scene does not hold them already.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "client/account/AccountCommon.h"
#include "client/account/KYCHandler.h"
#include "client/account/ShowUserProfile.h"
#include "client/account/UserProfile.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/scenes/AccountPanels.h"
#include "client/scenes/Scenes.h"
#include "client/scenes/WalletPanels.h"
#include "engine/ui/UI.h"
#include "platform/image/Image.h"
#include "tests/client/scenes/LobbyAnswers.h"
#include "tests/support/SceneTest.h"

namespace arena::account_test {

using Fields = std::vector<std::pair<std::string, std::string>>;
using nlohmann::json;

inline constexpr const char* kScene = "AccountScene";
inline constexpr const char* kBase = "https://arena.test/";
inline constexpr const char* kProfile = "Canvas/TabHandler/profile_panel";
inline constexpr const char* kScreen = "Canvas/TabHandler/profile_panel/ProfileContent/UserProfile";
inline constexpr const char* kToken = "tok-42-secret";

// A path below the profile screen's object.
inline std::string P(const std::string& rest) { return std::string(kScreen) + "/" + rest; }

// A PNG picture of w x h in one colour.
inline std::vector<uint8_t> Png(int w, int h, engine::Color c = engine::Color::Hex("#3366CC")) {
  return platform::EncodePng(engine::Texture2D(w, h, "fixture", c));
}

inline engine::TexturePtr Decode(const std::vector<uint8_t>& bytes) {
  // Callers assert the texture before they read its size.
  return platform::DecodeImage(bytes).texture;
}

// A successful profile answer of a signed-in player (store build figures).
inline json ProfileAnswer() {
  // Amounts and counts are strings and absent pictures are null. A test that needs another state
  // changes a key in its own copy, as the KYC tests do with kyc_status.
  return json{{"status", "success"},   {"is_guest", "0"},         {"mobile", "9876543210"},
              {"name", "Asha"},        {"super_winnings", "40"},  {"ref_amount", "0.10"},
              {"wm_string", "Wallet"}, {"wm", "12.50"},           {"own_money", "3"},
              {"limit_string", "Withdraw from Rs. 10"},           {"bonus_string", "Bonus 5"},
              {"deposited_money", "7"}, {"super_string", "Super"}, {"rewarded_money", "5"},
              {"coins", "250"},        {"contest_joined", "9"},   {"contest_win", "4"},
              {"kyc_status", "pending"}, {"msg", ""},             {"friends_code", nullptr},
              {"profile_pic", nullptr}, {"fb_pic_url", nullptr}};
}

class AccountTest : public arena::test::SceneTest {
 protected:
  void RegisterScenes(engine::Engine& e) override {
    // The builder runs when the scene is loaded, not here, so each Load gets a newly built scene.
    e.RegisterScene(kScene, [](engine::Scene& scene) {
      AppConfig cfg;
      cfg.serverBaseUrl = kBase;
      BuildLoginScene(cfg);
      engine::GameObject* canvas = nullptr;
      for (auto& root : scene.roots())
        if (root->name() == "Canvas") canvas = root.get();
      // A fatal assertion here leaves just the lambda; it does not stop SetUp.
      ASSERT_NE(canvas, nullptr);
      // One known panel stands for the whole wallet set. Adding the set twice would leave two
      // objects of one name, and lookups by name could find the wrong one.
      if (!account::FindDeep(canvas, "withdraw_panel")) {
        WalletPanelsDeps w;
        w.canvas = canvas;
        w.lobby = account::FindDeep(canvas, "TabHandler");
        // The wallet panels are wired to parts of the login scene, so TabHandler and ErrorHandler
        // have to exist by now.
        w.errorHandler = account::FindDeep(canvas, "ErrorHandler")->GetComponent<ErrorHandler>();
        w.tabHandler = w.lobby->GetComponent<MainTabHandler>();
        BuildWalletPanels(w);
      }
      if (!account::FindDeep(canvas, "userProfile_popUp")) {
        AccountPanelsDeps d;
        d.canvas = canvas;
        BuildAccountPanels(d);
      }
    });
  }

  void SetUp() override {
    // The base set-up comes first because it provides the server, and the home answers precede the
    // load.
    SceneTest::SetUp();
    test::AnswerHomeDefaults(server());
    Load(kScene);
    // Set after the load and before TabHandler is activated, so the lobby's first posts already
    // carry this player.
    gm()->PLAYER_ID = 42;
    gm()->LOGIN_TOKEN = kToken;
    gm()->REF_CODE = "ASHA42";
    // Straight into the lobby, as a saved session would.
    if (auto* reg = Find("Canvas/RegisterPanel")) reg->SetActive(false);
    Find("Canvas/TabHandler")->SetActive(true);
    Frames(1);
  }

  GameManager* gm() { return GameManager::instance; }
  ErrorHandler* eh() { return Find("Canvas/ErrorHandler")->GetComponent<ErrorHandler>(); }
  MainTabHandler* tabs() { return Find("Canvas/TabHandler")->GetComponent<MainTabHandler>(); }
  // A reference to the live stack, so a test sees later pushes and pops through it.
  BackStack& stack() { return tabs()->currentVisibleObject; }
  UserProfile* profile() { return Find(kScreen)->GetComponent<UserProfile>(); }

  // Opens the profile tab (the store build's fourth button) and answers it.
  void OpenProfile(const json& answer = ProfileAnswer()) {
    server().AnswerJson("get_profile", answer.dump());
    ASSERT_TRUE(Tap("Canvas/TabHandler/TabBar/BtnAccount"));
    // Two frames let the scripted answer arrive and the screen fill in.
    Frames(2);
  }
  bool Shown(const std::string& path) {
    engine::GameObject* g = Find(path);
    // A missing object counts as not shown, so a mistyped path passes an EXPECT_FALSE; pair such a
    // check with a positive one.
    return g && g->activeInHierarchy();
  }
  // The marker tells a closed popup apart from an open one with empty text.
  std::string ErrorPopupText() { return Shown("Canvas/error_popUp") ? Text("Canvas/error_popUp/Panel/Text") : "<hidden>"; }
  bool ConnectionPopup() { return Shown("Canvas/error_connectionPopup"); }
  bool SignedOutPopup() { return Shown("Canvas/error_loginSession"); }
  bool AnyErrorPopup() {
    return ConnectionPopup() || SignedOutPopup() || Shown("Canvas/error_popUp") ||
           Shown("Canvas/withdrawalError_popUp");
  }
  // A post that was not sent gives an empty list, so the comparison fails without touching a null
  // pointer. The order of the pairs counts.
  static Fields FieldsOf(const platform::RecordedRequest* r) { return r ? r->fields : Fields{}; }
  int Count(const std::string& event) { return analytics().CountEvents(event); }
};

}  // namespace arena::account_test
