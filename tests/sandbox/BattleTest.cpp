/*
 * Tests the sandbox's battles against a bot directly, without a server: Join picks a bot and its
 * innings, RecordScore takes the player's runs, and LiveLeaderboard gives the result once that
 * innings has been replayed.
 */
#include <gtest/gtest.h>

#include "sandbox/Battle.h"

namespace arena::sandbox {
namespace {

TEST(SandboxBattle, JoinHandsOutABotAndARematchKeepsIt) {
  BotBattles b;
  auto first = b.Join(7, 3, 5, 0, "salt1");
  EXPECT_EQ(first["status"], "success");
  const int bot = std::stoi(first["bot_id"].get<std::string>());
  const std::string list = first["bot_scores_string"];
  EXPECT_NE(list.find("-1"), std::string::npos);  // the bot is out somewhere
  EXPECT_TRUE(first["bot_fb_pic_url"].is_null());
  // Passing the bot's id instead of 0 asks for the same opponent, in a new contest.
  auto again = b.Join(7, 3, 5, bot, "salt2");
  EXPECT_EQ(again["bot_id"], std::to_string(bot));
  EXPECT_NE(again["contest_id"], first["contest_id"]);
}

TEST(SandboxBattle, LiveUntilTheBotsInningsHasReplayedThenTheResult) {
  BotBattles b;
  auto j = b.Join(7, 3, 5, 0, "s");
  const int contest = std::stoi(j["contest_id"].get<std::string>());
  const BotBattle* battle = b.Find(7, contest);
  ASSERT_NE(battle, nullptr);
  const int botRuns = BotBattles::BotTotal(battle->bot_scores);
  EXPECT_EQ(b.LiveLeaderboard(7, contest)["is_result"], "0");  // no score yet
  // One run more than the bot, so the player must win.
  ASSERT_TRUE(b.RecordScore(7, contest, battle->bot_id, botRuns + 1));
  EXPECT_EQ(b.LiveLeaderboard(7, contest)["is_result"], "0");  // the bot still batting
  // The time is passed in, so the innings ends without waiting.
  auto later = b.LiveLeaderboard(7, contest, battle->joined + std::chrono::seconds(200));
  EXPECT_EQ(later["is_result"], "1");
  EXPECT_EQ(later["row"][0]["player_id"], "7");
  EXPECT_EQ(later["row"][0]["highscore"], std::to_string(botRuns + 1));
  EXPECT_EQ(later["row"][0]["winnings"], "10");
  EXPECT_EQ(later["row"][1]["winnings"], "0");
  EXPECT_EQ(b.LiveLeaderboard(8, contest)["status"], "failed");
  EXPECT_FALSE(b.RecordScore(7, contest, battle->bot_id + 1, 3));  // another bot's score is refused
  // Counting stops at -1, the bot's wicket: 4 + 0 + 6 = 10, without the last 6.
  EXPECT_EQ(BotBattles::BotTotal({4, 0, 6, -1, 6}), 10);
}

}  // namespace
}  // namespace arena::sandbox
