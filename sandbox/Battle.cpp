/*
 * Runs bot battles in memory. Join draws the bot's whole innings up front and stores the battle
 * under (player, contest); RecordScore later adds the player's score, and LiveLeaderboard compares
 * the two totals. Join has to come first, since the other calls find nothing without it. The
 * random generator starts from a fixed seed, so on the same standard library a fresh object gives
 * the same bots and innings for the same sequence of joins.
 */
#include "sandbox/Battle.h"

#include "sandbox/ScoreBounds.h"

namespace arena::sandbox {

using nlohmann::json;

namespace {

const char* const kBotNames[] = {"Ravi", "Kiran", "Sunil", "Meera", "Arjun", "Pooja"};

std::string Joined(const std::vector<int>& v) {
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out;
}

}  // namespace

// Stops at the first negative entry, because the list goes on after the ball the bot is out on:
// {1, 4, -1, 6} gives 5.
int BotBattles::BotTotal(const std::vector<int>& scores) {
  int total = 0;
  for (int s : scores) {
    if (s < 0) break;
    total += s;
  }
  return total;
}

json BotBattles::Join(int playerId, int typeId, int gameId, int botId, const std::string& salt, int contestId) {
  BotBattle b;
  b.player_id = playerId;
  b.type_id = typeId;
  // The counter is raised before use, so the first contest of the battles' own is 9001.
  b.contest_id = contestId > 0 ? contestId : ++nextContest_;
  std::uniform_int_distribution<int> pick(0, 5);
  // A bot id from the caller is kept, which is how a rematch meets the same bot; otherwise the id
  // is 100 to 105.
  b.bot_id = botId > 0 ? botId : 100 + pick(rng_);
  b.bot_name = kBotNames[(b.bot_id - 100 + 6) % 6];
  // A bot innings of 30 balls at most: mostly ones and twos, a boundary now and then, out somewhere.
  std::discrete_distribution<int> ball({30, 28, 18, 0, 12, 0, 5});
  // Compared with the zero-based ball index: 8 puts the -1 on the ninth ball, while 30 to 40 lie
  // past the last ball and leave the bot not out.
  std::uniform_int_distribution<int> outAt(8, 40);
  const int out = outAt(rng_);
  // Balls after the -1 are drawn too, so the list has 30 entries in every case.
  for (int i = 0; i < 30; ++i) b.bot_scores.push_back(i == out ? -1 : ball(rng_));
  b.joined = Clock::now();
  // Joining the same contest again replaces the stored battle, which resets the player's score to
  // -1 and restarts the replay clock.
  battles_[{playerId, b.contest_id}] = b;
  return {{"status", "success"},
          {"bot_scores_string", Joined(b.bot_scores)},
          {"bot_name", b.bot_name},
          {"bot_fb_pic_url", nullptr},
          {"bot_profile_pic", nullptr},
          {"bot_id", std::to_string(b.bot_id)},
          {"game_index", "0"},
          {"timer", std::to_string(kCricketBalls)},
          {"game_world", "0"},
          {"contest_name", "Bot Battle"},
          {"salt", salt},
          {"multi", "3"},
          {"contest_id", std::to_string(b.contest_id)},
          {"game_id", std::to_string(gameId)}};
}

bool BotBattles::RecordScore(int playerId, int contestId, int botId, int score) {
  auto it = battles_.find({playerId, contestId});
  // A bot id of 0 skips the bot check; any other must match the stored bot.
  if (it == battles_.end() || (botId && it->second.bot_id != botId)) return false;
  it->second.player_score = score;
  return true;
}

const BotBattle* BotBattles::Find(int playerId, int contestId) const {
  auto it = battles_.find({playerId, contestId});
  return it == battles_.end() ? nullptr : &it->second;
}

bool BotBattles::HasMet(int playerId, int botId) const {
  for (const auto& [key, b] : battles_)
    if (key.first == playerId && b.bot_id == botId) return true;
  return false;
}

json BotBattles::LiveLeaderboard(int playerId, int contestId, Clock::time_point now) {
  const BotBattle* b = Find(playerId, contestId);
  if (!b) return {{"status", "failed"}, {"error", "No such battle"}};
  // Counts the balls to replay, including the one the bot is out on, or all 30 if it stays in.
  int balls = 0;
  for (int s : b->bot_scores) {
    ++balls;
    if (s < 0) break;
  }
  const double waited = std::chrono::duration<double>(now - b->joined).count();
  // Both conditions are needed: without a posted score the battle stays live however long it
  // waits. A bot out on its ninth ball needs 9 * 3 = 27 seconds, a full innings 90.
  const bool final = b->player_score >= 0 && waited >= balls * secondsPerBotBall;
  const int mine = b->player_score < 0 ? 0 : b->player_score;
  const int bot = BotTotal(b->bot_scores);
  int myCash = 0, botCash = 0;
  // Until the result is final both winnings stay 0. A tie halves the prize, so 10 gives 5 each; an
  // odd prize loses the remainder in the integer division.
  if (final) {
    if (mine > bot) myCash = cashPrize;
    else if (bot > mine) botCash = cashPrize;
    else myCash = botCash = cashPrize / 2;
  }
  json rows = json::array();
  rows.push_back({{"player_id", std::to_string(playerId)}, {"highscore", std::to_string(mine)},
                  {"winnings", std::to_string(myCash)}, {"coin_winnings", "0"}});
  rows.push_back({{"player_id", std::to_string(b->bot_id)}, {"highscore", std::to_string(bot)},
                  {"winnings", std::to_string(botCash)}, {"coin_winnings", "0"}});
  return {{"status", "success"}, {"is_result", final ? "1" : "0"}, {"row", rows}};
}

}  // namespace arena::sandbox
