/*
 * Judges posted scores, keeps them in the contest entries and answers the leaderboards, contest
 * lists and challenge results computed from them. A contest score passes from InsertContestScore
 * through Ensure, which completes the contest's data, to JudgeScorePost, which verifies it, and
 * then to AcceptContestScore, which stores it. An entry needs a salt before its score can pass,
 * and that salt is spent by the check. Ranked and Prize derive places and winnings anew from the
 * entries for each answer, so no ranking is stored. Handlers share State and Results through Call
 * and take no lock here.
 */
#include "sandbox/Results.h"

#include "sandbox/ScoreBounds.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace arena::sandbox {

using nlohmann::json;

// Declared ahead because FindContest below calls it, and outside the unnamed namespace so that it
// names the same function as the definition further down.
ContestRun* Ensure(Call& c, int contestId);

namespace {

std::string Str(int64_t v) { return std::to_string(v); }

// Fifteen significant digits are few enough to hide binary rounding, and %g drops trailing zeros:
// 166.66 gives "166.66" and 500.0 gives "500".
std::string Amount(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

// Text that is no whole number becomes 0, the same as a real "0". Callers that must tell the two
// apart pass `ok`.
int64_t Whole(const std::string& text, bool* ok = nullptr) {
  auto v = ParseWholeNumber(text);
  if (ok) *ok = v.has_value();
  return v.value_or(0);
}

std::string RandomSalt(std::mt19937_64& rng) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string s;
  // The -1 leaves out the string's closing zero byte, so a salt holds only letters and digits.
  for (int i = 0; i < 12; ++i) s += kChars[rng() % (sizeof kChars - 1)];
  return s;
}

// The standing of one contest: player ids (or team ids) by score, best first.
struct Standing {
  int id = 0;
  int64_t score = 0;
};

// Counts an entry's total where scores add up and its best score otherwise. Players without a
// score are left out, and by team so are players who are unknown or have no team (clan_id 0). Two
// members with 30 and 20 give their team 50.
std::vector<Standing> Ranked(const ContestRun& k, const State& state, bool byTeam) {
  std::map<int, int64_t> scores;
  for (const auto& [player, e] : k.entries) {
    if (!e.scored()) continue;
    const int64_t s = k.is_add ? e.total : e.high;
    if (byTeam) {
      auto it = state.players.find(player);
      const int clan = it == state.players.end() ? 0 : it->second.clan_id;
      if (clan) scores[clan] += s;
    } else {
      scores[player] = s;
    }
  }
  std::vector<Standing> out;
  for (const auto& [id, s] : scores) out.push_back({id, s});
  // Equal scores stay in ascending id order, as the map delivered them. Callers number the rows
  // one by one, so tied players still get different ranks.
  std::stable_sort(out.begin(), out.end(), [](const Standing& a, const Standing& b) { return a.score > b.score; });
  return out;
}

// The prize of a rank once the contest has ended: half, a third and a sixth
// of the pools to the first three winners.
void Prize(const ContestRun& k, int rank, bool ended, double* money, int64_t* coins) {
  // The shares are fixed and do not depend on how many winners there are: with one winner, rank 1
  // still gets half and the rest is not handed out.
  static constexpr double kShare[] = {0.5, 1.0 / 3, 1.0 / 6};
  *money = 0;
  *coins = 0;
  // Money and coins are already 0 here, so a running or cancelled contest and a rank of 0 (not
  // ranked) pay nothing. Below, money is cut down to whole hundredths: of 500, rank 1 gets 250,
  // rank 2 gets 166.66 and rank 3 gets 83.33.
  if (!ended || k.is_cancel || rank < 1 || rank > std::min(k.winners, 3)) return;
  *money = static_cast<double>(static_cast<int64_t>(k.total_winnings * kShare[rank - 1] * 100)) / 100;
  *coins = static_cast<int64_t>(k.coin_winnings * kShare[rank - 1]);
}

// The three time fields that the leaderboard and score answers start from; callers add their own
// keys to the object.
json Head(const ContestRun& k, int64_t now) {
  return {{"current_time", ServerTime(now)}, {"start_time", ServerTime(k.start)}, {"duration", Str(k.duration)}};
}

// Looks up the contest named in the form. An unreadable id is looked up as 0, and the result is
// null when no such contest exists, so callers must test it first.
ContestRun* FindContest(Call& c, const std::string& key = "contest_id") {
  return Ensure(c, static_cast<int>(Whole(c.form.Get(key))));
}

json LeaderboardRows(const ContestRun& k, const State& state, int64_t now) {
  json rows = json::array();
  const bool ended = now >= k.End();
  int rank = 0;
  for (const Standing& s : Ranked(k, state, false)) {
    // Counted before the lookup, so a player missing from the state leaves a gap instead of moving
    // everyone below up a rank and into another prize.
    ++rank;
    auto it = state.players.find(s.id);
    if (it == state.players.end()) continue;
    double money;
    int64_t coins;
    Prize(k, rank, ended, &money, &coins);
    rows.push_back({{"player_id", Str(s.id)},
                    {"name", it->second.name},
                    {"highscore", Str(s.score)},
                    {"rank", Str(rank)},
                    {"money", Amount(money)},
                    {"coins", Str(coins)},
                    {"index", nullptr},
                    {"cosmetics_prize", "0"},
                    {"fb_pic_url", OrNull(it->second.fb_pic_url)},
                    {"profile_pic", OrNull(it->second.profile_pic)}});
  }
  return rows;
}

json TeamRows(const ContestRun& k, const State& state, int64_t now) {
  json rows = json::array();
  const bool ended = now >= k.End();
  int rank = 0;
  // Unlike the player rows, a team that is not in the state keeps its row, under a name made from
  // its id.
  for (const Standing& s : Ranked(k, state, true)) {
    ++rank;
    auto it = state.clans.find(s.id);
    double money;
    int64_t coins;
    Prize(k, rank, ended, &money, &coins);
    rows.push_back({{"clan_id", Str(s.id)},
                    {"name", it == state.clans.end() ? "Team " + Str(s.id) : it->second.name},
                    {"highscore", Str(s.score)},
                    {"rank", Str(rank)},
                    {"money", Str(static_cast<int64_t>(money))},
                    {"coins", Str(coins)},
                    {"clan_logo", Str(s.id)}});
  }
  return rows;
}

// A contest without a life limit (max_lives 0 or less) reports -1, whatever the entry holds.
int LivesLeft(const ContestRun& k, const ContestEntry& e) { return k.max_lives <= 0 ? -1 : e.lives; }

}  // namespace

// Formats in UTC, whatever the machine's time zone: 0 gives "1970-01-01 00:00:00".
std::string ServerTime(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    // High half of the byte first, so 0x0f gives "0f"; an MD5 digest comes out as 32 lower-case
    // characters.
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

// Adds contests straight into `state` and returns only the result data, here one challenge.
// Contests with the same ids are changed or replaced.
Results Results::Seed(State& state, int64_t now) {
  // Contests the lobby's join does not seed: an instant one, one whose scores
  // add up and a team contest, joinable with types of their own; the contest
  // keeps how it counts.
  auto joinable = [&](int id, int typeId, int gameId, const std::string& name, int maxLives) -> ContestRun& {
    ContestType t;
    t.id = typeId;
    t.game_id = gameId;
    t.name = name;
    t.max_lives = maxLives;
    t.max_players = 100;
    t.prizes = {PrizeRow{1, 1, 50000, false}};
    // A type that is already there under this id is kept as it is.
    if (!state.contest_types.count(typeId)) state.contest_types[typeId] = t;
    ContestRun& k = state.contests[id];
    k.id = id;
    k.type_id = typeId;
    // Marks the contest as filled in, so Ensure returns it untouched. Without this, Ensure would
    // replace the name, winnings and start set here with values worked out from the type.
    k.dated = true;
    k.name = name;
    k.game_id = gameId;
    k.max_lives = maxLives;
    k.total_winnings = 500;
    // Started an hour ago, so that the contest is running and takes scores.
    k.start = now - 3600;
    return k;
  };
  joinable(121, 21, 2, "Snake Instant", 1).is_instant = 1;
  joinable(122, 22, 6, "Helix Marathon", 0).is_add = 1;
  ContestRun& team = joinable(201, 23, 1, "Team Cup", 3);
  team.team = true;
  team.total_winnings = 1000;
  // Ended contests players 1 and 2 played, for the completed list; no join
  // reaches them.
  for (int i = 0; i < 7; ++i) {
    ContestRun done;
    done.id = 301 + i;
    done.type_id = 1;
    done.active = false;
    done.dated = true;
    done.name = "Weekend League " + std::to_string(i + 1);
    done.game_id = 1;
    done.game_name = "Flappy";
    done.total_winnings = 500;
    // Each contest starts a day before the previous one: 48 hours back for the first, 192 for the
    // seventh. All last 24 hours, so all are over and sort by age.
    done.start = now - int64_t(48 + i * 24) * 3600;
    done.duration = 24;
    // The third one, id 303, is cancelled, so its rows show winnings of 0.
    done.is_cancel = i == 2 ? 1 : 0;
    ContestEntry mine;
    mine.scores = {int64_t(40 - i)};
    // Player 1's score falls from 40 to 34 over the seven contests while player 2 always has 35.
    // Player 1 therefore leads at first, is still listed first in the 35 to 35 tie of the sixth by
    // the lower id, and comes second in the seventh.
    mine.high = mine.total = 40 - i;
    done.entries[1] = mine;
    ContestEntry other = mine;
    other.scores = {35};
    other.high = other.total = 35;
    done.entries[2] = other;
    state.contests[done.id] = done;
  }
  Results r;
  ResultChallenge ch;
  ch.id = 1;
  ch.description = "Score 10 three times";
  r.challenges[ch.id] = ch;
  return r;
}

// Verifies a score against the player's open session. The hash covers player id, contest id, score
// and salt written one after another with no separator: player 1, contest 121 and score 30 give
// "112130" followed by the salt. No entry or no salt means no open session, and the check fails.
bool CheckScoreHash(Call& c, int contestId, int64_t score) {
  auto run = c.state.contests.find(contestId);
  if (run == c.state.contests.end()) return false;
  auto entry = run->second.entries.find(c.me->id);
  if (entry == run->second.entries.end() || entry->second.salt.empty()) return false;
  const std::string expected = Md5Hex(Str(c.me->id) + Str(contestId) + Str(score) + entry->second.salt);
  // Cleared before the comparison, so a wrong hash uses up the salt as well and a further guess
  // needs a new one.
  entry->second.salt.clear();  // a salt is good for one score
  return c.form.Get("hash") == expected;
}

// A contest the lobby's join knows, as its results show it: its name, game
// and rules from its type; one that has ended started two days ago.
ContestRun* Ensure(Call& c, int contestId) {
  auto run = c.state.contests.find(contestId);
  if (run == c.state.contests.end()) return nullptr;
  ContestRun& k = run->second;
  if (k.dated) return &k;
  // Set even when the type is unknown; the contest then keeps its own name and rules and gets only
  // the times below.
  k.dated = true;
  if (auto type = c.state.contest_types.find(k.type_id); type != c.state.contest_types.end()) {
    const ContestType& t = type->second;
    k.name = t.name;
    k.game_id = t.game_id;
    k.entry_fee = static_cast<int>(t.entry_fee);
    k.fee_type = t.fee_type;
    k.max_players = t.max_players;
    k.max_lives = t.max_lives;
    k.total_winnings = 0;
    k.coin_winnings = 0;
    for (const PrizeRow& p : t.prizes) {
      // A prize row covers the ranks from lower to upper, both included, and pays each of them.
      // Money is in hundredths, coins are whole: ranks 2 to 5 at 1000 add 4 * 1000 / 100 = 40 to
      // the money pool.
      const int ranks = p.upper - p.lower + 1;
      if (p.coins) k.coin_winnings += static_cast<int>(p.money * ranks);
      else k.total_winnings += static_cast<double>(p.money * ranks) / 100;
    }
  }
  // With a duration of 24 hours, a start 48 hours back puts an inactive contest's end in the past,
  // while an active one still has most of its time left.
  k.start = k.active ? c.now - 3600 : c.now - 48 * 3600;
  k.duration = 24;
  return &k;
}

// Runs `accept` at most once for a post and remembers the answer. `accept` is called before this
// returns, so it may capture the caller's locals by reference.
json JudgeScorePost(Call& c, int contestId, int gameId, int64_t score, const std::function<json()>& accept) {
  const std::pair<int, int> key{c.me->id, contestId};
  const std::string hash = c.form.Get("hash");
  // Must come before the hash check: the first post has spent the salt, so a client repeating it
  // after a lost answer would otherwise be refused. The same score and hash get the stored answer
  // back, and the score is not added twice.
  if (auto last = c.results.scorePosts.find(key);
      last != c.results.scorePosts.end() && last->second.score == score && last->second.hash == hash)
    return last->second.answer;
  // The token is tested first, so a post without it leaves the salt usable. A refusal here is not
  // remembered.
  if (!SentFixedToken(c) || !CheckScoreHash(c, contestId, score))
    return Fail("hacked", "Your score could not be verified.");
  const std::optional<int64_t> most = MaxScore(gameId, c.form.Get("total_time"));
  // No known maximum for the game and time counts as a refusal, just like a score above it. A
  // score equal to the maximum is accepted.
  json answer = !most || score > *most ? Fail("hacked", "Your score could not be verified.") : accept();
  // Keeps only the latest judged post per player and contest, including refusals by the maximum
  // and those from `accept`.
  c.results.scorePosts[key] = {hash, score, answer};
  return answer;
}

namespace {

json JoinChallenges(Call& c) {
  auto it = c.results.challenges.find(static_cast<int>(Whole(c.form.Get("challenges_id"))));
  if (it == c.results.challenges.end()) return Fail("failed", "This challenge does not exist.");
  // A player's first join creates the progress at 0 done and 0 tries; joining itself counts as
  // neither.
  auto& [done, tries] = it->second.progress[c.me->id];
  if (tries >= it->second.max_times || done >= it->second.max_times) return Fail("not_active", "This challenge is over.");
  const std::string salt = RandomSalt(c.rng);
  // Replaces any earlier salt for this player and challenge, so only the latest join can be
  // scored.
  c.results.challengeSalts[{c.me->id, it->first}] = salt;
  return {{"status", "success"}, {"salt", salt}, {"multi", "1"}, {"timer", "60"}, {"ad_count", "3"}};
}

json GameStart(Call& c) {
  // The post names no contest: every open session of the player has begun.
  for (auto& [id, run] : c.state.contests)
    if (auto e = run.entries.find(c.me->id); e != run.entries.end() && !e->second.salt.empty()) e->second.started = true;
  return {{"status", "success"}};
}

// Records a verified score of a contest and answers with its standing.
json AcceptContestScore(Call& c, ContestRun* k, int64_t score) {
  // A contest can end between join and post. The salt is spent by then, and JudgeScorePost stores
  // this answer for a repeat of the post.
  if (c.now >= k->End() || k->is_cancel) return Fail("not_active", "This contest is over.");
  // Finds an existing entry: JudgeScorePost has already matched the hash against it.
  ContestEntry& e = k->entries[c.me->id];
  e.scores.push_back(score);
  e.total += score;
  // Both total and high are kept up to date, whichever one the contest ranks by. After 10 and then
  // 7, the total is 17 and the high stays 10.
  e.high = std::max(e.high, score);
  json answer = Head(*k, c.now);
  answer["status"] = "success";
  answer["error"] = "";
  answer["lives"] = Str(LivesLeft(*k, e));
  answer["is_instant"] = Str(k->is_instant);
  answer["is_add"] = Str(k->is_add);
  answer["added_score"] = Str(e.total);
  answer["max_lives"] = Str(k->max_lives);
  // Built after the entry is updated, so the new score is already in the standing.
  answer["leaderboard"] = k->team ? TeamRows(*k, c.state, c.now) : LeaderboardRows(*k, c.state, c.now);
  return answer;
}

// Scores one try at a challenge. The salt belongs to player and challenge, not to a contest entry,
// and is looked up separately from the contest salts.
json InsertChallengesScore(Call& c) {
  auto it = c.results.challenges.find(static_cast<int>(Whole(c.form.Get("challenges_id"))));
  bool ok = true;
  const int64_t score = Whole(c.form.Get("score"), &ok);
  if (it == c.results.challenges.end() || !ok || score < 0) return Fail("failed", "This score cannot be saved.");
  ResultChallenge& ch = it->second;
  auto salt = c.results.challengeSalts.find({c.me->id, ch.id});
  // The client hashes over the last contest it joined in the run, 0 when none.
  bool matches = false;
  if (salt != c.results.challengeSalts.end()) {
    // The post does not say which contest the client used, so the hash is tried with 0 and with
    // each contest the player has an entry in; one match is enough.
    std::vector<int> contests = {0};
    for (const auto& [id, run] : c.state.contests)
      if (run.entries.count(c.me->id)) contests.push_back(id);
    for (int contest : contests)
      matches |= c.form.Get("hash") == Md5Hex(Str(c.me->id) + Str(contest) + Str(score) + salt->second);
  }
  if (!matches || !SentFixedToken(c)) return Fail("hacked", "Your score could not be verified.");
  // Erased only after a match, so a refused post leaves the salt in place, while an accepted one
  // cannot be repeated.
  c.results.challengeSalts.erase(salt);
  auto& [done, tries] = ch.progress[c.me->id];
  ++tries;
  if (score >= ch.target) ++done;
  // Misses are tries minus successes, and completion is tested first. With 3 successes needed and
  // 3 lives, 2 successes in 4 tries make 2 misses: "ongoing" with 1 life left. A third miss gives
  // "failed".
  const char* status = done >= ch.max_times ? "completed" : tries - done >= ch.max_lives ? "failed" : "ongoing";
  return {{"status", "success"},
          {"error", ""},
          {"challenge_status", status},
          {"lives", Str(std::max(0, ch.max_lives - (tries - done)))},
          {"times", Str(done)},
          {"winnings", Amount(ch.winnings)},
          {"winnings_type", ch.winnings_type},
          {"description", ch.description},
          {"max_times", Str(ch.max_times)},
          {"max_lives", Str(ch.max_lives)}};
}

json GetContestLeaderboard(Call& c) {
  ContestRun* k = FindContest(c);
  if (!k) return Fail("empty", "No such contest.");
  auto own = k->entries.find(c.me->id);
  json answer = Head(*k, c.now);
  // update adds to the time fields from Head. A player without an entry is shown the contest's
  // full lives.
  answer.update({{"status", "success"},
                 {"leaderboard_ad", "1"},
                 {"error", ""},
                 {"lives", Str(own == k->entries.end() ? k->max_lives : LivesLeft(*k, own->second))},
                 {"total_winnings", Amount(k->total_winnings)},
                 {"coin_winnings", Str(k->coin_winnings)},
                 {"league_name", k->name},
                 {"max_lives", Str(k->max_lives)},
                 {"is_instant", Str(k->is_instant)},
                 {"is_add", Str(k->is_add)},
                 {"max_players", Str(k->max_players)},
                 {"winners", Str(k->winners)},
                 {"entry_fee", Str(k->entry_fee)},
                 {"fee_type", k->fee_type},
                 {"game_id", Str(k->game_id)},
                 {"type_id", Str(k->type_id)},
                 {"is_cancel", Str(k->is_cancel)},
                 {"row", LeaderboardRows(*k, c.state, c.now)}});
  return answer;
}

json GetClanLeaderboard(Call& c) {
  ContestRun* k = FindContest(c);
  if (!k || !k->team) return Fail("empty", "No such team contest.");
  auto own = k->entries.find(c.me->id);
  bool teamJoined = false;
  for (const auto& [player, e] : k->entries) {
    auto p = c.state.players.find(player);
    // True once any member of the caller's team has scored. The test of the caller's own clan_id
    // is needed because 0 means no team; without it, players without a team would count as each
    // other's teammates.
    teamJoined |= e.scored() && p != c.state.players.end() && c.me->clan_id && p->second.clan_id == c.me->clan_id;
  }
  int clans = 0;
  for (const auto& kv : c.state.clans) (void)kv, ++clans;
  json answer = Head(*k, c.now);
  answer.update({{"status", "success"},
                 {"error", ""},
                 {"lives", Str(own == k->entries.end() ? k->max_lives : LivesLeft(*k, own->second))},
                 {"total_winnings", Amount(k->total_winnings)},
                 {"league_name", k->name},
                 {"max_lives", Str(k->max_lives)},
                 {"max_clan", Str(std::max(clans, 10))},
                 {"winners", Str(k->winners)},
                 {"entry_fee", Str(k->entry_fee)},
                 {"game_id", Str(k->game_id)},
                 {"type_id", Str(k->type_id)},
                 {"is_cancel", Str(k->is_cancel)},
                 {"is_player_joined", teamJoined ? "1" : "0"},
                 {"row", TeamRows(*k, c.state, c.now)}});
  return answer;
}

// Lists one team's members who have scored, ranked among themselves, using the same total or high
// choice as Ranked so that their scores add up to the team's row.
json GetClanPlayersLeaderboard(Call& c) {
  ContestRun* k = FindContest(c);
  const int clan = static_cast<int>(Whole(c.form.Get("clan_id")));
  if (!k || !k->team) return Fail("empty", "No such team contest.");
  const int64_t money = Whole(c.form.Get("clan_money"));
  std::vector<Standing> members;
  int64_t sum = 0;
  for (const auto& [player, e] : k->entries) {
    auto p = c.state.players.find(player);
    if (!e.scored() || p == c.state.players.end() || p->second.clan_id != clan) continue;
    members.push_back({player, k->is_add ? e.total : e.high});
    sum += members.back().score;
  }
  std::stable_sort(members.begin(), members.end(), [](const Standing& a, const Standing& b) { return a.score > b.score; });
  json rows = json::array();
  int rank = 0;
  const bool ended = c.now >= k->End();
  for (const Standing& m : members) {
    // `at` cannot throw here, since the loop above kept only players found in the state.
    const Player& p = c.state.players.at(m.id);
    // A member's share is known once the contest ends.
    const int64_t share = !ended ? -1 : sum > 0 ? money * m.score / sum : 0;
    rows.push_back({{"player_id", Str(m.id)},
                    {"name", p.name},
                    {"highscore", Str(m.score)},
                    {"rank", Str(++rank)},
                    {"money", Str(share)},
                    {"fb_pic_url", OrNull(p.fb_pic_url)},
                    {"profile_pic", OrNull(p.profile_pic)}});
  }
  return {{"status", "success"}, {"error", ""}, {"is_active", ended ? "0" : "1"}, {"row", rows}};
}

json GetAddedScores(Call& c) {
  ContestRun* k = FindContest(c);
  if (!k) return Fail("empty", "No such contest.");
  // The player comes from the form, not from the caller, so this handler does not use `c.me`. A
  // player without an entry gets an empty list, not an error.
  auto e = k->entries.find(static_cast<int>(Whole(c.form.Get("player_id"))));
  json scores = json::array();
  if (e != k->entries.end())
    for (int64_t s : e->second.scores) scores.push_back({{"score", Str(s)}});
  return {{"status", "success"}, {"error", ""}, {"scores", scores}};
}

json MyContestRow(const ContestRun& k, const State& state, int me, int64_t now) {
  // Throws when the player has no entry; both list handlers check for one first.
  const ContestEntry& e = k.entries.at(me);
  int joined = 0, rank = 0, pos = 0;
  for (const auto& [id, other] : k.entries) joined += other.scored() ? 1 : 0;
  // The rank stays 0 if the player is not in the standing, and Prize then pays nothing. Team
  // contests are ranked by player here too.
  for (const Standing& s : Ranked(k, state, false)) {
    ++pos;
    if (s.id == me) rank = pos;
  }
  double money;
  int64_t coins;
  Prize(k, rank, now >= k.End(), &money, &coins);
  const bool ended = now >= k.End();
  return {{"id", Str(k.id)},
          {"no_player", Str(joined)},
          {"type_id", Str(k.type_id)},
          {"max_players", Str(k.max_players)},
          {"entry_fee", Str(k.entry_fee)},
          {"fee_type", k.fee_type},
          {"max_lives", Str(k.max_lives)},
          {"lives", Str(LivesLeft(k, e))},
          {"rank", Str(rank)},
          {"my_winnings", Amount(money)},
          {"my_coin_winnings", Str(coins)},
          {"min_players", Str(k.min_players)},
          {"is_cancel", Str(k.is_cancel)},
          {"duration", Str(k.duration)},
          {"total_winnings", Amount(k.total_winnings)},
          {"coin_winnings", Str(k.coin_winnings)},
          {"name", k.name},
          {"game_name", k.game_name},
          {"game_id", Str(k.game_id)},
          {"start_time", ServerTime(k.start)},
          {"is_active", ended ? "0" : "1"},
          {"is_result", ended ? "1" : "0"}};
}

json GetMyContests(Call& c) {
  json rows = json::array();
  for (const auto& [id, k] : c.state.contests) {
    auto e = k.entries.find(c.me->id);
    // Keeps contests still running in which the player has scored; joining alone does not list
    // one. GetMyContestsComp takes the ended ones, so no contest is in both lists.
    if (e == k.entries.end() || !e->second.scored() || c.now >= k.End()) continue;
    rows.push_back(MyContestRow(k, c.state, c.me->id, c.now));
  }
  if (rows.empty()) return Fail("empty", "You have not joined a contest yet.");
  return {{"status", "success"}, {"error", ""}, {"current_time", ServerTime(c.now)}, {"row", rows}};
}

json GetMyContestsComp(Call& c) {
  constexpr int kPage = 5;
  std::vector<const ContestRun*> ended;
  for (const auto& [id, k] : c.state.contests) {
    auto e = k.entries.find(c.me->id);
    if (e != k.entries.end() && e->second.scored() && c.now >= k.End()) ended.push_back(&k);
  }
  // Newest first.
  std::stable_sort(ended.begin(), ended.end(), [](auto* a, auto* b) { return a->End() > b->End(); });
  // A negative or unreadable index starts at the first row.
  const int64_t index = std::max<int64_t>(0, Whole(c.form.Get("index")));
  json rows = json::array();
  // The index counts rows, not pages. With seven ended contests, index 0 gives five rows and
  // answers 5, index 5 gives the last two and answers 10, and index 10 gets the "empty" answer.
  for (int64_t i = index; i < static_cast<int64_t>(ended.size()) && i < index + kPage; ++i)
    rows.push_back(MyContestRow(*ended[i], c.state, c.me->id, c.now));
  if (rows.empty()) return Fail("empty", "No more contests.");
  return {{"status", "success"},
          {"error", ""},
          {"current_time", ServerTime(c.now)},
          {"index", Str(index + kPage)},
          {"row", rows}};
}

// Adds the ended contests the player has scored in to the player's seen list, skipping ids already
// there, so repeated calls do not make it grow.
json NewContestRead(Call& c) {
  std::vector<int>& seen = c.results.seenEnded[c.me->id];
  for (const auto& [id, k] : c.state.contests)
    if (auto e = k.entries.find(c.me->id); e != k.entries.end() && e->second.scored() && c.now >= k.End() &&
                                          std::find(seen.begin(), seen.end(), id) == seen.end())
      seen.push_back(id);
  return {{"status", "success"}};
}

}  // namespace

json InsertContestScore(Call& c) {
  ContestRun* k = FindContest(c);
  bool ok = true;
  const int64_t score = Whole(c.form.Get("score"), &ok);
  // `ok` separates a real score of 0, which is valid, from unreadable text, which Whole also turns
  // into 0. Nothing is spent or stored on this path, so the session stays open for a proper post.
  if (!k || !ok || score < 0) return Fail("failed", "This score cannot be saved.");
  return JudgeScorePost(c, k->id, k->game_id, score, [&] { return AcceptContestScore(c, k, score); });
}

// Ties each path to its handler.
std::vector<EndpointDef> ResultEndpoints() {
  return {
      {"store/join_challenges", Auth::kPlayer, true, JoinChallenges},
      {"store/get_active_challenges", Auth::kPlayer, true, ActiveChallenges},
      {"store/game_start", Auth::kPlayer, true, GameStart},
      {"clan/insert_contest_score", Auth::kPlayer, true, InsertContestScore},
      {"store/insert_challenges_score", Auth::kPlayer, true, InsertChallengesScore},
      {"store/get_contest_leaderboard", Auth::kPlayer, true, GetContestLeaderboard},
      {"clan/get_clan_leaderboard", Auth::kPlayer, true, GetClanLeaderboard},
      {"clan/get_clanPlayers_leaderboard", Auth::kPlayer, true, GetClanPlayersLeaderboard},
      {"store/get_added_scores", Auth::kTokenOnly, true, GetAddedScores},
      {"store/get_my_contests", Auth::kPlayer, true, GetMyContests},
      {"store/get_my_contests_comp", Auth::kPlayer, true, GetMyContestsComp},
      {"store/new_contest_read", Auth::kPlayer, true, NewContestRead},
  };
}

}  // namespace arena::sandbox
