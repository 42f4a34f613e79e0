// Paid joins against the sandbox over the real transport, with the join's
// answer lost after the server acted: what the server recorded, what the
// player is shown, and that no retry pays again.
#include <gtest/gtest.h>

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/lobby/ConfirmEnterContest.h"
#include "client/lobby/Contest.h"
#include "client/scenes/Scenes.h"
#include "client/social/NetworkManagerBot.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "tests/client/SandboxFixture.h"

namespace arena::test {
namespace {

constexpr const char* kToken = "lobby sandbox/+token";

class LobbySandboxTest : public SandboxClientTest {
 protected:
  void SetUp() override {
    StartSandboxEngine(1, kToken, "lobby_sandbox");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(sandbox_.EditPlayer(1, [](sandbox::Player& p) {
      p.money = {};
      p.money.wm = 10000;  // Rs. 100, the only money
    }));
    AppConfig cfg;
    cfg.serverBaseUrl = sandbox_.BaseUrl();
    engine_->RegisterScene("LoginScene", [cfg](engine::Scene&) { BuildLoginScene(cfg); });
    engine_->RegisterScene("Cricket", [cfg](engine::Scene&) { BuildGameScene({"Cricket", "Cricket"}, cfg); });
    engine_->RegisterScene("CricketMultiplayerBot",
                           [cfg](engine::Scene&) { BuildGameScene({"CricketMultiplayerBot", "Cricket"}, cfg); });
    LoadSignedIn("LoginScene", 1, kToken);
    gm = GameManager::instance;
    gm->SELECTED_GAME_ID = 5;
    gm->SELECTED_GAME_NAME = "Cricket";
    Find("Canvas/ErrorHandler")->GetComponent<ErrorHandler>()->login_panel->SetActive(false);
    Find("Canvas/TabHandler")->SetActive(true);
    Find("Canvas/TabHandler/availableContest_panel")->SetActive(true);
    ASSERT_TRUE(Until([&] { return gm->available_contestData != nullptr; }));
    contest = Find("Canvas/Contest")->GetComponent<Contest>();
  }
  // Also hidden objects: from the scene's root "Canvas".
  engine::GameObject* Find(const std::string& path) {
    engine::GameObject* canvas = nullptr;
    engine_->ForEachRoot([&](engine::GameObject* root) {
      if (root->name() == "Canvas") canvas = root;
      return canvas == nullptr;
    });
    engine::GameObject* g = canvas ? canvas->FindChild(path.substr(7)) : nullptr;
    EXPECT_NE(g, nullptr) << path;
    return g;
  }
  bool Shown(const std::string& path) {
    engine::GameObject* g = engine::GameObject::Find(path);
    return g && g->activeInHierarchy();
  }
  std::string ErrorText() {
    return Find("Canvas/error_popUp/Panel/Text")->GetComponent<engine::Text>()->text;
  }
  // The confirm page once its chart and the balance are in.
  void Confirm() {
    ASSERT_TRUE(Until([&] {
      return Shown("confirmEnter_panel/BottomPanel/BtnConfirm") && contest->entry_fee > 0 &&
             !Shown("confirmEnter_panel/LoadingScreen");
    }));
    // The page's balance refresh, which a lost join is judged against.
    ASSERT_TRUE(Until([&] {
      return Find("Canvas/TabHandler/confirmEnter_panel")->GetComponent<ConfirmEnterContest>()->txt_ownMoney->text ==
             "<color=#18C244>$</color> 100" &&
             contest->HasBalance();  // that text may be an earlier screen's: the page's own read is in
    }));
    contest->EnterTheContest("");
  }

  GameManager* gm = nullptr;
  Contest* contest = nullptr;
};

TEST_F(LobbySandboxTest, ALostContestJoinIsPaidOnceAndPlayedWithoutASecondLife) {
  sandbox_.LoseAnswers("store/join_contest", 1);
  contest->JoinTheContest("101");
  Confirm();
  ASSERT_TRUE(Until([&] { return Shown("Canvas/error_popUp"); }));
  EXPECT_EQ(ErrorText(),
            "Your entry went through, but the connection dropped before the game could start. Tap PLAY to start it: "
            "the entry fee is not taken again.");
  EXPECT_EQ(sandbox_.FindPlayer(1)->money.wm, 9000);  // the fee of 10, once
  EXPECT_EQ(sandbox_.FindContest(101)->entries.at(1).lives, 2);
  // PLAY: the same session again, no second fee, no second life.
  Find("Canvas/error_popUp")->SetActive(false);
  Find("Canvas/error_connectionPopup")->SetActive(false);
  contest->PlayTheContest("101");
  ASSERT_TRUE(Until([&] { return engine::SceneManager::ActiveSceneName() == "Cricket"; }));
  EXPECT_EQ(sandbox_.FindPlayer(1)->money.wm, 9000);
  EXPECT_EQ(sandbox_.FindContest(101)->entries.at(1).lives, 2);
  EXPECT_EQ(gm->SALT, sandbox_.FindContest(101)->entries.at(1).salt);
}

TEST_F(LobbySandboxTest, ALostBotJoinIsChargedOnceAndNeverSentAgainFromItsPage) {
  sandbox_.LoseAnswers("store/join_bot", 1);
  contest->JoinTheBotFightMode("50");
  Confirm();
  ASSERT_TRUE(Until([&] { return Shown("Canvas/error_popUp"); }));
  EXPECT_EQ(ErrorText(),
            "Your battle entry went through and its fee was taken, but the connection dropped before the battle could "
            "start. It is not sent again, so you do not pay twice.");
  EXPECT_EQ(sandbox_.FindPlayer(1)->money.wm, 9000);
  Find("Canvas/error_popUp")->SetActive(false);
  Find("Canvas/error_connectionPopup")->SetActive(false);
  contest->EnterTheContest("");
  for (int i = 0; i < 60; ++i) engine_->Step(1.0 / 60);
  EXPECT_EQ(sandbox_.FindPlayer(1)->money.wm, 9000);  // one battle paid, not two
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
}

TEST_F(LobbySandboxTest, ALostRematchIsJudgedByTheBalanceAndNeverPaidTwice) {
  contest->JoinTheBotFightMode("50");
  Confirm();
  ASSERT_TRUE(Until([&] { return engine::SceneManager::ActiveSceneName() == "CricketMultiplayerBot"; }, 10));
  EXPECT_EQ(sandbox_.FindPlayer(1)->money.wm, 9000);
  // Back in the lobby, on the battle's result panel, as the game leaves it.
  engine::SceneManager::LoadScene("LoginScene");
  ASSERT_TRUE(Until([&] { return engine::SceneManager::ActiveSceneName() == "LoginScene"; }));
  Find("Canvas/RegisterPanel")->SetActive(false);
  Find("Canvas/TabHandler")->SetActive(true);
  Find("Canvas/TabHandler/panel_battleLeaderboardBot")->SetActive(true);
  sandbox_.LoseAnswers("store/join_bot", 1);
  auto press = [&](const char* button) {
    return Find(std::string("Canvas/TabHandler/panel_battleLeaderboardBot/") + button)
        ->GetComponent<engine::Button>()
        ->Press();
  };
  ASSERT_TRUE(press("BtnReMatch"));
  ASSERT_TRUE(Until([&] { return Shown("Canvas/error_popUp"); }, 10));
  EXPECT_EQ(ErrorText(),
            "Your battle entry went through and its fee was taken, but the connection dropped before the battle could "
            "start. It is not sent again, so you do not pay twice.");
  EXPECT_EQ(sandbox_.FindPlayer(1)->money.wm, 8000);  // the first battle and the rematch
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
  // Asking again sends nothing: the rematch that went through is not paid a second time.
  Find("Canvas/error_popUp")->SetActive(false);
  Find("Canvas/error_connectionPopup")->SetActive(false);
  Find("Canvas/NetworkManagerBot")->GetComponent<NetworkManagerBot>()->BotAcceptInvite();
  for (int i = 0; i < 120; ++i) engine_->Step(1.0 / 60);
  EXPECT_EQ(sandbox_.FindPlayer(1)->money.wm, 8000);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
}

TEST_F(LobbySandboxTest, ALostTeamContestJoinIsCheckedAndPaidOnceThroughTheClanAddress) {
  // A Team tab row's entry: the team flag set, the join straight from the row.
  contest->JoinTeamContest("101");
  ASSERT_TRUE(Until([&] { return contest->HasBalance(); }));
  Find("Canvas/TabHandler/confirmEnter_panel")->SetActive(false);
  for (auto* popup : {"Canvas/error_popUp", "Canvas/error_connectionPopup"}) Find(popup)->SetActive(false);
  sandbox_.LoseAnswers("clan/join_contest", 1);
  contest->ConfirmEnterContest("101");
  ASSERT_TRUE(Until([&] { return Shown("Canvas/error_popUp"); }));
  // The row carries no fee, so the balance read can only be reported.
  EXPECT_EQ(ErrorText(),
            "The connection dropped before the server answered. Your balance is up to date: check it before you try "
            "again.");
  EXPECT_EQ(sandbox_.FindPlayer(1)->money.wm, 9000);
  Find("Canvas/error_popUp")->SetActive(false);
  Find("Canvas/error_connectionPopup")->SetActive(false);
  contest->PlayTheContest("101");
  ASSERT_TRUE(Until([&] { return engine::SceneManager::ActiveSceneName() == "Cricket"; }));
  EXPECT_EQ(sandbox_.FindPlayer(1)->money.wm, 9000);  // paid once
  EXPECT_TRUE(gm->isTeamGame);
  EXPECT_EQ(gm->SALT, sandbox_.FindContest(101)->entries.at(1).salt);
  EXPECT_EQ(sandbox_.FindContest(101)->entries.at(1).lives, 2);  // one life for one game
}

}  // namespace
}  // namespace arena::test
