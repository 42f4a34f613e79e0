/*
 * Feeds the home tab and the contest lobby one table of broken, refused and failed answers and
 * checks that the screens stay usable. Each looping test clears the popups and loaders, scripts
 * the next answer, triggers the request again and compares what is visible. The scene is kept
 * between answers, so damage done by one would also show in the rounds after it. The last test
 * instead holds answers back until the asking panel is closed.
 */
#include "tests/client/lobby/LobbyFixture.h"

namespace arena::lobby_test {
namespace {

// What an answer ends in: the connection popup, the error popup, or nothing;
// and whether the screen's spinner is still up.
struct Outcome {
  bool connectionPopup = false;
  bool errorPopup = false;
  bool spinner = false;
};

struct BadAnswer {
  const char* name;
  platform::ScriptedAnswer answer;
  // What a list screen should end in. The game list adjusts its copy, because its spinner behaves
  // differently under a popup.
  Outcome list;    // a list request (games, contests)
};

std::vector<BadAnswer> BadAnswers() {
  // The last braces of an entry fill Outcome in field order: connection popup, error popup,
  // spinner. Empty braces expect none of them, so an answer that cannot be understood must end
  // quietly.
  return {
      {"malformed", platform::ScriptedAnswer::Json("{\"status\":\"succ"), {}},
      {"no keys", platform::ScriptedAnswer::Json("{}"), {}},
      {"not an object", platform::ScriptedAnswer::Json("[1,2]"), {}},
      {"unknown status", platform::ScriptedAnswer::Json(R"({"status":"weird"})"), {}},
      {"status empty", platform::ScriptedAnswer::Json(R"({"status":"empty"})"), {}},
      {"failed", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"No"})"), {false, true, false}},
      {"transport failure", platform::ScriptedAnswer::Network(), {true, false, false}},
      {"HTTP 500", platform::ScriptedAnswer::Status(500, "<html>oops</html>"), {true, false, false}},
      {"success with rows of the wrong shape",
       platform::ScriptedAnswer::Json(R"({"status":"success","row":[1,"x",null,{"id":"abc"}],"tabs":{},"live_contests":7})"),
       {}},
  };
}

class LobbyBadInputTest : public LobbyTest {
 protected:
  void Reset() {
    // Without this, a popup opened by one answer would still be up and count as the outcome of the
    // next.
    for (const char* p : {"Canvas/error_connectionPopup", "Canvas/error_popUp", "Canvas/loading_screen",
                          "Canvas/loading_screenLeague"})
      Find(p)->SetActive(false);
  }
  Outcome Seen(const char* spinner) {
    return {IsActive("Canvas/error_connectionPopup"), IsActive("Canvas/error_popUp"), IsActive(spinner)};
  }
};

void ExpectOutcome(const Outcome& got, const Outcome& want) {
  EXPECT_EQ(got.connectionPopup, want.connectionPopup);
  EXPECT_EQ(got.errorPopup, want.errorPopup);
  EXPECT_EQ(got.spinner, want.spinner);
}

TEST_F(LobbyBadInputTest, TheGameListEndsInAPopupOrNothingAndNeverADeadSpinner) {
  SignIn();
  for (const BadAnswer& b : BadAnswers()) {
    SCOPED_TRACE(b.name);
    // Showing the tab is what sends the request, so it must be hidden first; activating a tab that
    // is already active would ask for nothing.
    Find(kHome)->SetActive(false);
    Reset();
    server().Answer("send_games", b.answer);
    Find(kHome)->SetActive(true);
    Frames(3);
    Outcome want = b.list;
    // The game list leaves its spinner up under a popup that says why, as
    // the connection and error popups close the loaders themselves.
    if (want.errorPopup) want.spinner = true;
    if (want.connectionPopup) want.spinner = true;
    ExpectOutcome(Seen("Canvas/loading_screen"), want);
    // Finds names that start with "success". The answer holds four entries of the wrong shape, and
    // the list is expected to show four rows.
    if (std::string(b.name).rfind("success", 0) == 0) {
      EXPECT_EQ(Rows(kGames).size(), 4u);
    }
  }
}

TEST_F(LobbyBadInputTest, TheContestListEndsInAPopupOrNothingAndKeepsItsRecord) {
  SignIn();
  OpenLobby(5, Answer(json::array({Contest(1, "Kept", 1)})));
  // Holds on to the record itself, so the check below is about identity: a new record with the
  // same contests would fail it.
  auto kept = gm()->available_contestData;
  for (const BadAnswer& b : BadAnswers()) {
    SCOPED_TRACE(b.name);
    Reset();
    server().Answer("get_active_contests", b.answer);
    lobby()->GetContest();
    Frames(3);
    ExpectOutcome(Seen("Canvas/loading_screenLeague"), b.list);
    // The success answer is left out, as it may rightly put a new record in place; the others must
    // not touch the old one.
    if (std::string(b.name).rfind("success", 0) != 0) {
      EXPECT_EQ(gm()->available_contestData, kept);
    }
    // The buttons keep working on whatever record there is.
    lobby()->ChangeTab(GetAvailableContest::kSuperGroup);
    lobby()->ChangeTab(2);
    lobby()->OpenCosmetics();
    lobby()->NextCosmetics();
    lobby()->CloseCosmetics();
  }
}

TEST_F(LobbyBadInputTest, TheTeamListAndTheNotificationsNeverBreakTheScreen) {
  SignIn();
  for (const BadAnswer& b : BadAnswers()) {
    SCOPED_TRACE(b.name);
    // The lobby is still open from the previous round, and OpenLobby can only trigger a fresh load
    // on a hidden panel.
    Find(kLobby)->SetActive(false);
    Reset();
    server().Answer(kClanUrl, b.answer);
    server().Answer("notify_contest_end", b.answer);
    OpenLobby(5, Answer(json::array({Contest(1, "Solo", 1)})));
    // Layout joins a row's object name and its title, so this is the header of category 1, the
    // default category of Contest. It shows that the list was still built.
    EXPECT_EQ(Layout().front(), "CategoryHeader Category 1");
    EXPECT_FALSE(IsActive("Canvas/loading_screenLeague"));
    EXPECT_FALSE(IsActive(std::string(kLobby) + "/GoToClan"));
    EXPECT_EQ(gm()->INVITE_CLAN_NOTIFICATION_COUNT, 0);
  }
}

TEST_F(LobbyBadInputTest, ABuyAnswerOfAnyKindLetsThePlayerTryAgain) {
  SignIn();
  json cos = json::array({{{"id", "13"}, {"index", "2"}, {"prize", "100"}, {"is_bought", "0"}, {"name", "Gold"},
                           {"fee_type", "c"}, {"description", "d"}}});
  OpenLobby(5, Answer(json::array(), json::array(), json::array(), cos));
  lobby()->OpenCosmetics();
  // Opened once, before the loop. Every round taps the button inside this popup, so it has to
  // survive each failed answer.
  lobby()->OpenConfirmCosmeticPopup(lobby()->cosmetic_id.get());
  const std::string buy = std::string(kLobby) + "/confirmCosmeticPopup/PopUp/Panel/BtnBuy";
  for (const BadAnswer& b : BadAnswers()) {
    SCOPED_TRACE(b.name);
    // A success is not a failed purchase, and the checks below would not apply to it.
    if (std::string(b.name).rfind("success", 0) == 0) continue;
    Reset();
    server().Answer("buy_cosmetics", b.answer);
    // The count rises by exactly one per tap, which shows that the previous failure did not leave
    // the button blocked and that one tap sends one request.
    const int before = server().CountTo("buy_cosmetics");
    ASSERT_TRUE(Tap(buy));
    Frames(2);
    EXPECT_EQ(server().CountTo("buy_cosmetics"), before + 1);
    EXPECT_FALSE(lobby()->purchaseInFlight());
    EXPECT_TRUE(IsActive(std::string(kLobby) + "/confirmCosmeticPopup"));
  }
}

TEST_F(LobbyBadInputTest, AnswersArrivingAfterThePanelClosedAreDropped) {
  SignIn();
  // Held answers stay back until Release. OpenLobby is not used here, because it scripts answers
  // that would arrive while the panel is still open.
  server().Hold("get_active_contests", Answer(json::array({Contest(1, "Late", 1)})).dump());
  server().Hold(kClanUrl, R"({"status":"not_in_clan"})");
  gm()->SELECTED_GAME_ID = 5;
  Find(kLobby)->SetActive(true);
  Frames(1);
  Find(kLobby)->SetActive(false);
  server().Release();
  Frames(3);
  EXPECT_TRUE(Rows().empty());
  // No lobby was filled earlier in this test, so the record is still null unless the late answer
  // was stored.
  EXPECT_EQ(gm()->available_contestData, nullptr);
  EXPECT_FALSE(IsActive("Canvas/loading_screenLeague"));

  // A refusal is used because it would open the error popup if it were handled; its absence shows
  // that the late answer was dropped.
  server().Hold("send_games", R"({"status":"failed","error":"late"})");
  Find(kHome)->SetActive(false);
  Find(kHome)->SetActive(true);
  Frames(1);
  Find(kHome)->SetActive(false);
  server().Release();
  Frames(3);
  EXPECT_FALSE(IsActive("Canvas/error_popUp"));
  EXPECT_FALSE(IsActive("Canvas/loading_screen"));
}

}  // namespace
}  // namespace arena::lobby_test
