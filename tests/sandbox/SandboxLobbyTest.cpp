// The sandbox's lobby endpoints: games, contests, team contests, cosmetics
// and the banner pictures.
#include <gtest/gtest.h>

#include <httplib.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "sandbox/Sandbox.h"

using nlohmann::json;

namespace {

// Runs each lobby test against a fresh sandbox with players 1 and 3 already holding known login
// tokens.
struct SandboxLobbyTest : ::testing::Test {
  arena::sandbox::Sandbox sandbox;
  std::unique_ptr<httplib::Client> http;
  std::string token;

  void SetUp() override {
    sandbox.SetLog([](const std::string&) {});
    int port = sandbox.Start();
    ASSERT_GT(port, 0);
    http = std::make_unique<httplib::Client>("127.0.0.1", port);
    // Writing the tokens straight into the players spares these tests the code sign-in. The
    // requests below must send the same strings, or they get no_login.
    ASSERT_TRUE(sandbox.EditPlayer(1, [](arena::sandbox::Player& p) { p.login_token = "tok-1"; }));
    ASSERT_TRUE(sandbox.EditPlayer(3, [](arena::sandbox::Player& p) { p.login_token = "tok-3"; }));
  }
  // Takes the form by value because it adds the app version to it, so callers leave version_no out
  // and their own form stays unchanged.
  json Post(const std::string& path, httplib::Params form) {
    form.insert({"version_no", "46"});
    auto res = http->Post(("/admin/" + path).c_str(), form);
    EXPECT_TRUE(res) << path;
    // A missing answer has already failed the EXPECT above; the null value only lets the helper
    // return. A body that is not JSON throws, which gtest reports as a failure.
    return res ? json::parse(res->body) : json();
  }
  // Contest counts arrive as text. Reading them as a string first means a plain number throws, so
  // the wire type is checked along the way.
  static int Int(const json& v) { return std::stoi(v.get<std::string>()); }
};

TEST_F(SandboxLobbyTest, GamesComeWithBannerPicturesThatArePngs) {
  json g = Post("store/send_games", {});
  ASSERT_EQ(g["status"], "success");
  EXPECT_EQ(g["row"].size(), 8u);
  EXPECT_EQ(g["row"][0]["name"], "Cricket");
  for (const char* key : {"banner_img", "league_img", "gameover_img"}) {
    const std::string url = g[key];
    // The answer holds a full URL, but the client already knows the host, so only the part from
    // "/admin/" on is requested.
    auto res = http->Get(url.substr(url.find("/admin/")).c_str());
    ASSERT_TRUE(res) << key;
    EXPECT_EQ(res->status, 200);
    // Compares the first eight bytes with the PNG signature, so an error page served with status
    // 200 would not pass.
    EXPECT_EQ(res->body.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
  }
  EXPECT_EQ(Post("store/notify_contest_end", {{"player_id", "1"}, {"login_token", "tok-1"}})["status"], "success");
  EXPECT_EQ(Post("store/notify_contest_end", {{"player_id", "1"}, {"login_token", "bad"}})["status"], "no_login");
}

TEST_F(SandboxLobbyTest, EveryKindOfContestIsSeeded) {
  json a = Post("store/get_active_contests", {{"game_id", "5"}, {"player_id", "1"}});
  ASSERT_EQ(a["status"], "success");
  std::set<std::string> fees;
  int joined = 0, super = 0, full = 0, renewingFull = 0, instant = 0;
  // Tallies the rows by kind; each comparison adds 1 or 0.
  for (const json& r : a["row"]) {
    fees.insert(r["fee_type"].get<std::string>());
    joined += r["is_player_joined"] == "1";
    super += r["is_super"] == "1";
    // A contest counts as full once its players reach the maximum. auto_renew then splits the full
    // ones into two kinds that are counted apart.
    const bool isFull = Int(r["no_player"]) >= Int(r["max_players"]);
    full += isFull && r["auto_renew"] == "0";
    renewingFull += isFull && r["auto_renew"] == "1";
    instant += r["is_instant"] == "1";
  }
  // The set drops repeats, so this pins the exact fee types, the empty one included. The counts
  // below are lower bounds and leave room for more seeded contests.
  EXPECT_EQ(fees, (std::set<std::string>{"", "c", "d", "wd"}));
  EXPECT_GE(joined, 2);
  EXPECT_GE(super, 2);
  EXPECT_GE(full, 1);
  EXPECT_GE(renewingFull, 1);
  EXPECT_GE(instant, 1);
  EXPECT_EQ(a["live_contests"].size(), 2u);
  EXPECT_EQ(a["cosmetics"].size(), 4u);
  EXPECT_EQ(a["tabs"].size(), 4u);
  EXPECT_EQ(Post("store/get_active_contests", {{"game_id", "99"}, {"player_id", "1"}})["status"], "failed");
  // Team contests: a player in a clan gets them, one without gets the prompt.
  json t = Post("clan/get_active_contests", {{"game_id", "5"}, {"player_id", "1"}});
  ASSERT_EQ(t["status"], "success");
  EXPECT_EQ(t["row"].size(), 2u);
  EXPECT_EQ(Post("clan/get_active_contests", {{"game_id", "5"}, {"player_id", "3"}})["status"], "not_in_clan");
}

TEST_F(SandboxLobbyTest, BuyingTakesTheMoneyAndSelectingNeedsTheItem) {
  httplib::Params me = {{"player_id", "1"}, {"login_token", "tok-1"}};
  // Works on a copy of the first form, so the login fields in `me` can be reused for every
  // request.
  auto with = [&](httplib::Params p, httplib::Params more) {
    for (auto& kv : more) p.insert(kv);
    return p;
  };
  // Game 5's second cosmetic costs 100 coins; Asha has 300.
  EXPECT_EQ(Post("store/select_cosmetics", with(me, {{"cosmetics_id", "6"}, {"game_id", "5"}}))["status"], "failed");
  EXPECT_EQ(Post("store/buy_cosmetics", with(me, {{"cosmetics_id", "6"}}))["status"], "success");
  // 300 coins less the price of 100. The refused selection before the purchase must not have cost
  // anything.
  EXPECT_EQ(Post("store/send_player_money", me)["coins"], 200);
  // Asha still has 200 coins, enough for the price of 100, so this refusal comes from owning the
  // item and not from a lack of money.
  EXPECT_EQ(Post("store/buy_cosmetics", with(me, {{"cosmetics_id", "6"}}))["status"], "failed");  // owned
  EXPECT_EQ(Post("store/select_cosmetics", with(me, {{"cosmetics_id", "6"}, {"game_id", "5"}}))["status"], "success");
  // Reads the result back through the lobby answer, where item 6 is the second cosmetic, at index
  // 1.
  json a = Post("store/get_active_contests", {{"game_id", "5"}, {"player_id", "1"}});
  EXPECT_EQ(a["selected_cosmetics_id"], "6");
  EXPECT_EQ(a["cosmetics"][1]["is_bought"], "1");
  // The third is paid from deposited money only: 20 of her 100.
  EXPECT_EQ(Post("store/buy_cosmetics", with(me, {{"cosmetics_id", "7"}}))["status"], "success");
  EXPECT_EQ(Post("store/send_player_money", me)["deposited_money"], 80);
  EXPECT_EQ(Post("store/buy_cosmetics", with(me, {{"cosmetics_id", "999"}}))["status"], "failed");
}

}  // namespace

namespace {

// sandbox/README.md names the seeded contests; the names, and which one is the
// instant and which the accumulating contest, must be the ones the sandbox
// answers with.
TEST_F(SandboxLobbyTest, TheReadmeNamesTheSeededContestsAsTheyAreAnswered) {
  // ARENA_SOURCE_DIR comes from the build, so the test reads the README of the source tree
  // whatever folder it runs in.
  std::ifstream in(std::string(ARENA_SOURCE_DIR) + "/sandbox/README.md");
  ASSERT_TRUE(in);
  std::stringstream all;
  all << in.rdbuf();
  std::string readme = all.str();
  // One line per paragraph position: the text wraps anywhere.
  for (char& ch : readme)
    if (ch == '\n') ch = ' ';
  for (int id : {101, 102, 103, 104, 105, 106, 107, 108, 121, 122, 201}) {
    SCOPED_TRACE(id);
    // Asks the sandbox for each contest's name instead of repeating it here, so renaming a seeded
    // contest fails this test until the README follows.
    json head = Post("store/get_contest_leaderboard",
                     {{"player_id", "1"}, {"contest_id", std::to_string(id)}, {"login_token", "tok-1"}});
    ASSERT_TRUE(head.contains("league_name")) << head.dump();
    const std::string name = head["league_name"].get<std::string>();
    // The README may write the name bare or in quotes. For contest 101 that is `101 Name (` or
    // `101 "Name" (`. The bracket at the end keeps a name from matching the start of a longer one.
    const std::string plain = std::to_string(id) + " " + name + " (", quoted = std::to_string(id) + " \"" + name + "\" (";
    EXPECT_TRUE(readme.find(plain) != std::string::npos || readme.find(quoted) != std::string::npos) << name;
    // A missing flag counts as "0". A flagged contest must use the quoted form, with its kind
    // right after the bracket.
    if (head.value("is_instant", "0") == "1") {
      EXPECT_NE(readme.find(quoted + "the instant one"), std::string::npos);
    }
    if (head.value("is_add", "0") == "1") {
      EXPECT_NE(readme.find(quoted + "the accumulating one"), std::string::npos);
    }
  }
}

}  // namespace
