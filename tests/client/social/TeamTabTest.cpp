/*
 * Checks the team tab from request to screen: the panels with and without a team, the contest
 * rows, the membership requests and the handling of bad answers. A test usually scripts an answer,
 * taps what sends the request, lets time run with RunFor, and then reads the scene, the posts, the
 * GameManager fields or the saved preferences. The script has to be in place before the tap. Tests
 * that look at the moment before an answer arrives give it a delay and skip OpenTeam, which would
 * run past that moment or script over the delay.
 */
#include <gtest/gtest-spi.h>

#include "client/core/MainTabHandler.h"
#include "client/social/ClanHandler.h"
#include "tests/client/StandardFailures.h"
#include "tests/client/social/TeamFixture.h"

namespace arena::test {
namespace {

class TeamTabTest : public TeamSceneTest {
 protected:
  ClanHandler* clan() { return Find(kTeam)->GetComponent<ClanHandler>(); }
  std::string P(const std::string& part) { return std::string(kTeam) + "/" + part; }
};

TEST_F(TeamTabTest, APlayerWithoutATeamSeesTheChoiceAndNoPopup) {
  // The half-second delay leaves a window in which the request is still open, so the loading
  // screen can be seen before RunFor(1) passes the arrival.
  server().AnswerJson(ClanUrl("clan_info"), R"({"status":"not_in_clan","error":"You are not in a team."})", 0.5);
  Tap("Canvas/TabHandler/TabBar/BtnTeam");
  EXPECT_TRUE(IsActive("Canvas/loading_screen"));
  EXPECT_TRUE(gm()->fromTeamPage);
  RunFor(1);
  EXPECT_FALSE(IsActive("Canvas/loading_screen"));
  EXPECT_TRUE(IsActive(P("panel_notInClan")));
  EXPECT_FALSE(IsActive(P("panel_inClan")));
  // The answer carries an error text, yet no popup may open: having no team is an ordinary state
  // here, decided by the status word.
  EXPECT_FALSE(IsActive("Canvas/error_popUp"));
  const auto* post = LastPost(ClanUrl("clan_info"));
  EXPECT_NE(post->url.find("admin/clan/clan_info"), std::string::npos);
  EXPECT_EQ(post->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no"}));
  Tap("Canvas/TabHandler/TabBar/BtnHome");
  // The flag follows the tab, set on entering and cleared on leaving.
  EXPECT_FALSE(gm()->fromTeamPage);
}

TEST_F(TeamTabTest, AMemberSeesTheHeadAndTheMembersAsPlainText) {
  json answer = ClanAnswer();
  // Names come from other players and may hold markup. The tags must stay part of the visible text
  // instead of colouring it, which plainText() shows.
  answer["clan_name"] = "<color=red>Tigers</color>";
  answer["players"][1]["name"] = "<b>Ravi</b>";
  OpenTeam(answer);
  ASSERT_TRUE(IsActive(P("panel_inClan")));
  EXPECT_FALSE(IsActive(P("panel_notInClan")));
  EXPECT_EQ(Find(P("panel_inClan/panel_head/txt_clanName"))->GetComponent<engine::Text>()->plainText(),
            "<color=red>Tigers</color>");
  EXPECT_EQ(Text(P("panel_inClan/panel_head/txt_gamesWon")), "Games Won: 0");
  EXPECT_EQ(Text(P("panel_inClan/panel_head/txt_code")), "Team Code: TIG42X");
  EXPECT_EQ(ImageOf(P("panel_inClan/panel_head/img_clanIcon/Image"))->name, "clan_logo_4");
  // The id arrives as the text "42" and ends up as a number both in GameManager and in the saved
  // preferences.
  EXPECT_EQ(gm()->CLAN_ID, 42);
  EXPECT_EQ(prefs().GetInt("clan_id", 0), 42);
  EXPECT_EQ(prefs().GetInt("clan_logo_id", 0), 4);

  Tap(P("panel_inClan/panel_head/BtnMembers"));
  EXPECT_EQ(Text("Canvas/clan_infoPanel/panel/PanelTop/txt_clanMembers"), "Team Members (3)");
  EXPECT_EQ(Find("Canvas/clan_infoPanel/panel/PanelTop/txt_clanName")->GetComponent<engine::Text>()->plainText(),
            "<color=red>Tigers</color>");
  EXPECT_EQ(ImageOf("Canvas/clan_infoPanel/panel/PanelTop/img_clanIcon/Image")->name, "clan_logo_4");
  const char* list = "Canvas/clan_infoPanel/panel/MemberList/Viewport/Content";
  ASSERT_EQ(Rows(list), 3);
  EXPECT_EQ(TextOf(Row(list, 0), "txt_index"), "1");
  EXPECT_EQ(TextOf(Row(list, 0), "txt_name"), "Asha");
  // The role label belongs to the member whose id equals leader_player_id: 7 is Asha in row 0,
  // while Ravi in row 1 has none.
  EXPECT_TRUE(Shown(Row(list, 0), "txt_role"));
  EXPECT_FALSE(Shown(Row(list, 1), "txt_role"));
  EXPECT_EQ(Row(list, 1)->FindChild("txt_name")->GetComponent<engine::Text>()->plainText(), "<b>Ravi</b>");
  // A second answer rebuilds the list instead of adding to it.
  Tap("Canvas/clan_infoPanel/panel/BtnClose");
  // The count is taken before reopening, so the check below proves that one visit sends exactly
  // one more request.
  const size_t asked = server().RequestsTo(ClanUrl("clan_info")).size();
  ReopenTeam();
  RunFor(0.2);
  EXPECT_EQ(server().RequestsTo(ClanUrl("clan_info")).size(), asked + 1);
  Tap(P("panel_inClan/panel_head/BtnMembers"));
  EXPECT_EQ(Rows(list), 3);
}

TEST_F(TeamTabTest, MemberPicturesFollowTheUploadFirstRule) {
  json answer = ClanAnswer();
  // Three kinds of member: one with both pictures, one with just the fb_pic_url, and one with
  // neither.
  answer["players"] = json::array({Member(7, "Asha", "https://fb.test/a.jpg", "asha.png"),
                                   Member(8, "Ravi", "https://fb.test/r.jpg", nullptr), Member(9, "Meera")});
  OpenTeam(answer);
  std::vector<std::string> gets = UrlsOfFile("asha.png");
  for (const std::string& url : UrlsOfFile("r.jpg")) gets.push_back(url);
  // An uploaded picture is a bare file name placed under the uploads address, while the other
  // field is already a full address and is used as it is.
  EXPECT_EQ(gets, (std::vector<std::string>{"https://arena.test/admin/uploads/asha.png", "https://fb.test/r.jpg"}));
  // With an upload present the other picture is not even requested, rather than loaded and then
  // dropped.
  EXPECT_TRUE(UrlsOfFile("a.jpg").empty());
}

// The buttons of an active row by who joined and whether the team is full.
TEST_F(TeamTabTest, ActiveRowButtonsFollowJoinAndTeamSize) {
  // ownJoined is measured against the default players_per_clan of 5, so "4" is a team with one
  // place left and "5" a full one. Each case becomes one row of a single answer, in the order
  // listed.
  struct Case {
    const char* name;
    const char* playerJoined;
    const char* ownJoined;
    const char* active;
    bool play, join, view, invite;
  } cases[] = {
      {"joined, team short", "1", "4", "1", true, false, false, true},
      {"joined, team full", "1", "5", "1", true, false, false, false},
      {"not joined, team short", "0", "4", "1", false, true, false, false},
      {"not joined, team full", "0", "5", "1", false, false, true, false},
      {"play closed", "1", "4", "0", false, false, false, false},
  };
  json rows = json::array();
  // lives is sent for all five rows, also those not joined, so that the buttons depend on the
  // three fields under test alone.
  for (const Case& c : cases)
    rows.push_back(TeamRow({{"is_player_joined", c.playerJoined}, {"clanPlayers_joined", c.ownJoined},
                            {"is_active", c.active}, {"lives", "2"}}));
  OpenTeam(ClanAnswer(rows));
  ASSERT_EQ(Rows(kActive), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(cases[i].name);
    engine::GameObject* row = Row(kActive, i);
    EXPECT_EQ(Shown(row, "BtnPlay"), cases[i].play);
    EXPECT_EQ(Shown(row, "BtnJoin"), cases[i].join);
    EXPECT_EQ(Shown(row, "BtnView"), cases[i].view);
    EXPECT_EQ(Shown(row, "BtnInvite"), cases[i].invite);
    // The hint text and the invite button appear and vanish together.
    EXPECT_EQ(Shown(row, "txt_inviteTeamMates"), cases[i].invite);
  }
  // Start, duration and current time all come from the answer, so this text is the same on every
  // run.
  EXPECT_EQ(TextOf(Row(kActive, 0), "TimeRemaining/txt_timeLeft"), "4h 0m");
  // A contest with is_active 0 shows zero time and the note about the result, and none of its four
  // buttons, although the player has joined and the team is short.
  EXPECT_EQ(TextOf(Row(kActive, 4), "TimeRemaining/txt_timeLeft"), "00h 00m");
  EXPECT_TRUE(Shown(Row(kActive, 4), "txt_calculatingResult"));
  EXPECT_EQ(TextOf(Row(kActive, 0), "Teams/Team1/txt_playersJoined"), "4/5 JOINED");
  EXPECT_EQ(TextOf(Row(kActive, 0), "Teams/Team2/txt_playersJoined"), "3/5 JOINED");
  // The bar is the joined share of the own team: 4 of 5 gives 0.8.
  EXPECT_FLOAT_EQ(Row(kActive, 0)->FindChild("Teams/Team1/bar_front")->GetComponent<engine::Image>()->fillAmount, 0.8f);
  // Places in the whole contest: 5 players per team times at most 4 teams.
  EXPECT_EQ(TextOf(Row(kActive, 0), "TotalPlayers/txt_totalPlayers"), "20");
  EXPECT_EQ(TextOf(Row(kActive, 0), "txt_contestId"), "901");
  EXPECT_EQ(TextOf(Row(kActive, 0), "txt_contestType"), "1");
}

TEST_F(TeamTabTest, ActiveRowFiguresFeesPrizesNotesAndLives) {
  // Five records for four rows. The fourth has a result already and is skipped, so Row(kActive, 3)
  // below is the fifth record.
  json rows = json::array({
      TeamRow({{"entry_fee", "10"}, {"fee_type", "c"}, {"total_winnings", "500"}, {"coin_winnings", "0"},
               {"no_clan", "3"}, {"min_clan", "4"}, {"is_player_joined", "1"}, {"lives", "0"}}),
      TeamRow({{"entry_fee", "10"}, {"fee_type", "wm"}, {"total_winnings", "0"}, {"coin_winnings", "200"},
               {"is_player_joined", "1"}, {"lives", "2"}}),
      TeamRow({{"total_winnings", "0"}, {"coin_winnings", "0"}, {"max_lives", "0"}}),
      TeamRow({{"total_winnings", "100"}, {"coin_winnings", "50"}, {"is_result", "1"}}),
      TeamRow({{"total_winnings", "100"}, {"coin_winnings", "50"}}),
  });
  OpenTeam(ClanAnswer(rows));
  ASSERT_EQ(Rows(kActive), 4);  // the row with a result is left out
  engine::GameObject* r0 = Row(kActive, 0);
  // fee_type picks the sign: "c" gives the yellow star, "wm" in the next row the green dollar
  // sign.
  EXPECT_EQ(TextOf(r0, "EntryFee/txt_entryFee"), "<color=#F8E900>*</color> 10");
  EXPECT_EQ(TextOf(r0, "TotalPrize/txt_prize"), "<color=#18C244>$</color> 500");
  // Only 3 teams have joined and 4 are needed, so the note is the red warning. The next row has 2
  // teams and a minimum of 0, which already counts as confirmed.
  EXPECT_EQ(TextOf(r0, "txt_info1"), "Will be confirmed when minimum 4 teams join");
  EXPECT_EQ(r0->FindChild("txt_info1")->GetComponent<engine::Text>()->color, engine::Color::Hex("#E00A0A"));
  // A joined player with no lives left gets a word in place of hearts.
  EXPECT_EQ(TextOf(r0, "LivesRemaining/txt_lives"), "None");
  EXPECT_TRUE(Shown(r0, "LivesRemaining/txt_lives"));
  EXPECT_FALSE(Shown(r0, "LivesRemaining/Lives/heart1"));
  engine::GameObject* r1 = Row(kActive, 1);
  EXPECT_EQ(TextOf(r1, "EntryFee/txt_entryFee"), "<color=#18C244>$</color> 10");
  // A prize part of zero is left out, so the money amount does not appear here. If both parts are
  // zero, as in the row after, the coin amount stays as 0 and the field is not blank.
  EXPECT_EQ(TextOf(r1, "TotalPrize/txt_prize"), "<color=#F8E900>*</color> 200");
  EXPECT_EQ(TextOf(r1, "txt_info1"), "Confirmed");
  EXPECT_EQ(r1->FindChild("img_info1")->GetComponent<engine::Image>()->color, engine::Color::Hex("#3876C8"));
  // Two lives light the hearts up to the second and leave the third hidden; the text used for none
  // or unlimited is hidden too.
  EXPECT_TRUE(Shown(r1, "LivesRemaining/Lives/heart2"));
  EXPECT_FALSE(Shown(r1, "LivesRemaining/Lives/heart3"));
  EXPECT_FALSE(Shown(r1, "LivesRemaining/txt_lives"));
  engine::GameObject* r2 = Row(kActive, 2);
  EXPECT_EQ(TextOf(r2, "EntryFee/txt_entryFee"), "FREE");
  EXPECT_EQ(TextOf(r2, "TotalPrize/txt_prize"), "<color=#F8E900>*</color> 0");
  // A max_lives of 0 means no limit, not no lives.
  EXPECT_EQ(TextOf(r2, "LivesRemaining/txt_lives"), "Unlimited");
  EXPECT_EQ(TextOf(Row(kActive, 3), "TotalPrize/txt_prize"),
            "<color=#18C244>$</color> 100   <color=#F8E900>*</color> 50");
  EXPECT_FALSE(IsActive(P("panel_inClan/ActiveContests/txt_noActiveContest")));
}

TEST_F(TeamTabTest, NoActiveContestNoteOnlyForAnEmptyList) {
  OpenTeam(ClanAnswer());
  EXPECT_TRUE(IsActive(P("panel_inClan/ActiveContests/txt_noActiveContest")));
  // The answer does hold a contest, but its result is out, so it gives no row. The note stays
  // hidden all the same: it depends on the list that was sent, not on the rows shown.
  server().AnswerJson(ClanUrl("clan_info"), ClanAnswer(json::array({TeamRow({{"is_result", "1"}})})).dump());
  ReopenTeam();
  RunFor(0.2);
  EXPECT_EQ(Rows(kActive), 0);
  EXPECT_FALSE(IsActive(P("panel_inClan/ActiveContests/txt_noActiveContest")));
}

TEST_F(TeamTabTest, OddFlagsAndAZeroTeamSizeKeepRowsAligned) {
  // A flag of 2 still gives each list one entry, so the next row reads its own figures.
  json rows = json::array({TeamRow({{"is_player_joined", "2"}, {"lives", "1"}, {"players_per_clan", "0"}}),
                           TeamRow({{"id", "902"}, {"name", "Second"}, {"is_player_joined", "0"}})});
  OpenTeam(ClanAnswer(rows));
  ASSERT_EQ(Rows(kActive), 2);
  // A team size of zero gives an empty bar instead of a division by zero.
  EXPECT_FLOAT_EQ(Row(kActive, 0)->FindChild("Teams/Team1/bar_front")->GetComponent<engine::Image>()->fillAmount, 0.f);
  EXPECT_EQ(TextOf(Row(kActive, 0), "Teams/Team1/txt_playersJoined"), "2/0 JOINED");
  EXPECT_EQ(TextOf(Row(kActive, 1), "txt_contestName"), "Second");
  EXPECT_TRUE(Shown(Row(kActive, 1), "BtnJoin"));
  ASSERT_TRUE(clan()->clan_data);
  // The record keeps one list per field, matched by index. The first row keeps the lives it was
  // sent; the second, not joined and sent without lives, gets -1 as a filler so that the positions
  // still agree.
  EXPECT_EQ(clan()->clan_data->active.lives, (std::vector<int>{1, -1}));
}

TEST_F(TeamTabTest, CompletedRowsShowOutcomeAndLeaderboard) {
  // A won contest and a cancelled one. Both have is_result 1, so that flag alone is not enough to
  // bring out the leaderboard button.
  json done = json::array({TeamRow({{"clan_winnings", "100"}, {"is_result", "1"}, {"is_player_joined", "1"},
                                    {"lives", "0"}, {"total_winnings", "100"}, {"coin_winnings", "50"}}),
                           TeamRow({{"clan_winnings", "0"}, {"is_cancel", "1"}, {"is_result", "1"}})});
  OpenTeam(ClanAnswer(json::array(), done));
  Tap(P("panel_inClan/Segments/BtnCompleted"));
  ASSERT_EQ(Rows(kCompleted), 2);
  engine::GameObject* won = Row(kCompleted, 0);
  EXPECT_TRUE(Shown(won, "img_winner"));
  EXPECT_TRUE(Shown(won, "BtnLeaderboard"));
  EXPECT_EQ(won->GetComponent<engine::Image>()->color, engine::Color::Hex("#DAF7DB"));
  EXPECT_EQ(TextOf(won, "TotalPrize/txt_prize"), "<color=#18C244>$</color> 100   <color=#F8E900>*</color> 50");
  // A completed row shows the start time as it was sent, in the field where an active row counts
  // down.
  EXPECT_EQ(TextOf(won, "TimeRemaining/txt_timeLeft"), "2026-05-01 10:00:00");
  engine::GameObject* cancelled = Row(kCompleted, 1);
  EXPECT_FALSE(Shown(cancelled, "img_winner"));
  EXPECT_FALSE(Shown(cancelled, "BtnLeaderboard"));
  EXPECT_TRUE(Shown(cancelled, "txt_info1"));
}

TEST_F(TeamTabTest, RowControlsReachTheConfirmPageLeaderboardAndNudgePanel) {
  json rows = json::array({TeamRow({{"is_player_joined", "0"}, {"clanPlayers_joined", "4"}, {"entry_fee", "10"},
                                    {"no_clan", "2"}, {"max_clan", "4"}, {"game_id", "2"}, {"game_name", "Snake"}})});
  // Opening the confirm page sends this request, so its answer has to be ready before the tap on
  // Join.
  server().AnswerJson(ClanUrl("send_money_chart"), R"({"status":"success","row":[]})");
  OpenTeam(ClanAnswer(rows));
  Tap(std::string(kActive) + "/ActiveContestRow/BtnJoin");
  RunFor(0.3);
  EXPECT_TRUE(gm()->isTeamGame);
  EXPECT_EQ(gm()->SELECTED_GAME_ID, 2);
  EXPECT_EQ(gm()->SELECTED_GAME_NAME, "Snake");
  // The label speaks of players, but the figures are teams: no_clan 2 of max_clan 4, not the 4 of
  // 5 players in the own team.
  EXPECT_EQ(Text("confirmEnter_panel/Panel2/txt_playerJoined"), "PLAYERS JOINED :   2/4");
  EXPECT_EQ(LastPost(ClanUrl("send_money_chart"))->url, "https://arena.test/admin/clan/send_money_chart");
}

// A thousand contests in each list: rows only for those in view, and a row far
// down, reached by dragging, acts on the contest it shows.
TEST_F(TeamTabTest, LongListsScrollByDragAndTheirRowsActOnTheContestShown) {
  json active = json::array(), done = json::array();
  for (int i = 0; i < 1000; ++i) {
    // Odd positions are joined. With 5 of 5 places taken, those rows must show Play and the others
    // View, so neighbouring rows differ and a row still carrying the last contest's buttons would
    // be noticed.
    const bool joined = i % 2 == 1;
    active.push_back(TeamRow({{"id", std::to_string(1000 + i)}, {"is_player_joined", joined ? "1" : "0"},
                              {"clanPlayers_joined", "5"}, {"lives", "2"}, {"name", "Clash " + std::to_string(i)}}));
    // Every third contest is won, starting with the first, so the winner mark can be worked out
    // from the id.
    done.push_back(TeamRow({{"id", std::to_string(5000 + i)}, {"is_result", "1"},
                            {"clan_winnings", i % 3 == 0 ? "100" : "0"}}));
  }
  OpenTeam(ClanAnswer(active, done));
  ASSERT_EQ(Rows(kActive), 1000);
  engine::RecycledList* rows = RecycledRows(Find(kActive));
  EXPECT_LT(rows->rowObjects(), 12);
  const std::string view = std::string(kTeam) + "/panel_inClan/ActiveContests";
  // Each drag must succeed by itself, or the test stops before it judges a list that did not move.
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(Drag(view, {0, 600}));
  Frames(2);
  EXPECT_LT(rows->rowObjects(), 12);
  // The topmost row in view is one far down, its buttons set for its own contest.
  const std::string top = std::string(kActive) + "/ActiveContestRow";
  // Where the drags end is not fixed in advance, so the id is read from the row and everything
  // else is derived from it: 1013 would be position 13, joined, named "Clash 13".
  const int id = std::stoi(Text(top + "/txt_contestId"));
  ASSERT_GT(id, 1010);
  const bool joined = (id - 1000) % 2 == 1;
  EXPECT_EQ(Text(top + "/txt_contestName"), "Clash " + std::to_string(id - 1000));
  EXPECT_EQ(IsActive(top + "/BtnPlay"), joined);
  EXPECT_EQ(IsActive(top + "/BtnView"), !joined);
  // A row that is not joined is also tapped, to show that the button acts on the contest now
  // displayed and not on the one first bound to that object.
  if (!joined) {
    Tap(top + "/BtnView");
    EXPECT_TRUE(gm()->isTeamGame);
    EXPECT_EQ(Text("Canvas/TabHandler/leaderboard_panel/txt_contestId"), std::to_string(id));
    // The leaderboard is hidden again before the test goes on with the team tab.
    Find("Canvas/TabHandler/leaderboard_panel")->SetActive(false);
  }

  // The completed list opens at its top; its rows too are rebound as it scrolls.
  Tap(P("panel_inClan/Segments/BtnCompleted"));
  ASSERT_EQ(Rows(kCompleted), 1000);
  const std::string first = std::string(kCompleted) + "/CompletedContestRow";
  // Position 0 is on top and divisible by 3, so it carries the winner mark.
  EXPECT_EQ(Text(first + "/txt_contestId"), "5000");
  EXPECT_TRUE(IsActive(first + "/img_winner"));
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Drag(P("panel_inClan/CompletedContests"), {0, 600}));
  Frames(2);
  const int doneId = std::stoi(Text(first + "/txt_contestId"));
  ASSERT_GT(doneId, 5005);
  // The mark has to follow the record after scrolling: 5012 is position 12 and won, 5013 is not.
  EXPECT_EQ(IsActive(first + "/img_winner"), (doneId - 5000) % 3 == 0);
  EXPECT_LT(RecycledRows(Find(kCompleted))->rowObjects(), 12);
  Tap(first + "/BtnLeaderboard");
  EXPECT_EQ(Text("Canvas/TabHandler/leaderboard_panel/txt_contestId"), std::to_string(doneId));
}

// Create, join, leave and rename with each answer word.
TEST_F(TeamTabTest, CreateSendsTheNameAndLogoThenReloadsTheTeam) {
  OpenTeam(json{{"status", "not_in_clan"}});
  // The logo is set directly, since the picker is not under test here.
  gm()->CLAN_LOGO_ID = 5;
  Tap(P("panel_notInClan/Card/BtnCreateClan"));
  // The ampersand and the tags must reach the post unchanged, neither escaped nor stripped.
  Type("Canvas/createClan_popUp/Panel/InputField", "Tigers & <b>Co</b>");
  server().AnswerJson(ClanUrl("create_clan"), R"({"status":"success","clan_id":"42"})");
  // Creating a team makes the client ask for it again. The delay on that second answer separates
  // what the create answer stores from what the reload stores.
  server().AnswerJson(ClanUrl("clan_info"), ClanAnswer().dump(), 0.5);
  Tap("Canvas/createClan_popUp/Panel/BtnCreate");
  RunFor(0.1);
  const auto* post = LastPost(ClanUrl("create_clan"));
  EXPECT_EQ(post->FieldNames(),
            (std::vector<std::string>{"player_id", "login_token", "clan_name", "clan_logo", "version_no"}));
  EXPECT_EQ(post->Field("clan_name"), "Tigers & <b>Co</b>");
  EXPECT_EQ(post->Field("clan_logo"), "5");
  EXPECT_EQ(prefs().GetInt("clan_id", 0), 42);  // before the second answer
  EXPECT_FALSE(IsActive("Canvas/createClan_popUp"));
  RunFor(1);
  EXPECT_TRUE(IsActive(P("panel_inClan")));
  // One request from opening the tab and one from the reload after the create answer.
  EXPECT_EQ(PostsTo(ClanUrl("clan_info")).size(), 2u);
}

TEST_F(TeamTabTest, MembershipFailuresShowTheSharedPopupAndKeepThePopupOpen) {
  struct Op {
    const char* endpoint;
    const char* open;
    const char* popup;
    const char* send;
  } ops[] = {
      {"create_clan", "panel_notInClan/Card/BtnCreateClan", "Canvas/createClan_popUp", "Canvas/createClan_popUp/Panel/BtnCreate"},
      {"join_clan", "panel_notInClan/Card/BtnJoinClan", "Canvas/joinClan_popUp", "Canvas/joinClan_popUp/Panel/BtnJoin"},
  };
  // An empty popup name means that no popup is checked for that answer, as for a status word the
  // client does not know.
  struct Answer {
    const char* name;
    platform::ScriptedAnswer answer;
    std::string popup;
  };
  std::vector<Answer> answers = {
      {"failed", platform::ScriptedAnswer::Json(R"({"status":"failed","error":"Enter a name for your team."})"), "error_popUp"},
      {"unknown word", platform::ScriptedAnswer::Json(R"({"status":"weird"})"), ""},
  };
  // The failures common to the client's requests are added to the list; of the popups named for a
  // failure the first is the one checked.
  for (auto& f : StandardFailures())
    answers.push_back({f.name, f.answer, f.popups.empty() ? "" : f.popups[0]});
  answers.push_back({"http 500", platform::ScriptedAnswer::Status(500), "error_connectionPopup"});
  for (const Op& op : ops)
    for (const Answer& a : answers) {
      SCOPED_TRACE(std::string(op.endpoint) + ": " + a.name);
      // The rounds share one scene, so each starts from the no-team panel again, which works
      // because the previous round ended on the Home tab.
      OpenTeam(json{{"status", "not_in_clan"}});
      Tap(P(op.open));
      server().Answer(ClanUrl(op.endpoint), a.answer);
      Tap(op.send);
      RunFor(0.3);
      // The popup with the input stays open after a failure, so the player can try again.
      EXPECT_TRUE(IsActive(op.popup));
      if (!a.popup.empty()) {
        EXPECT_TRUE(IsActive("Canvas/" + a.popup));
      }
      EXPECT_FALSE(IsActive(P("panel_inClan")));
      // All three are hidden after each round; one left open would satisfy the check of the next.
      for (const char* p : {"error_popUp", "error_connectionPopup", "error_loginSession"})
        Find(std::string("Canvas/") + p)->SetActive(false);
      Find(op.popup)->SetActive(false);
      Tap("Canvas/TabHandler/TabBar/BtnHome");
    }
  // An empty code field sends an empty code.
  EXPECT_EQ(LastPost(ClanUrl("join_clan"))->Field("clan_tag"), "");
  EXPECT_EQ(LastPost(ClanUrl("join_clan"))->FieldNames(),
            (std::vector<std::string>{"player_id", "login_token", "clan_tag", "version_no"}));
}

TEST_F(TeamTabTest, LeaveSwitchesToNoTeamAndKeepsTheStoredTeamId) {
  OpenTeam(ClanAnswer());
  Tap(P("panel_inClan/panel_head/BtnMembers"));
  Tap("Canvas/clan_infoPanel/panel/BtnLeave");
  server().AnswerJson(ClanUrl("left_clan"), R"({"status":"success"})");
  Tap("Canvas/leaveClan_panel/Panel/BtnYes");
  RunFor(0.2);
  EXPECT_FALSE(IsActive("Canvas/leaveClan_panel"));
  EXPECT_FALSE(IsActive("Canvas/clan_infoPanel"));
  // The panel changes on the answer to left_clan itself, while the scripted clan_info still
  // describes a member of the team.
  EXPECT_TRUE(IsActive(P("panel_notInClan")));
  // Leaving does not clear the team id, neither in GameManager nor in the preferences, so a stored
  // id does not prove membership.
  EXPECT_EQ(gm()->CLAN_ID, 42);
  EXPECT_EQ(prefs().GetInt("clan_id", 0), 42);
  EXPECT_EQ(LastPost(ClanUrl("left_clan"))->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no"}));
}

// The fault the host check exists for: "left_clan" is a clan endpoint, and a
// leave sent to the main address must fail the test that sent it.
TEST_F(TeamTabTest, ALeaveSentToTheMainAddressFailsTheTest) {
  OpenTeam(ClanAnswer());
  // The host is changed after the team has loaded, so the request sent to the wrong place is the
  // leave and not the first clan_info.
  gm()->clan_host = gm()->main_host;
  Tap(P("panel_inClan/panel_head/BtnMembers"));
  Tap("Canvas/clan_infoPanel/panel/BtnLeave");
  server().AnswerJson(ClanUrl("left_clan"), R"({"status":"success"})");
  Tap("Canvas/leaveClan_panel/Panel/BtnYes");
  RunFor(0.2);
  // This macro passes if the statement inside produces exactly one non-fatal failure containing
  // the given text, so the expected failure does not fail this test.
  EXPECT_NONFATAL_FAILURE(ExpectRightHosts(),
                          "POST https://arena.test/admin/store/left_clan went to the wrong host: the script answers "
                          "\"left_clan\" at another address");
  EXPECT_TRUE(PostsTo(ClanUrl("left_clan")).empty());
}

TEST_F(TeamTabTest, RenameClosesOnlyOnATransportFailure) {
  OpenTeam(ClanAnswer());
  Tap(P("panel_inClan/panel_head/BtnMembers"));
  Tap("Canvas/clan_infoPanel/panel/BtnRename");
  Type("Canvas/changeClanName_panel/Panel/InputField", "Lions");
  server().AnswerJson(ClanUrl("clan_change_name"), R"({"status":"success"})");
  Tap("Canvas/changeClanName_panel/Panel/BtnChange");
  RunFor(0.2);
  // Even a successful rename leaves the panel open; closing it is up to the player.
  EXPECT_TRUE(IsActive("Canvas/changeClanName_panel"));
  EXPECT_EQ(LastPost(ClanUrl("clan_change_name"))->FieldNames(),
            (std::vector<std::string>{"player_id", "login_token", "version_no", "clan_name"}));
  EXPECT_EQ(LastPost(ClanUrl("clan_change_name"))->Field("clan_name"), "Lions");
  // The same button is tapped again with the connection failing: now the panel closes and the
  // connection popup takes over.
  server().Answer(ClanUrl("clan_change_name"), platform::ScriptedAnswer::Network());
  Tap("Canvas/changeClanName_panel/Panel/BtnChange");
  RunFor(0.2);
  EXPECT_FALSE(IsActive("Canvas/changeClanName_panel"));
  EXPECT_TRUE(IsActive("Canvas/error_connectionPopup"));
}

TEST_F(TeamTabTest, BackClosesTheTopPanelThenTheTab) {
  OpenTeam(ClanAnswer());
  Tap(P("panel_inClan/panel_head/BtnMembers"));
  Tap("Canvas/clan_infoPanel/panel/BtnRename");
  // Three panels are stacked, and one Back removes one of them: rename, then members, then the
  // tab, which gives way to the games panel.
  Back();
  EXPECT_FALSE(IsActive("Canvas/changeClanName_panel"));
  EXPECT_TRUE(IsActive("Canvas/clan_infoPanel"));
  Back();
  EXPECT_FALSE(IsActive("Canvas/clan_infoPanel"));
  EXPECT_TRUE(IsActive(kTeam));
  Back();
  EXPECT_FALSE(IsActive(kTeam));
  EXPECT_TRUE(IsActive("Canvas/TabHandler/availableGames_panel"));
}

TEST_F(TeamTabTest, BadClanAnswersLeaveTheScreenAsItWas) {
  // A good answer comes first, so that there is a screen to preserve.
  OpenTeam(ClanAnswer(json::array({TeamRow()})));
  ASSERT_EQ(Rows(kActive), 1);
  // The second of two rows lacks a key. Had the pair been taken over, the list would hold two rows
  // instead of the one from before.
  json missing = ClanAnswer(json::array({TeamRow(), TeamRow()}));
  missing["active_contests"][1].erase("duration");
  json wordy = ClanAnswer(json::array({TeamRow({{"entry_fee", "ten"}})}));
  // The cases run in one scene, each on what the last one left. The unknown status has to be last,
  // because it is the one that switches to the no-team panel.
  struct Case {
    const char* name;
    platform::ScriptedAnswer answer;
    bool notInTeam;
    const char* popup;
  } cases[] = {
      {"malformed", platform::ScriptedAnswer::Json("{\"status\":"), false, nullptr},
      {"missing key", platform::ScriptedAnswer::Json(missing.dump()), false, nullptr},
      {"word for a number", platform::ScriptedAnswer::Json(wordy.dump()), false, nullptr},
      {"transport failure", platform::ScriptedAnswer::Network(), false, "Canvas/error_connectionPopup"},
      {"http 500", platform::ScriptedAnswer::Status(500), false, "Canvas/error_connectionPopup"},
      {"unknown status", platform::ScriptedAnswer::Json(R"({"status":"old_version"})"), true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().Answer(ClanUrl("clan_info"), c.answer);
    ReopenTeam();
    RunFor(0.2);
    // Whatever went wrong, the loading screen must be gone, or it would keep covering the tabs.
    EXPECT_FALSE(IsActive("Canvas/loading_screen"));
    EXPECT_EQ(IsActive(P("panel_notInClan")), c.notInTeam);
    if (!c.notInTeam) {
      EXPECT_EQ(Rows(kActive), 1);
    }
    if (c.popup) {
      EXPECT_TRUE(IsActive(c.popup));
    }
    // The popup is hidden so that the next case has to open it for itself.
    Find("Canvas/error_connectionPopup")->SetActive(false);
  }
  // Numbers sent as JSON numbers read as well as texts.
  json numbers = ClanAnswer(json::array({TeamRow({{"entry_fee", 10}, {"players_per_clan", 5}})}));
  server().AnswerJson(ClanUrl("clan_info"), numbers.dump());
  ReopenTeam();
  RunFor(0.2);
  // With an empty fee_type the fee carries the dollar sign, as with "wm".
  EXPECT_EQ(TextOf(Row(kActive, 0), "EntryFee/txt_entryFee"), "<color=#18C244>$</color> 10");
}

TEST_F(TeamTabTest, AnAnswerAfterTheTabClosedIsNotHandled) {
  // Back is pressed long before the one-second delay is over, and RunFor(2) then goes past the
  // time of arrival.
  server().AnswerJson(ClanUrl("clan_info"), ClanAnswer().dump(), 1.0);
  Tap("Canvas/TabHandler/TabBar/BtnTeam");
  Back();  // the overlay covers the tab bar; Back still leaves
  EXPECT_FALSE(IsActive(kTeam));
  RunFor(2);
  // The id is still 0 and no record exists, so the late answer changed neither the shared state
  // nor the handler.
  EXPECT_EQ(gm()->CLAN_ID, 0);
  EXPECT_FALSE(clan()->clan_data.has_value());
}

}  // namespace
}  // namespace arena::test
