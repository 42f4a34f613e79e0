#include <gtest/gtest.h>

#include <httplib.h>

#include <string>

#include <nlohmann/json.hpp>

#include "sandbox/Results.h"
#include "sandbox/Sandbox.h"

using arena::sandbox::Balances;
using arena::sandbox::Paise;
using arena::sandbox::Sandbox;
using nlohmann::json;

namespace {

constexpr int kRavi = 2;
constexpr const char* kToken = "ravi-token";
// The app's fixed token (sandbox/data/settings.json): every score post sends it.
constexpr const char* kAppToken = "QvArNaToKn";

// Seeded contests: 101 cricket (cash 10, 4 from bonus, 3 lives), 102 snake
// (free), 103 flappy (20 coins), 104 helix (by rewarded ad), 105 candy
// (deposits only, 5), 106 full, 107 ended, 108 racer (2, any money but
// bonus); battle types 50 (bot) and 51 (live), both for game 5.
struct JoinSandboxTest : ::testing::Test {
  Sandbox sandbox;
  std::unique_ptr<httplib::Client> http;

  void SetUp() override {
    sandbox.SetLog([](const std::string&) {});
    const int port = sandbox.Start();
    ASSERT_GT(port, 0);
    http = std::make_unique<httplib::Client>("127.0.0.1", port);
    SetMoney({});
  }
  void SetMoney(Balances b) {
    ASSERT_TRUE(sandbox.EditPlayer(kRavi, [&](arena::sandbox::Player& p) {
      p.login_token = kToken;
      p.money = b;
    }));
  }
  Balances Money() { return sandbox.FindPlayer(kRavi)->money; }
  json Post(const std::string& endpoint, httplib::Params form, bool signedIn = true,
            const std::string& address = "store") {
    form.emplace("version_no", "46");
    if (signedIn) {
      form.emplace("player_id", std::to_string(kRavi));
      form.emplace("login_token", kToken);
    }
    auto res = http->Post(("/admin/" + address + "/" + endpoint).c_str(), form);
    EXPECT_TRUE(res);
    return res ? json::parse(res->body) : json();
  }
  json Join(int contest) { return Post("join_contest", {{"contest_id", std::to_string(contest)}}); }
  // A score post as the app sends it: hashed with the join's salt, with the app's token.
  json PostScore(const std::string& contest, const std::string& score, const json& joined, httplib::Params more = {}) {
    more.emplace("contest_id", contest);
    more.emplace("score", score);
    more.emplace("hash",
                 arena::sandbox::Md5Hex(std::to_string(kRavi) + contest + score + joined["salt"].get<std::string>()));
    if (!more.count("high_score")) more.emplace("high_score", kAppToken);
    return Post("insert_contest_score", more);
  }
};

TEST_F(JoinSandboxTest, TheChartOfATypeListsItsPrizesAndFee) {
  json chart = Post("send_money_chart", {{"type_id", "1"}}, false);
  ASSERT_EQ(chart["status"], "success");
  EXPECT_EQ(chart["entry_fee"], "10");
  EXPECT_EQ(chart["max_bonus"], "4");
  EXPECT_EQ(chart["row"].size(), 3u);
  EXPECT_EQ(chart["row"][1]["lower_bond"], "2");
  EXPECT_EQ(chart["row"][1]["upper_bond"], "5");
  EXPECT_EQ(chart["row"][2]["winnings_type"], "coins");
  EXPECT_EQ(chart["total_winnings"], 900);  // 500 + 4 x 100
  EXPECT_EQ(chart["coin_winnings"], "750");
  EXPECT_EQ(Post("send_money_chart", {{"type_id", "99"}}, false)["status"], "failed");
}

TEST_F(JoinSandboxTest, FeesComeFromTheBalanceTheirTypeNames) {
  struct Case {
    const char* name;
    int contest;
    Balances before;
    Balances after;
  };
  auto B = [](int64_t wm, int64_t own, int64_t bonus, int64_t deposited, int64_t coins) {
    Balances b;
    b.wm = wm * 100;
    b.own_money = own * 100;
    b.rewarded_money = bonus * 100;
    b.deposited_money = deposited * 100;
    b.coins = coins;
    return b;
  };
  const std::vector<Case> cases = {
      {"cash: 4 from bonus, the rest from deposits then wm", 101, B(5, 0, 6, 3, 0), B(2, 0, 2, 0, 0)},
      {"cash: less bonus than it may pay", 101, B(20, 0, 1, 0, 0), B(11, 0, 0, 0, 0)},
      {"coins", 103, B(5, 0, 0, 0, 25), B(5, 0, 0, 0, 5)},
      {"deposits only", 105, B(50, 0, 0, 5, 0), B(50, 0, 0, 0, 0)},
      {"any money but bonus", 108, B(1, 1, 9, 0, 0), B(0, 0, 9, 0, 0)},
      {"free", 102, B(0, 0, 0, 0, 0), B(0, 0, 0, 0, 0)},
      {"by rewarded ad", 104, B(0, 0, 0, 0, 0), B(0, 0, 0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetMoney(c.before);
    sandbox.EditContest(c.contest, [](auto& run) { run.entries.clear(); });
    json a = Join(c.contest);
    ASSERT_EQ(a["status"], "success") << a.dump();
    const Balances m = Money();
    EXPECT_EQ(m.wm, c.after.wm);
    EXPECT_EQ(m.own_money, c.after.own_money);
    EXPECT_EQ(m.rewarded_money, c.after.rewarded_money);
    EXPECT_EQ(m.deposited_money, c.after.deposited_money);
    EXPECT_EQ(m.coins, c.after.coins);
  }
  // Not enough of the right balance: nothing is taken.
  SetMoney(B(100, 0, 0, 4, 0));
  sandbox.EditContest(105, [](auto& run) { run.entries.clear(); });
  EXPECT_EQ(Join(105)["status"], "no_money");
  EXPECT_EQ(Money().deposited_money, 400);
  EXPECT_EQ(Money().wm, 10000);
}

TEST_F(JoinSandboxTest, ABonusCapNeverPaysMoreThanTheFee) {
  struct Case {
    int64_t cap;
    const char* charted;
    Paise bonusLeft, wmLeft;  // of 20 and 20 rupees, for the fee of 10
  };
  const Case cases[] = {{1, "1", 1900, 1100}, {10, "10", 1000, 2000}, {15, "10", 1000, 2000}, {-3, "0", 2000, 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cap);
    ASSERT_TRUE(sandbox.EditContestType(1, [&](arena::sandbox::ContestType& t) { t.max_bonus = c.cap; }));
    EXPECT_EQ(Post("send_money_chart", {{"type_id", "1"}}, false)["max_bonus"], c.charted);
    SetMoney({.wm = 2000, .rewarded_money = 2000});
    sandbox.EditContest(101, [](auto& run) { run.entries.clear(); });
    ASSERT_EQ(Join(101)["status"], "success");
    EXPECT_EQ(Money().rewarded_money, c.bonusLeft);
    EXPECT_EQ(Money().wm, c.wmLeft);
  }
}

TEST_F(JoinSandboxTest, EachJoinUsesALifeOpensASaltedSessionAndLivesCanBeBought) {
  Balances b;
  b.wm = 10000;
  SetMoney(b);
  std::vector<std::string> salts;
  for (const char* lives : {"2", "1", "0"}) {
    json a = Join(101);
    ASSERT_EQ(a["status"], "success");
    EXPECT_EQ(a["lives"], lives);
    EXPECT_EQ(a["contest_id"], "101");
    salts.push_back(a["salt"]);
    EXPECT_EQ(sandbox.FindContest(101)->entries.at(kRavi).salt, salts.back());
    EXPECT_EQ(Post("game_start", {})["status"], "success");  // the game is played
  }
  EXPECT_NE(salts[0], salts[1]);
  EXPECT_EQ(Money().wm, 9000);  // the fee once, not per game
  json none = Join(101);
  EXPECT_EQ(none["status"], "no_lives");
  EXPECT_EQ(none["lives_fee"], "10");
  EXPECT_EQ(none["max_lives"], "3");

  json bought = Post("get_more_lives", {{"contest_id", "101"}});
  EXPECT_EQ(bought["status"], "success");
  EXPECT_EQ(bought["lives"], "3");
  EXPECT_EQ(Money().wm, 8000);
  EXPECT_EQ(Post("get_more_lives_ad", {{"contest_id", "101"}})["lives"], "3");
  EXPECT_EQ(Money().wm, 8000);
  EXPECT_EQ(Post("get_more_lives", {{"contest_id", "102"}})["status"], "failed");  // never joined
}

TEST_F(JoinSandboxTest, AJoinWhoseSessionNeverBeganIsHandedOutAgainWithoutALife) {
  SetMoney({.wm = 10000});
  json first = Join(101);  // its answer lost on the way
  ASSERT_EQ(first["status"], "success");
  json again = Join(101);
  EXPECT_EQ(again["salt"], first["salt"]);
  EXPECT_EQ(again["multi"], first["multi"]);
  EXPECT_EQ(again["lives"], "2");
  EXPECT_EQ(Money().wm, 9000);
  // Once begun, a join is a new session and takes a life.
  Post("game_start", {});
  json next = Join(101);
  EXPECT_NE(next["salt"], first["salt"]);
  EXPECT_EQ(next["lives"], "1");
}

TEST_F(JoinSandboxTest, FullEndedAndUnknownContestsAreRefused) {
  EXPECT_EQ(Join(106)["status"], "full");
  EXPECT_EQ(Join(107)["status"], "not_active");
  EXPECT_EQ(Join(999)["status"], "not_active");
  EXPECT_EQ(Post("join_contest", {{"contest_id", "101"}}, false)["status"], "no_login");
}

TEST_F(JoinSandboxTest, ABotBattleChargesItsFeeAndSendsTheBotsInnings) {
  Balances b;
  b.wm = 1500;
  SetMoney(b);
  json a = Post("join_bot", {{"type_id", "50"}, {"game_id", "5"}});
  ASSERT_EQ(a["status"], "success") << a.dump();
  EXPECT_EQ(Money().wm, 500);
  const std::string scores = a["bot_scores_string"];
  ASSERT_FALSE(scores.empty());
  for (char ch : scores) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(ch)) || ch == ',' || ch == '-');
  EXPECT_TRUE(a["bot_name"].is_string());
  EXPECT_TRUE(a["bot_fb_pic_url"].is_null());
  const int contest = std::stoi(a["contest_id"].get<std::string>());
  ASSERT_TRUE(sandbox.FindContest(contest));
  EXPECT_EQ(sandbox.FindContest(contest)->entries.at(kRavi).salt, a["salt"]);

  EXPECT_EQ(Post("join_bot", {{"type_id", "50"}, {"game_id", "5"}})["status"], "no_money");
  EXPECT_EQ(Post("join_bot", {{"type_id", "50"}, {"game_id", "2"}})["status"], "failed");
  EXPECT_EQ(Post("join_bot", {{"type_id", "1"}, {"game_id", "5"}})["status"], "failed");

  // The live battle only checks that the fee could be paid.
  EXPECT_EQ(Post("can_join", {{"type_id", "51"}, {"game_id", "5"}})["status"], "no_money");
  b.wm = 5000;
  SetMoney(b);
  json live = Post("can_join", {{"type_id", "51"}, {"game_id", "5"}});
  EXPECT_EQ(live["status"], "success");
  EXPECT_TRUE(live["contest_id"].is_string());
  EXPECT_EQ(Money().wm, 5000);
}

// The bot of the join is the one the battle's score post and live leaderboard know.
TEST_F(JoinSandboxTest, ABotBattleFromItsJoinTakesTheScoreAndAnswersTheLeaderboard) {
  Balances b;
  b.wm = 5000;
  SetMoney(b);
  json a = Post("join_bot", {{"type_id", "50"}, {"game_id", "5"}});
  ASSERT_EQ(a["status"], "success") << a.dump();
  const std::string contest = a["contest_id"], bot = a["bot_id"];
  json live = Post("get_live_leaderboard", {{"contest_id", contest}});
  ASSERT_EQ(live["status"], "success") << live.dump();
  EXPECT_EQ(live["is_result"], "0");
  EXPECT_EQ(live["row"][1]["player_id"], bot);

  json posted = PostScore(contest, "17", a, {{"bot_id", bot}, {"total_time", "41.5"}});
  EXPECT_EQ(posted["status"], "success") << posted.dump();
  EXPECT_EQ(Post("get_live_leaderboard", {{"contest_id", contest}})["row"][0]["highscore"], "17");

  // The rematch names its bot and meets it again, in a contest of its own.
  json again = Post("join_bot", {{"type_id", "50"}, {"game_id", "5"}, {"bot_id", bot}});
  ASSERT_EQ(again["status"], "success");
  EXPECT_EQ(again["bot_id"], bot);
  EXPECT_EQ(again["bot_name"], a["bot_name"]);
  EXPECT_NE(again["contest_id"], contest);
}

// Every post below is hashed with the join's salt: only the rules of the
// game decide, and a lost answer's resend is the same post.
TEST_F(JoinSandboxTest, ScoresAreBoundByTheGamesRulesAndAResendIsTheSamePost) {
  SetMoney({.wm = 100000, .coins = 1000});
  struct Case {
    const char* name;
    bool battle;
    int contest;  // 0: a new bot battle
    std::string score, totalTime;
    const char* botId;  // "": none sent; "mine": the battle's own
    const char* status;
  };
  const Case cases[] = {
      {"999,999 runs in a 12-ball innings", false, 101, "999999", "60", "", "hacked"},
      {"a six off every ball of the innings", false, 101, "72", "60", "", "success"},
      {"more runs than the balls bowled allow", false, 101, "7", "5", "", "hacked"},
      {"runs after the first ball", false, 101, "6", "4", "", "success"},
      {"a total time that is no number", false, 101, "6", "soon", "", "hacked"},
      {"snake hits as fast as the rules allow", false, 102, "26", "2.5", "", "success"},
      {"snake hits faster than the rules allow", false, 102, "40", "2.5", "", "hacked"},
      {"an arcade score no session reaches", false, 102, "99999999", "10", "", "hacked"},
      {"a battle score the balls allow", true, 0, "13", "20", "mine", "success"},
      {"one run above the bot, posted at once", true, 0, "40", "0.3", "mine", "hacked"},
      {"a battle score without its bot", true, 0, "13", "20", "", "hacked"},
      {"a battle score for another bot", true, 0, "13", "20", "555", "hacked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // lives topped up each time, so they never run out; the entry keeps its scores
    if (!c.battle)
      sandbox.EditContest(c.contest, [](arena::sandbox::ContestRun& r) {
        if (auto e = r.entries.find(kRavi); e != r.entries.end()) e->second.lives = 3;
      });
    json joined = c.battle ? Post("join_bot", {{"type_id", "50"}, {"game_id", "5"}}) : Join(c.contest);
    ASSERT_EQ(joined["status"], "success") << joined.dump();
    const std::string contest = c.battle ? joined["contest_id"].get<std::string>() : std::to_string(c.contest);
    httplib::Params form = {{"total_time", c.totalTime}};
    if (std::string(c.botId) == "mine") form.emplace("bot_id", joined["bot_id"].get<std::string>());
    else if (*c.botId) form.emplace("bot_id", c.botId);
    json first = PostScore(contest, c.score, joined, form);
    EXPECT_EQ(first["status"], c.status) << first.dump();
    // The answer was lost: the same post again (a longer total time, as the
    // resend measures it) gets the same answer, and nothing is counted twice.
    form.erase("total_time");
    form.emplace("total_time", "99");
    EXPECT_EQ(PostScore(contest, c.score, joined, form), first);
  }
  // Only the scores the rules allow stand, each counted once.
  json board = Post("get_contest_leaderboard", {{"contest_id", "101"}});
  ASSERT_EQ(board["row"].size(), 1u) << board.dump();
  EXPECT_EQ(board["row"][0]["highscore"], "72");
}

// A score post without the app's token is no score, and keeps the session's
// salt for the app's own post.
TEST_F(JoinSandboxTest, AScorePostWithoutTheAppsTokenIsRefused) {
  SetMoney({.wm = 10000});
  json joined = Join(101);
  ASSERT_EQ(joined["status"], "success");
  for (const char* token : {"QvArenaTkn", ""})
    EXPECT_EQ(PostScore("101", "12", joined, {{"total_time", "60"}, {"high_score", token}})["status"], "hacked")
        << token;
  EXPECT_EQ(PostScore("101", "12", joined, {{"total_time", "60"}})["status"], "success");
}

// The join and the results read one record of the contest: the leaderboard's
// lives are the ones the joins left, before the first score and after it.
TEST_F(JoinSandboxTest, TheLeaderboardShowsTheLivesTheJoinsLeft) {
  SetMoney({.wm = 10000});
  json first = Join(101);
  ASSERT_EQ(first["status"], "success");
  EXPECT_EQ(Post("get_contest_leaderboard", {{"contest_id", "101"}})["lives"], "2");
  json posted = PostScore("101", "12", first, {{"total_time", "60"}});
  ASSERT_EQ(posted["status"], "success") << posted.dump();
  EXPECT_EQ(posted["lives"], "2");
  Post("game_start", {});
  ASSERT_EQ(Join(101)["lives"], "1");
  json board = Post("get_contest_leaderboard", {{"contest_id", "101"}});
  EXPECT_EQ(board["lives"], "1");
  ASSERT_EQ(board["row"].size(), 1u);
  EXPECT_EQ(board["row"][0]["highscore"], "12");
}

// A finished contest the player still has on the completed list takes no join
// and sells no lives.
TEST_F(JoinSandboxTest, AnEndedContestOfTheCompletedListSellsNothing) {
  SetMoney({.wm = 10000});
  json done = Post("get_my_contests_comp", {{"index", "0"}});
  ASSERT_EQ(done["status"], "success") << done.dump();
  EXPECT_EQ(done["row"][0]["id"], "301");
  EXPECT_EQ(Join(301)["status"], "not_active");
  EXPECT_EQ(Post("get_more_lives", {{"contest_id", "301"}})["error"], "Join the contest first.");
  EXPECT_EQ(Money().wm, 10000);
}

TEST_F(JoinSandboxTest, ARematchMeetsOnlyABotThePlayerHasMet) {
  SetMoney({.wm = 100000});
  json first = Post("join_bot", {{"type_id", "50"}, {"game_id", "5"}});
  ASSERT_EQ(first["status"], "success");
  const int64_t before = Money().wm;
  json chosen = Post("join_bot", {{"type_id", "50"}, {"game_id", "5"}, {"bot_id", "555"}});
  EXPECT_EQ(chosen["status"], "failed");
  EXPECT_EQ(chosen["error"], "This opponent is not available for a rematch.");
  EXPECT_EQ(Money().wm, before);  // refused before the fee
  EXPECT_EQ(Post("join_bot", {{"type_id", "50"}, {"game_id", "5"}, {"bot_id", first["bot_id"]}})["status"], "success");
}

}  // namespace

TEST_F(JoinSandboxTest, ATeamContestIsChartedAndJoinedThroughTheClanAddress) {
  SetMoney({.own_money = 10000});
  json chart = Post("send_money_chart", {{"type_id", "23"}, {"contest_id", "201"}}, false, "clan");
  EXPECT_EQ(chart["status"], "success") << chart.dump();
  json joined = Post("join_contest", {{"contest_id", "201"}}, true, "clan");
  ASSERT_EQ(joined["status"], "success") << joined.dump();
  EXPECT_FALSE(joined.value("salt", "").empty());
}
