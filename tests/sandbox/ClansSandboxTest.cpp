/*
 * Tests the sandbox's team and challenge endpoints over real HTTP on a local port. Each test
 * starts its own sandbox with the seeded players, gives players 1 to 4 known login tokens, and
 * posts forms in a player's name through Post. Changes therefore build up within a test, where
 * later checks rely on earlier posts, but do not reach the next test.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include <nlohmann/json.hpp>

#include "sandbox/Sandbox.h"

using arena::sandbox::Sandbox;
using nlohmann::json;

namespace {

// Seeded: Asha (1) leads "Strikers" (STRIKE01) with Ravi (2); Meera (3) leads
// "Night Owls"; player 4 and later have no team.
struct ClansSandboxTest : ::testing::Test {
  Sandbox sandbox;
  std::unique_ptr<httplib::Client> http;

  void SetUp() override {
    sandbox.SetLog([](const std::string&) {});
    const int port = sandbox.Start();
    ASSERT_GT(port, 0);
    http = std::make_unique<httplib::Client>("127.0.0.1", port);
    for (int id : {1, 2, 3, 4})
      ASSERT_TRUE(sandbox.EditPlayer(id, [id](arena::sandbox::Player& p) { p.login_token = "tok" + std::to_string(id); }));
  }
  json Post(int player, const std::string& path, httplib::Params form = {}) {
    // Params is a multimap, so emplace adds and does not replace. A form that brings its own
    // player_id would be sent with two.
    form.emplace("version_no", "46");
    form.emplace("player_id", std::to_string(player));
    form.emplace("login_token", "tok" + std::to_string(player));
    auto res = http->Post(("/admin/" + path).c_str(), form);
    // An ASSERT cannot be used in a function that returns a value. Without a response the caller
    // gets a null json, whose "status" equals no expected text, so the check fails without a
    // crash.
    EXPECT_TRUE(res);
    return res ? json::parse(res->body) : json();
  }
};

TEST_F(ClansSandboxTest, TheClanRecordListsMembersAndTeamContests) {
  json a = Post(1, "clan/clan_info");
  ASSERT_EQ(a["status"], "success");
  EXPECT_EQ(a["clan_name"], "Strikers");
  EXPECT_EQ(a["clan_tag"], "STRIKE01");
  EXPECT_EQ(a["leader_player_id"], "1");
  EXPECT_EQ(a["players"].size(), 2u);
  EXPECT_TRUE(a["players"][0]["profile_pic"].is_null());
  EXPECT_EQ(a["active_contests"].size(), 2u);
  EXPECT_EQ(a["comp_contests"].size(), 2u);
  // Winnings are listed for completed contests only; the active ones lack the key altogether.
  EXPECT_TRUE(a["comp_contests"][0].contains("clan_winnings"));
  EXPECT_FALSE(a["active_contests"][0].contains("clan_winnings"));
  EXPECT_EQ(Post(4, "clan/clan_info")["status"], "not_in_clan");
}

TEST_F(ClansSandboxTest, CreateJoinRenameAndLeaveCheckTheirInput) {
  struct Case {
    const char* what;
    int player;
    const char* path;
    httplib::Params form;
    const char* status;
  } cases[] = {
      {"empty name", 4, "clan/create_clan", {{"clan_name", "  "}, {"clan_logo", "3"}}, "failed"},
      {"long name", 4, "clan/create_clan", {{"clan_name", "An extremely long team name"}, {"clan_logo", "3"}}, "failed"},
      {"bad logo", 4, "clan/create_clan", {{"clan_name", "Tigers"}, {"clan_logo", "40"}}, "failed"},
      {"already in a team", 1, "clan/create_clan", {{"clan_name", "Tigers"}, {"clan_logo", "3"}}, "failed"},
      {"rename outside a team", 4, "clan/clan_change_name", {{"clan_name", "X"}}, "failed"},
      {"leave outside a team", 4, "clan/left_clan", {}, "failed"},
      {"unknown code", 4, "clan/join_clan", {{"clan_tag", "NOPE"}}, "failed"},
      {"empty code", 4, "clan/join_clan", {{"clan_tag", ""}}, "failed"},
      {"marks in a name", 4, "clan/create_clan", {{"clan_name", "<b>Tigers</b> & co"}, {"clan_logo", "0"}}, "success"},
  };
  // The rows run in order on one sandbox. The refused ones must leave player 4 without a team,
  // because the last row creates the one that is read and renamed below.
  for (const Case& c : cases) EXPECT_EQ(Post(c.player, c.path, c.form)["status"], c.status) << c.what;
  json mine = Post(4, "clan/clan_info");
  EXPECT_EQ(mine["clan_name"], "<b>Tigers</b> & co");
  // The logo was sent as 0 and comes back as 1.
  EXPECT_EQ(mine["clan_logoId"], "1");
  EXPECT_EQ(mine["leader_player_id"], "4");
  EXPECT_EQ(Post(4, "clan/clan_change_name", {{"clan_name", "Lions"}})["status"], "success");
  EXPECT_EQ(Post(4, "clan/left_clan")["status"], "success");
  EXPECT_EQ(Post(4, "clan/clan_info")["status"], "not_in_clan");
  // Player 4 is free to join after leaving; "OWLS02" leads to the seeded team with id 2.
  json joined = Post(4, "clan/join_clan", {{"clan_tag", "OWLS02"}});
  EXPECT_EQ(joined["status"], "success");
  EXPECT_EQ(joined["clan_id"], "2");
}

TEST_F(ClansSandboxTest, NudgesAndInvitesOnlyBetweenTeamMates) {
  httplib::Params f = {{"otherPlayer_id", "2"}, {"contest_name", "Cricket Team Clash"}, {"game_name", "Cricket"}};
  EXPECT_EQ(Post(1, "clan/nudge", f)["status"], "success");
  EXPECT_EQ(Post(1, "clan/league_invite", f)["status"], "success");
  // Only the other player changes, so the refusal comes from the team and not from the contest or
  // game.
  f = {{"otherPlayer_id", "3"}, {"contest_name", "Cricket Team Clash"}, {"game_name", "Cricket"}};
  EXPECT_EQ(Post(1, "clan/nudge", f)["status"], "failed");  // Meera is in another team
  EXPECT_EQ(Post(4, "clan/league_invite", f)["status"], "failed");  // not in a team
}

TEST_F(ClansSandboxTest, InvitationsAreTheInvitedPlayersToAnswer) {
  json list = Post(4, "clan/my_invites");
  ASSERT_EQ(list["status"], "success");
  ASSERT_EQ(list["row"].size(), 1u);
  EXPECT_EQ(list["row"][0]["inviter_name"], "Asha");
  EXPECT_EQ(list["row"][0]["clan_name"], "Strikers");
  const std::string id = list["row"][0]["invitation_id"];
  // The failed try must leave the invitation open, since player 4 accepts the same id next.
  EXPECT_EQ(Post(2, "clan/accept_invites", {{"invite_id", id}})["status"], "failed");  // not Ravi's
  EXPECT_EQ(Post(4, "clan/accept_invites", {{"invite_id", id}})["status"], "success");
  EXPECT_EQ(Post(4, "clan/clan_info")["clan_name"], "Strikers");
  EXPECT_EQ(Post(4, "clan/accept_invites", {{"invite_id", id}})["status"], "failed");  // answered already
  // A list with nothing left answers "empty" rather than "success" with no rows.
  EXPECT_EQ(Post(4, "clan/my_invites")["status"], "empty");
}

TEST_F(ClansSandboxTest, ChallengesListTheScorePostsChallenges) {
  json list = Post(4, "store/get_active_challenges");
  ASSERT_EQ(list["status"], "success");
  ASSERT_EQ(list["row"].size(), 5u);  // the results' own challenge and the tab's four
  // The last challenge is listed although it is still locked.
  EXPECT_EQ(list["row"][4]["is_unlock"], "0");
  EXPECT_EQ(list["row"][1]["game_name"], "Cricket");
  EXPECT_EQ(list["row"][1]["lives"], "5");
  // Each listed challenge is one the join knows.
  EXPECT_EQ(Post(4, "store/join_challenges", {{"challenges_id", "301"}})["status"], "success");
  EXPECT_EQ(Post(4, "store/join_challenges", {{"challenges_id", "999"}})["status"], "failed");
}

}  // namespace
