/*
 * Drives two server-fed lists of the login scene, the challenges and the clan invitations, from
 * opening the panel to answering a row. Opening a panel posts for its list, whose answer fills the
 * rows; a row's button then posts that row's id, and the outcome loads a game, opens the team
 * panel or shows a popup. Both lists reuse a few row objects for many items, so Rows and Row work
 * on items, while a path ending in the row's name reaches the topmost row object. Answers must be
 * scripted before the tap that asks for them.
 */
#include "client/core/MainTabHandler.h"
#include "client/social/Challenges.h"
#include "tests/client/StandardFailures.h"
#include "tests/client/social/TeamFixture.h"

namespace arena::test {
namespace {

constexpr const char* kPanel = "Canvas/TabHandler/panel_challanges";
// Parent of the row objects. Appending "/ChallengeRow" finds the first of them, the topmost
// challenge in view.
constexpr const char* kList = "Canvas/TabHandler/panel_challanges/ScrollView/Viewport/Content";
constexpr const char* kInvites = "Canvas/TabHandler/availableGames_panel/notification_panel";
constexpr const char* kInviteList = "Canvas/TabHandler/availableGames_panel/notification_panel/ScrollView/Viewport/Content";

// An unlocked, joined challenge with 2 of 5 rounds done and 3 of 5 lives left. Keys in over
// replace these or are added, so passing just an id of "302" changes nothing else. Most numbers
// are strings as in the server's answers, but winnings is a real number.
json Challenge(json over = json::object()) {
  json c = {{"id", "301"},          {"group_id", "1"},    {"game_id", "5"},      {"max_lives", "5"},
            {"max_times", "5"},     {"score", "30"},      {"level", "1"},        {"timer", "12"},
            {"is_player_joined", "1"}, {"times", "2"},    {"lives", "3"},        {"is_unlock", "1"},
            {"name", "Boundary Hunter"}, {"game_name", "Cricket"}, {"winnings_type", "wm"},
            {"description", "Score 30 runs"}, {"winnings", 50}};
  for (auto& [k, v] : over.items()) c[k] = v;
  return c;
}

// The braces make a JSON object because each inner pair starts with a string; rows has to be a
// JSON array already.
std::string ChallengeList(json rows) {
  return json{{"status", "success"}, {"error", ""}, {"current_time", "2026-05-01 12:00:00"}, {"row", rows}}.dump();
}

class ChallengesTest : public TeamSceneTest {
 protected:
  // The answer is scripted before the tap, since opening the panel is what sends the request.
  void OpenChallenges(const std::string& answer) {
    server().AnswerJson("get_active_challenges", answer);
    Tap("Canvas/TabHandler/availableGames_panel/BtnChallenges");
    RunFor(0.2);
  }
};

// The three rows cover a challenge in progress with a dollar prize, a finished one with a coin
// prize, and a locked one whose max_times is 0.
TEST_F(ChallengesTest, RowsShowProgressLivesPrizeAndState) {
  OpenChallenges(ChallengeList(json::array(
      {Challenge(), Challenge({{"id", "302"}, {"times", "5"}, {"winnings_type", "c"}, {"winnings", 25.5}}),
       Challenge({{"id", "303"}, {"is_unlock", "0"}, {"max_times", "0"}, {"times", "0"}})})));
  const auto* post = LastPost("get_active_challenges");
  EXPECT_NE(post->url.find("admin/store/get_active_challenges"), std::string::npos);
  EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no"}));
  ASSERT_EQ(Rows(kList), 3);
  engine::GameObject* r0 = Row(kList, 0);
  EXPECT_EQ(TextOf(r0, "Progression/txt_progress"), "2/5 completed");
  // The bar is times over max_times: 2 / 5 = 0.4.
  EXPECT_FLOAT_EQ(r0->FindChild("Progression/bar_front")->GetComponent<engine::Image>()->fillAmount, 0.4f);
  EXPECT_EQ(TextOf(r0, "LivesRemaining/txt_lives"), "3/5");
  EXPECT_EQ(TextOf(r0, "TotalPrize/txt_price"), "50");
  EXPECT_EQ(TextOf(r0, "TotalPrize/currency_icon"), "<color=#18C244>$</color>");
  EXPECT_EQ(TextOf(r0, "txt_description"), "Score 30 runs");
  EXPECT_TRUE(Shown(r0, "BtnJoin"));
  // With times at 5 of 5 the Completed mark takes the place of the join button. The prize keeps
  // its fraction, and winnings_type "c" changes the icon.
  engine::GameObject* r1 = Row(kList, 1);
  EXPECT_EQ(TextOf(r1, "TotalPrize/currency_icon"), "<color=#ffb700>*</color>");
  EXPECT_EQ(TextOf(r1, "TotalPrize/txt_price"), "25.5");
  EXPECT_TRUE(Shown(r1, "Completed"));
  EXPECT_FALSE(Shown(r1, "BtnJoin"));
  engine::GameObject* r2 = Row(kList, 2);  // locked, and a target of 0 fills nothing
  EXPECT_TRUE(Shown(r2, "locked_overlay"));
  // Here the division would be 0 / 0, so the zero target has to be caught to give an empty bar.
  EXPECT_FLOAT_EQ(r2->FindChild("Progression/bar_front")->GetComponent<engine::Image>()->fillAmount, 0.f);
  // An empty list clears the rows.
  server().AnswerJson("get_active_challenges", ChallengeList(json::array()));
  // Leaving and opening again sends a fresh request, which picks up the empty list scripted above.
  Back();
  Tap("Canvas/TabHandler/availableGames_panel/BtnChallenges");
  RunFor(0.2);
  EXPECT_EQ(Rows(kList), 0);
}

// The leftovers set first show what joining resets and what it leaves alone: the bot battle flag
// must be cleared and the game name replaced, while the team flag and the chosen cosmetics index
// stay.
TEST_F(ChallengesTest, JoinStoresTheChallengeSettingsAndLoadsItsGame) {
  gm()->IS_MULTIPLAYER_BOT = true;  // left from a bot battle earlier in the run
  gm()->isTeamGame = true;           // and a team contest played before it
  gm()->SELECTED_GAME_NAME = "Snake";
  prefs().SetInt("selected_cosmeticsIndex", 4);
  OpenChallenges(ChallengeList(json::array({Challenge()})));
  // The half-second delay opens a gap between tap and answer, in which the loader and the posted
  // fields can be checked before the game scene replaces the login scene.
  server().AnswerJson("join_challenges",
                      R"({"status":"success","salt":"s4lt","multi":"3","timer":"18","ad_count":"4",)"
                      R"("unity_priority":"2","fb_priority":"1","admob_priority":"3","ad_timer":"90"})",
                      0.5);
  Tap(std::string(kList) + "/ChallengeRow/BtnJoin");
  // The loader and the game's name come from the row itself, so they show before the server has
  // answered.
  EXPECT_TRUE(IsActive("Canvas/panel_gameLoader"));
  EXPECT_EQ(Text("Canvas/panel_gameLoader/txt_gameName"), "Cricket");
  RunFor(0.3);
  const auto* post = LastPost("join_challenges");
  EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "challenges_id", "login_token", "version_no"}));
  EXPECT_EQ(post->Field("challenges_id"), "301");
  RunFor(0.5);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Cricket");
  GameManager* g = GameManager::instance;
  EXPECT_EQ(g->SALT, "s4lt");
  EXPECT_EQ(g->MULTIPLIER, 3);
  EXPECT_EQ(prefs().GetInt("InGameTimer", 0), 18);
  EXPECT_EQ(g->AD_LIMIT, 4);
  // The answer's unity_priority goes into VIDEO_AD_PRIORITY. The three priorities differ, so a
  // mix-up between them would show.
  EXPECT_EQ(g->VIDEO_AD_PRIORITY, 2);
  EXPECT_EQ(g->FB_AD_PRIORITY, 1);
  EXPECT_EQ(g->ADMOB_AD_PRIORITY, 3);
  EXPECT_EQ(g->COMPULSORY_AD_TIMER, 90);
  EXPECT_EQ(g->SELECTED_CHALLANGE_ID, 301);
  EXPECT_EQ(g->SELECTED_GAME_ID, 5);
  EXPECT_EQ(g->SELECTED_GAME_NAME, "Cricket");
  EXPECT_TRUE(g->IS_CHALLENGE);
  EXPECT_FALSE(g->IS_MULTIPLAYER_BOT);
  EXPECT_FALSE(g->IS_MULTIPLAYER);
  EXPECT_TRUE(g->isTeamGame);  // the team boards still go to the clan address
  // The join answer holds no game_index, so the stored choice of 4 must survive.
  EXPECT_EQ(prefs().GetInt("selected_cosmeticsIndex", 0), 4);
}

TEST_F(ChallengesTest, JoinFailuresHideTheLoaderAndShowThePopup) {
  struct Case {
    const char* name;
    platform::ScriptedAnswer answer;
    // Names of objects directly under Canvas that must be active after the failure. Other popups
    // are not checked.
    std::vector<std::string> popups;
  };
  std::vector<Case> cases = {
      {"failed", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"Challenge over"})"), {"error_popUp"}},
      {"http 500", platform::ScriptedAnswer::Status(500), {"error_connectionPopup"}},
  };
  // The shared failures join the two cases special to this request, so a new entry in
  // StandardFailures is tested here too.
  for (auto& f : StandardFailures()) cases.push_back({f.name, f.answer, f.popups});
  OpenChallenges(ChallengeList(json::array({Challenge()})));
  // The cases share one scene, so each has to undo what its failure left behind before the next
  // one taps.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().Answer("join_challenges", c.answer);
    Tap(std::string(kList) + "/ChallengeRow/BtnJoin");
    RunFor(0.3);
    EXPECT_FALSE(IsActive("Canvas/panel_gameLoader"));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "LoginScene");
    for (const std::string& p : c.popups) EXPECT_TRUE(IsActive("Canvas/" + p));
    for (const char* p : {"error_popUp", "error_connectionPopup", "error_loginSession"})
      Find(std::string("Canvas/") + p)->SetActive(false);
    // Some failures may leave the sign-in panel up in place of the tabs; this puts the tabs back
    // for the next case.
    Find("Canvas/RegisterPanel")->SetActive(false);
    Find("Canvas/TabHandler")->SetActive(true);
    // Opened again just when the failure closed it, so the join button is there for the next tap.
    if (!IsActive(kPanel)) Tap("Canvas/TabHandler/availableGames_panel/BtnChallenges");
    RunFor(0.2);
  }
}

TEST_F(ChallengesTest, ListFailuresKeepTheRowsAndBackReturnsHome) {
  OpenChallenges(ChallengeList(json::array({Challenge()})));
  auto* ch = Find(kPanel)->GetComponent<Challenges>();
  for (auto& f : StandardFailures()) {
    SCOPED_TRACE(f.name);
    server().Answer("get_active_challenges", f.answer);
    // Runs the request directly with the panel still open, so the row already listed is what a
    // failed answer might wrongly clear.
    ch->StartTask(ch->GetActiveChallenges());
    RunFor(0.2);
    EXPECT_EQ(Rows(kList), 1);
    for (const char* p : {"error_popUp", "error_connectionPopup", "error_loginSession"})
      Find(std::string("Canvas/") + p)->SetActive(false);
    Find("Canvas/RegisterPanel")->SetActive(false);
    Find("Canvas/TabHandler")->SetActive(true);
    // A failure may have closed the panel; the next case needs it active again.
    if (!IsActive(kPanel)) ch->OpenChallenges();
    Frames(1);
  }
  // Makes sure that the panel is open whatever the last failure did, so that Back has something to
  // close.
  ch->OpenChallenges();
  Back();
  EXPECT_FALSE(IsActive(kPanel));
  EXPECT_TRUE(IsActive("Canvas/TabHandler/availableGames_panel"));
}

// A thousand challenges: rows only for those in view, and one reached by
// dragging joins the challenge and loads the game it shows.
TEST_F(ChallengesTest, ALongListScrollsByDragAndARowFarDownJoinsItsChallenge) {
  json rows = json::array();
  const char* games[] = {"Cricket", "Snake"};
  // Everything about a challenge follows from its index, so it can be checked from the id alone: i
  // = 9 gives id 1009, game 2 "Snake", locked, since 9 % 5 is 4.
  for (int i = 0; i < 1000; ++i)
    rows.push_back(Challenge({{"id", std::to_string(1000 + i)}, {"game_id", i % 2 ? "2" : "5"},
                              {"game_name", games[i % 2]}, {"is_unlock", i % 5 == 4 ? "0" : "1"}}));
  OpenChallenges(ChallengeList(rows));
  ASSERT_EQ(Rows(kList), 1000);
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(Drag(std::string(kPanel) + "/ScrollView", {0, 600}));
  Frames(2);
  // Fewer than 14 row objects serve the thousand challenges; one object per challenge would fail
  // here.
  EXPECT_LT(RecycledRows(Find(kList))->rowObjects(), 14);
  // The topmost row in view, its lock as its own challenge has it.
  const std::string top = std::string(kList) + "/ChallengeRow";
  // The id is read from the row and not computed, because the test does not fix how far eight
  // drags scroll.
  const std::string id = Text(top + "/txt_challengeId");
  // An id above 1010 proves that the drags moved the list past its first rows; otherwise the
  // checks below would say nothing about reused rows.
  ASSERT_GT(std::stoi(id), 1010);
  const int i = std::stoi(id) - 1000;
  EXPECT_EQ(IsActive(top + "/locked_overlay"), i % 5 == 4);
  EXPECT_EQ(Text(top + "/txt_gameName"), games[i % 2]);
  if (i % 5 == 4) return;  // a locked row cannot be tapped
  const bool snake = i % 2 == 1;
  // Answered after half a second, so the checks 0.3 seconds after the tap see the loader's text
  // and the game id stored before the answer arrives.
  server().AnswerJson("join_challenges", R"({"status":"success","salt":"s","multi":"1","timer":"18"})", 0.5);
  Tap(top + "/BtnJoin");
  EXPECT_EQ(Text("Canvas/panel_gameLoader/txt_gameName"), snake ? "Snake" : "Cricket");
  RunFor(0.3);
  EXPECT_EQ(LastPost("join_challenges")->Field("challenges_id"), id);
  EXPECT_EQ(gm()->SELECTED_GAME_ID, snake ? 2 : 5);
}

// --- clan invitations

std::string Invites(json rows) { return json{{"status", "success"}, {"row", rows}}.dump(); }
// The id goes out as a string, and the names are put in unescaped for rich text, so a test can
// pass markup in them.
json Invite(int id, const std::string& from, const std::string& clan) {
  return {{"invitation_id", std::to_string(id)}, {"inviter_name", from}, {"clan_name", clan}};
}

class InvitationsTest : public TeamSceneTest {
 protected:
  // Scripts the answer first, since showing the panel sends the request.
  void OpenInvites(const std::string& answer) {
    server().AnswerJson(ClanUrl("my_invites"), answer);
    Tap("Canvas/TabHandler/availableGames_panel/BtnInvitations");
    RunFor(0.2);
  }
};

TEST_F(InvitationsTest, ListsInvitationsAsPlainTextAndRejectsOne) {
  OpenInvites(Invites(json::array({Invite(71, "Ravi", "Strikers"), Invite(72, "<b>Meera</b>", "Night Owls")})));
  const auto* post = LastPost(ClanUrl("my_invites"));
  EXPECT_NE(post->url.find("admin/clan/my_invites"), std::string::npos);
  EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no"}));
  ASSERT_EQ(Rows(kInviteList), 2);
  EXPECT_EQ(TextOf(Row(kInviteList, 0), "Panel1/Text"), "Ravi has invited you to join Strikers");
  // Markup in an inviter's name must appear as typed. plainText is compared because the visible
  // characters, tags included, are what matters.
  EXPECT_EQ(Row(kInviteList, 1)->FindChild("Panel1/Text")->GetComponent<engine::Text>()->plainText(),
            "<b>Meera</b> has invited you to join Night Owls");
  EXPECT_EQ(TextOf(Row(kInviteList, 1), "Panel1/txt_inviteId"), "72");
  EXPECT_FALSE(IsActive(std::string(kInvites) + "/txt_empty"));
  server().AnswerJson(ClanUrl("reject_invites"), R"({"status":"success"})");
  // Pressed through the row's own button: a path would find the first row object, while Row picks
  // the invitation by its index.
  Row(kInviteList, 0)->FindChild("Panel1/BtnReject")->GetComponent<engine::Button>()->onClick.Invoke();
  RunFor(0.2);
  EXPECT_EQ(LastPost(ClanUrl("reject_invites"))->FieldNames(),
            (std::vector<std::string>{"player_id", "invite_id", "login_token", "version_no"}));
  EXPECT_EQ(LastPost(ClanUrl("reject_invites"))->Field("invite_id"), "71");
  // A rejected invitation keeps its row, with Panel2 in place of the two answer buttons; the other
  // row must not change.
  EXPECT_FALSE(Shown(Row(kInviteList, 0), "Panel1"));
  EXPECT_TRUE(Shown(Row(kInviteList, 0), "Panel2"));
  EXPECT_TRUE(Shown(Row(kInviteList, 1), "Panel1/BtnAccept"));
  // The other row still answers.
  server().AnswerJson(ClanUrl("accept_invites"), R"({"status":"success"})");
  // Accepting moves on to the team panel, which asks for the clan once, so this answer has to be
  // ready before the button is pressed.
  server().AnswerJson(ClanUrl("clan_info"), ClanAnswer().dump());
  Row(kInviteList, 1)->FindChild("Panel1/BtnAccept")->GetComponent<engine::Button>()->onClick.Invoke();
  RunFor(0.3);
  EXPECT_EQ(LastPost(ClanUrl("accept_invites"))->Field("invite_id"), "72");
  EXPECT_FALSE(IsActive(kInvites));
  EXPECT_TRUE(IsActive(kTeam));
  EXPECT_EQ(PostsTo(ClanUrl("clan_info")).size(), 1u);
  EXPECT_TRUE(IsActive("Canvas/TabHandler/team_panel/panel_inClan"));
}

// The note hangs on the status "empty", not on the number of rows: a successful answer with no
// rows, at the end of the test, leaves it hidden.
TEST_F(InvitationsTest, EmptyAnswerShowsTheNoteAndClearsOldRows) {
  OpenInvites(Invites(json::array({Invite(71, "Ravi", "Strikers")})));
  ASSERT_EQ(Rows(kInviteList), 1);
  server().AnswerJson(ClanUrl("my_invites"), R"({"status":"empty"})");
  // Switching the panel off and on makes it ask again, without going through the invitations
  // button.
  Find(kInvites)->SetActive(false);
  Find(kInvites)->SetActive(true);
  RunFor(0.2);
  EXPECT_EQ(Rows(kInviteList), 0);
  EXPECT_TRUE(IsActive(std::string(kInvites) + "/txt_empty"));
  Back();
  OpenInvites(Invites(json::array()));
  EXPECT_FALSE(IsActive(std::string(kInvites) + "/txt_empty"));
}

// A refusal by the server and a lost connection lead to different popups, and after both the
// invitation keeps its buttons so that it can be answered again.
TEST_F(InvitationsTest, FailedAnswersShowThePopupAndKeepThePanel) {
  OpenInvites(Invites(json::array({Invite(71, "Ravi", "Strikers")})));
  server().AnswerJson(ClanUrl("accept_invites"), R"({"status":"failed","error":"This team is full."})");
  Row(kInviteList, 0)->FindChild("Panel1/BtnAccept")->GetComponent<engine::Button>()->onClick.Invoke();
  RunFor(0.2);
  EXPECT_TRUE(IsActive(kInvites));
  EXPECT_TRUE(IsActive("Canvas/error_popUp"));
  Find("Canvas/error_popUp")->SetActive(false);
  server().Answer(ClanUrl("reject_invites"), platform::ScriptedAnswer::Network());
  Row(kInviteList, 0)->FindChild("Panel1/BtnReject")->GetComponent<engine::Button>()->onClick.Invoke();
  RunFor(0.2);
  EXPECT_TRUE(IsActive("Canvas/error_connectionPopup"));
  EXPECT_TRUE(Shown(Row(kInviteList, 0), "Panel1"));
}


// Five hundred invitations: one rejected far down keeps its note when the
// list is scrolled away and back, and the row object that showed it, reused
// for other invitations, shows theirs with both answers.
TEST_F(InvitationsTest, ARejectedInvitationFarDownKeepsItsNoteAcrossScrolling) {
  json rows = json::array();
  // Ids start at 100, so an invitation's index is its id minus 100. Names and clans carry the
  // index, which keeps the rows distinct.
  for (int i = 0; i < 500; ++i) rows.push_back(Invite(100 + i, "Player " + std::to_string(i), "Clan " + std::to_string(i)));
  OpenInvites(Invites(rows));
  ASSERT_EQ(Rows(kInviteList), 500);
  const std::string view = std::string(kInvites) + "/ScrollView";
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Drag(view, {0, 600}));
  Frames(2);
  EXPECT_LT(RecycledRows(Find(kInviteList))->rowObjects(), 14);
  const std::string top = std::string(kInviteList) + "/InviteRow";
  const std::string id = Text(top + "/Panel1/txt_inviteId");
  // Beyond id 120, so more than twenty items have passed and the topmost row object has been
  // reused.
  ASSERT_GT(std::stoi(id), 120);
  server().AnswerJson(ClanUrl("reject_invites"), R"({"status":"success"})");
  Tap(top + "/Panel1/BtnReject");
  RunFor(0.2);
  EXPECT_EQ(LastPost(ClanUrl("reject_invites"))->Field("invite_id"), id);
  EXPECT_TRUE(IsActive(top + "/Panel2"));
  // Remembers the item and not the row object, which will show other invitations after scrolling:
  // id 135 would be item 35.
  const int item = std::stoi(id) - 100;
  // Two more drags than on the way down, so the list surely gets back to its top, as the id of 100
  // then confirms.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(Drag(view, {0, -600}));
  Frames(2);
  EXPECT_EQ(Text(top + "/Panel1/txt_inviteId"), "100");  // back at the top, every row answerable
  for (int i = 0; i < 3; ++i) {
    // Takes the row objects themselves by child index, since the question is whether a reused
    // object still shows the rejected note of its former item.
    engine::GameObject* r = Find(kInviteList)->transform().GetChild(i)->gameObject();
    EXPECT_TRUE(Shown(r, "Panel1/BtnAccept")) << i;
    EXPECT_FALSE(Shown(r, "Panel2")) << i;
  }
  // Asks by item index while the list stands at the top, so the note must have been kept with the
  // invitation and not in a row object.
  engine::GameObject* rejected = Row(kInviteList, item);
  EXPECT_EQ(TextOf(rejected, "Panel1/txt_inviteId"), id);
  EXPECT_TRUE(Shown(rejected, "Panel2"));
  EXPECT_FALSE(Shown(rejected, "Panel1"));
}

}  // namespace
}  // namespace arena::test
