/*
 * Sets up the contest-entry tests: JoinTest loads the scene, signs a player in by writing straight
 * to the game manager, and stores a contest record. Chart and JoinSuccess build the two answers a
 * join passes through, first the prize chart behind the confirm page, then the reply that starts
 * the game. A test scripts an answer before the action that asks for it, then runs frames so the
 * reply can reach the screen. The other helpers read results from scene objects, the active scene
 * or the recorded Facebook events.
 */
#pragma once
// The contest-entry screens of "LoginScene" on the scripted server: a signed-in
// player 7 in the lobby, game 5 ("Cricket") chosen, and the contest lobby's
// record holding contest 12 of type 3 (4 of 10 players, 2 h 30 m left).
#include <memory>
#include <string>
#include <vector>

#include "client/ads/FacebookAdsManager.h"
#include "client/lobby/ConfirmEnterContest.h"
#include "client/lobby/Contest.h"
#include "client/lobby/ContestRecords.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Selectable.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/client/core/CoreSceneTest.h"

namespace arena::join_test {

inline constexpr const char* kToken = "join-token-7";
inline constexpr const char* kSalt = "s4lt-9f3a";

// A chart of type 3: cash fee 10 with 4 from bonus, two prize rows.
inline std::string Chart(const std::string& fee = "10", const std::string& feeType = "",
                         const std::string& maxBonus = "4", const std::string& entryAd = "0",
                         const std::string& total = "600", const std::string& coins = "0") {
  // The arguments are pasted between quotes unescaped, so a value holding a quote or backslash
  // would break the JSON. Numbers travel as text: a fee of 0 becomes "entry_fee":"0".
  return R"({"status":"success","error":"","rankpage_ad":"0","row":[)"
         R"({"lower_bond":"1","upper_bond":"1","money":"500","winnings_type":"cash"},)"
         R"({"lower_bond":"2","upper_bond":"5","money":"25","winnings_type":"coins"}],)"
         R"("max_bonus":")" + maxBonus + R"(","winnings_text":"Top 5 win","winnings_description":"Ranks 1 to 5 share the prize",)"
         R"("league_text":"Daily","league_description":"Ends at midnight","mode":"Solo","mode_description":"Play alone",)"
         R"("lives_text":"3 lives","lives_description":"Each game uses one","entry_fee":")" + fee +
         R"(","fee_type":")" + feeType + R"(","feeType_description":"Bonus pays part","total_winnings":")" + total +
         R"(","coin_winnings":")" + coins + R"(","max_players":"10","entry_ad":")" + entryAd + R"("})";
}

inline std::string JoinSuccess(const std::string& extra = "") {
  // The extra text lands right after the last field, so it must bring its own leading comma, as in
  // ,"key":"1". Left empty, the object simply closes.
  return R"({"status":"success","game_index":"2","timer":"45","game_world":"3","ad_count":"4",)"
         R"("unity_priority":"1","fb_priority":"2","admob_priority":"3","ad_timer":"90","is_continue":"1",)"
         R"("contest_name":"Mega League","salt":")" + std::string(kSalt) +
         R"(","multi":"2","lives":"2","contest_id":"12")" + extra + "}";
}

class JoinTest : public testing::CoreSceneTest {
 protected:
  void SetUp() override {
    CoreSceneTest::SetUp();
    Load("LoginScene");
    Frames(2);
    eh()->login_panel->SetActive(false);
    tabs()->gameObject()->SetActive(true);
    gm()->PLAYER_ID = 7;
    gm()->LOGIN_TOKEN = kToken;
    gm()->PLAYER_NAME = "Asha";
    gm()->IS_TUTORIAL = 0;
    gm()->SELECTED_GAME_ID = 5;
    gm()->SELECTED_GAME_NAME = "Cricket";
    auto d = std::make_shared<AvailableContestData>();
    d->current_time = platform::DateTime::Parse("2026-12-27 10:00:00").value();
    // These five lists run in parallel, so a contest added to one must be added to the others at
    // the same index. Index 0 is contest 9: type 1, 1 of 2 players, one hour left. Index 1 is
    // contest 12, ending at 12:30.
    d->contest_id = {9, 12};
    d->type_id = {1, 3};
    d->joined_players = {1, 4};
    d->max_players = {2, 10};
    d->end_time = {d->current_time.AddHours(1), d->current_time.AddHours(2.5)};
    gm()->available_contestData = d;
    Frames(2);
  }

  Contest* contest() { return Find("Canvas/Contest")->GetComponent<Contest>(); }
  ConfirmEnterContest* page() { return Find("confirmEnter_panel")->GetComponent<ConfirmEnterContest>(); }
  static std::string P(const std::string& path) { return "confirmEnter_panel/" + path; }

  // A contest row's entry: the confirm page opens and its chart arrives.
  void OpenConfirm(const std::string& chart = Chart(), const std::string& contestId = "12") {
    // The chart has to be scripted before JoinTheContest, so that the request finds this answer
    // waiting.
    server().AnswerJson("send_money_chart", chart);
    contest()->JoinTheContest(contestId);
    Frames(3);
  }
  // Find comes first so that a path with no object reads as not shown, without asking IsActive
  // about it.
  bool Shown(const std::string& path) { return Find(path) && IsActive(path); }
  std::string Scene() { return std::string(engine::SceneManager::ActiveSceneName()); }
  int FbEvents(const std::string& name) {
    int n = 0;
    for (auto& e : vendors().facebook->appEvents()) n += e.name == name;
    return n;
  }
  void PressBack() {
    engine::InputDriver().PressKey(engine::KeyCode::Escape);
    Frames(3);
  }
  std::string ErrorText() { return Text("Canvas/error_popUp/Panel/Text"); }
};

}  // namespace arena::join_test
