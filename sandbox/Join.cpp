// The sandbox's contest entry: prize charts, contest and battle joins with
// their fees, lives, and the session salt each join opens.
#include <algorithm>

#include "sandbox/Endpoints.h"
#include "sandbox/ScoreBounds.h"

namespace arena::sandbox {

namespace {

// Numbers in these answers go out as decimal text rather than JSON numbers, and this keeps the
// conversions short.
std::string S(int64_t v) { return std::to_string(v); }

// Text that does not parse and values outside the int range both give nullopt, which the callers
// treat like an id that does not exist. The range is checked before the cast, so a huge number
// cannot wrap round to some existing id.
std::optional<int> FormInt(const Call& c, const char* key) {
  auto v = ParseWholeNumber(c.form.Get(key));
  if (!v || *v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
  return static_cast<int>(*v);
}

// Takes `amount` (whole rupees, or coins for fee type "c") from the balance the
// fee type names: bonus money pays at most `maxBonus` rupees of a cash fee,
// the wallet the rest (deposits first, then the in-app wallet, then winnings).
// False, taking nothing, when the player cannot pay.
bool Charge(Player& p, const std::string& feeType, int64_t amount, int64_t maxBonus) {
  // A free contest passes here whatever its fee type, before any balance is read.
  if (amount <= 0) return true;
  Balances& b = p.money;
  // Coins are counted whole while the cash balances are in paise, so only the cash path below
  // multiplies by 100.
  if (feeType == "c") {
    if (b.coins < amount) return false;
    b.coins -= amount;
    return true;
  }
  const Paise fee = amount * 100;
  Paise fromBonus = 0;
  // All or nothing: deposits must cover the whole fee, and no other wallet fills a gap.
  if (feeType == "d") {
    if (b.deposited_money < fee) return false;
    b.deposited_money -= fee;
    return true;
  }
  // The cap pays at most the fee, and nothing when it is not positive.
  if (feeType != "wd") fromBonus = std::clamp<Paise>(std::min(maxBonus * 100, b.rewarded_money), 0, fee);
  // Example: a fee of 10 with maxBonus 4 and 250 paise of bonus gives fromBonus = min(400, 250) =
  // 250, so rest is 750. With deposits of 500, wm 100 and winnings of 1000, the loop then takes
  // 500, 100 and 150.
  Paise rest = fee - fromBonus;
  // Tested before the first subtraction, so a refusal leaves the bonus and the wallets as they
  // were.
  if (b.deposited_money + b.wm + b.own_money < rest) return false;
  b.rewarded_money -= fromBonus;
  for (Paise* w : {&b.deposited_money, &b.wm, &b.own_money}) {
    const Paise take = std::min(*w, rest);
    *w -= take;
    rest -= take;
  }
  return true;
}

constexpr const char* kNoMoneyText = "You do not have enough balance to join this contest. Add money to play.";

// The per-session settings every successful join carries.
json SessionAnswer(Call& c, const ContestType& t, int contestId, const std::string& salt) {
  // Drawn from c.rng at each call, even when JoinContest repeats an old session and then
  // overwrites the value.
  std::uniform_int_distribution<int> multi(1, 3);
  const bool cricket = t.game_id == 5;
  return {{"status", "success"},
          {"game_index", "0"},
          {"timer", cricket ? S(kCricketBalls) : "60"},
          {"game_world", "1"},
          {"ad_count", "3"},
          {"unity_priority", "1"},
          {"fb_priority", "2"},
          {"admob_priority", "3"},
          {"ad_timer", cricket ? "6" : "120"},
          {"is_continue", cricket ? "1" : "0"},
          {"contest_name", t.name},
          {"salt", salt},
          {"multi", S(multi(c.rng))},
          {"contest_id", S(contestId)}};
}

// A missing, malformed or unknown type_id ends in the same failure, because each leaves the
// iterator at end().
json PrizeChart(Call& c) {
  auto type = FormInt(c, "type_id");
  auto it = type ? c.state.contest_types.find(*type) : c.state.contest_types.end();
  if (it == c.state.contest_types.end()) return Fail("failed", "This contest has no prize chart.");
  const ContestType& t = it->second;
  json rows = json::array();
  Paise cash = 0;
  int64_t coins = 0;
  for (const PrizeRow& r : t.prizes) {
    // Both bounds are inclusive: ranks 2 to 5 are four prizes.
    const int64_t ranks = r.upper - r.lower + 1;
    // Coin prizes are stored times 100 like cash, so they are divided back here. For type 1 the
    // totals come to 500 + 4 * 100 = 900 rupees and 15 * 50 = 750 coins.
    if (r.coins) coins += (r.money / 100) * ranks;
    else cash += r.money * ranks;
    rows.push_back({{"lower_bond", S(r.lower)},
                    {"upper_bond", S(r.upper)},
                    {"money", r.coins ? json(S(r.money / 100)) : Money(r.money)},
                    {"winnings_type", r.coins ? "coins" : "cash"}});
  }
  return {{"status", "success"},
          {"error", ""},
          {"rankpage_ad", "0"},
          {"row", rows},
          {"max_bonus", S(std::clamp<int64_t>(t.max_bonus, 0, t.entry_fee))},  // never more than the fee
          {"winnings_text", t.winnings_text},
          {"winnings_description", t.winnings_description},
          {"league_text", t.league_text},
          {"league_description", t.league_description},
          {"mode", t.mode},
          {"mode_description", t.mode_description},
          {"lives_text", t.lives_text},
          {"lives_description", t.lives_description},
          {"entry_fee", S(t.entry_fee)},
          {"fee_type", t.fee_type},
          {"feeType_description", t.feeType_description},
          {"total_winnings", Money(cash)},
          {"coin_winnings", S(coins)},
          {"max_players", S(t.max_players)},
          {"entry_ad", t.entry_ad ? "1" : "0"}};
}

// Takes one of three paths: a first join checks the seats, charges the fee and creates the entry;
// a join after an unstarted session repeats that session; any other join uses up a life and opens
// a new session. The fee is charged on the first join only.
json JoinContest(Call& c) {
  auto id = FormInt(c, "contest_id");
  auto run = id ? c.state.contests.find(*id) : c.state.contests.end();
  if (run == c.state.contests.end() || !run->second.active)
    return Fail("not_active", "The contest you are trying to join is no longer active.");
  ContestRun& contest = run->second;
  // at() throws for an unknown id, so a run must not be stored without its type in contest_types.
  const ContestType& t = c.state.contest_types.at(contest.type_id);
  auto entry = contest.entries.find(c.me->id);
  if (entry == contest.entries.end()) {
    // other_players are seats with no entry behind them. Type 6 is seeded with 2 of them and a
    // maximum of 2, so its first real player already gets "full". A max_players of 0 means no
    // limit.
    const int taken = contest.other_players + static_cast<int>(contest.entries.size());
    if (t.max_players > 0 && taken >= t.max_players) return Fail("full", "This contest is full. Try another one.");
    // An entry paid by a rewarded ad costs nothing here.
    if (!t.entry_ad && !Charge(*c.me, t.fee_type, t.entry_fee, t.max_bonus)) return Fail("no_money", kNoMoneyText);
    // Created only after the seat check and the charge have passed, so a refused join leaves no
    // entry that would let the next one in without paying.
    entry = contest.entries.try_emplace(c.me->id).first;
    entry->second.lives = t.max_lives;
    c.me->contest_joined++;
  }
  ContestEntry& e = entry->second;
  // multi is saved at the end of this method, so an entry that has a salt but no multi cannot be
  // repeated and gets a new session instead.
  if (!e.salt.empty() && !e.started && !e.multi.empty()) {
    // The last session was never begun (its answer was lost on the way, or the
    // game never started): the same one again, at no second life.
    json answer = SessionAnswer(c, t, contest.id, e.salt);
    // Puts back the value the first answer carried, in place of the one SessionAnswer has just
    // drawn.
    answer["multi"] = e.multi;
    answer["lives"] = S(t.max_lives > 0 ? e.lives : 0);
    return answer;
  }
  // A max_lives of 0 means unlimited play, so neither this test nor the decrement below applies
  // then.
  if (t.max_lives > 0 && e.lives <= 0) {
    return {{"status", "no_lives"},
            {"error", "You have no lives left in this contest."},
            {"fee_type", t.fee_type},
            {"lives_fee", S(t.lives_fee)},
            {"max_lives", S(t.max_lives)},
            {"entry_fee", S(t.entry_fee)}};
  }
  // The life goes when the session opens, not when the game ends: with 3 lives the first join
  // answers 2.
  if (t.max_lives > 0) e.lives--;
  e.salt = RandomHex(8);  // a new session, a new salt
  e.started = false;
  json answer = SessionAnswer(c, t, contest.id, e.salt);
  // Kept so that a repeated join can send the same value again.
  e.multi = answer["multi"].get<std::string>();
  answer["lives"] = S(t.max_lives > 0 ? e.lives : 0);
  return answer;
}

// Finds the caller's entry for both ways of refilling lives. On null, *type is left unset, so
// callers must test the result before they use the type.
ContestEntry* EntryOf(Call& c, ContestType** type) {
  auto id = FormInt(c, "contest_id");
  auto run = id ? c.state.contests.find(*id) : c.state.contests.end();
  // An ended contest sells no lives, even to the players it still lists.
  if (run == c.state.contests.end() || !run->second.active) return nullptr;
  auto e = run->second.entries.find(c.me->id);
  if (e == run->second.entries.end()) return nullptr;
  *type = &c.state.contest_types.at(run->second.type_id);
  return &e->second;
}

json GetMoreLives(Call& c) {
  ContestType* t = nullptr;
  ContestEntry* e = EntryOf(c, &t);
  if (!e) return Fail("failed", "Join the contest first.");
  // A maxBonus of 0 keeps bonus money out of this purchase, even where the entry fee may use it.
  if (!Charge(*c.me, t->fee_type, t->lives_fee, 0)) return Fail("no_money", kNoMoneyText);
  // Refills to the maximum instead of adding to it: 1 life of 3 becomes 3, not 4.
  e->lives = t->max_lives;
  return {{"status", "success"}, {"lives", S(e->lives)}};
}

// The same refill as GetMoreLives, without a call to Charge.
json GetMoreLivesAd(Call& c) {
  ContestType* t = nullptr;
  ContestEntry* e = EntryOf(c, &t);
  if (!e) return Fail("failed", "Join the contest first.");
  e->lives = t->max_lives;
  return {{"status", "success"}, {"lives", S(e->lives)}};
}

// Gives null unless the type exists, is a battle and belongs to the game sent along. Type 50 with
// game 5 passes; type 1 with game 5 does not, since it is an ordinary contest.
const ContestType* BattleType(Call& c) {
  auto type = FormInt(c, "type_id");
  auto game = FormInt(c, "game_id");
  auto it = type ? c.state.contest_types.find(*type) : c.state.contest_types.end();
  if (it == c.state.contest_types.end() || !it->second.battle || !game || *game != it->second.game_id) return nullptr;
  return &it->second;
}

// A bot innings: runs per ball, ending early with the out marker -1 when
// the bot is dismissed.
std::string BotScores(std::mt19937_64& rng, int balls) {
  // Repeats set the odds: of 8 slots, 0 fills two, 1 fills three, and 2, 4 and 6 one each.
  static constexpr int kRuns[] = {0, 1, 1, 2, 4, 6, 0, 1};
  std::uniform_int_distribution<int> pick(0, 7), out(0, 9);
  std::string s;
  for (int i = 0; i < balls; ++i) {
    if (!s.empty()) s += ",";
    // One chance in ten per ball. The marker ends the list, as in "4,1,-1", so it can only be the
    // last item.
    if (out(rng) == 0) {
      s += "-1";
      break;
    }
    s += std::to_string(kRuns[pick(rng)]);
  }
  return s;
}

// Each bot battle gets a contest of its own with the player as its single entry. The fee is
// charged first, so a refused join uses up no contest id.
json JoinBot(Call& c) {
  const ContestType* t = BattleType(c);
  if (!t) return Fail("failed", "This battle is not available for this game.");
  if (!Charge(*c.me, t->fee_type, t->entry_fee, t->max_bonus)) return Fail("no_money", kNoMoneyText);
  ContestRun run;
  run.id = c.state.next_contest_id++;
  run.type_id = t->id;
  ContestEntry& e = run.entries[c.me->id];
  e.salt = RandomHex(8);
  static const char* kBots[] = {"Arjun", "Kavya", "Rohit", "Sneha", "Vikram", "Priya"};
  std::uniform_int_distribution<int> bot(0, 5);
  // One draw picks both name and id, so they stay paired: 2 gives "Rohit" and 902.
  const int b = bot(c.rng);
  json answer = SessionAnswer(c, *t, run.id, e.salt);
  answer["bot_scores_string"] = BotScores(c.rng, 12);
  answer["bot_name"] = kBots[b];
  answer["bot_fb_pic_url"] = nullptr;
  answer["bot_profile_pic"] = nullptr;
  answer["bot_id"] = S(900 + b);
  answer["fee_type"] = t->fee_type;
  answer["entry_fee"] = S(t->entry_fee);
  // Stored last because e refers into run; the answer already holds its copy of the salt by the
  // time run is moved away.
  c.state.contests[run.id] = std::move(run);
  c.me->contest_joined++;
  return answer;
}

json CanJoin(Call& c) {
  const ContestType* t = BattleType(c);
  if (!t) return Fail("failed", "This battle is not available for this game.");
  Player probe = *c.me;  // only whether the fee could be paid
  if (!Charge(probe, t->fee_type, t->entry_fee, t->max_bonus)) return Fail("no_money", kNoMoneyText);
  // Hands out an id and advances the counter, so two successful calls get different ids. No
  // contest is stored under it here.
  return {{"status", "success"}, {"contest_id", S(c.state.next_contest_id++)}};
}

ContestType Type(int id, int game, std::string name, std::string feeType, int64_t fee, int64_t maxBonus,
                 int maxLives, int maxPlayers, std::vector<PrizeRow> prizes) {
  ContestType t;
  t.id = id;
  t.game_id = game;
  t.name = std::move(name);
  t.fee_type = std::move(feeType);
  t.entry_fee = fee;
  t.max_bonus = maxBonus;
  // Free contests still need a price for more lives, so they get 5.
  t.lives_fee = fee > 0 ? fee : 5;
  t.max_lives = maxLives;
  t.max_players = maxPlayers;
  t.prizes = std::move(prizes);
  t.winnings_text = "Top ranks win";
  t.winnings_description = "Prizes go to the ranks in the chart when the contest ends.";
  t.league_text = "Daily league";
  t.league_description = "The league runs for a day; your best score counts.";
  t.mode = "Solo";
  t.mode_description = "You play on your own and are ranked against every player.";
  t.lives_text = maxLives > 0 ? std::to_string(maxLives) + " lives" : "Unlimited lives";
  t.lives_description = "Each game uses a life. Buy more or watch a video when you run out.";
  // These texts describe the cases in Charge, so a change to the fee rules there has to be made
  // here too.
  t.feeType_description = t.fee_type == "c"   ? "Paid with coins."
                          : t.fee_type == "d" ? "Paid from deposited money only."
                          : t.fee_type == "wd" ? "Paid from any money but bonus."
                                               : "Bonus money pays its share, your wallet the rest.";
  return t;
}

// Cash and Coins both store the amount times 100; only the flag tells them apart, and readers
// divide coins back.
PrizeRow Cash(int lower, int upper, int64_t rupees) { return {lower, upper, rupees * 100, false}; }
PrizeRow Coins(int lower, int upper, int64_t coins) { return {lower, upper, coins * 100, true}; }

}  // namespace

// PrizeChart does not read c.me, so it can be listed with Auth::kNone. The other handlers
// dereference c.me and are listed with Auth::kPlayer.
std::vector<EndpointDef> JoinEndpoints() {
  return {
      {"store/send_money_chart", Auth::kNone, true, PrizeChart},
      {"store/join_contest", Auth::kPlayer, true, JoinContest},
      // A team contest is charted and joined through the clan address.
      {"clan/send_money_chart", Auth::kNone, true, PrizeChart},
      {"clan/join_contest", Auth::kPlayer, true, JoinContest},
      {"store/get_more_lives", Auth::kPlayer, true, GetMoreLives},
      {"store/get_more_lives_ad", Auth::kPlayer, true, GetMoreLivesAd},
      {"store/join_bot", Auth::kPlayer, true, JoinBot},
      {"store/can_join", Auth::kPlayer, true, CanJoin},
  };
}

void SeedJoinContests(State& state) {
  std::vector<ContestType> types = {
      Type(1, 5, "Cricket Mega League", "", 10, 4, 3, 100, {Cash(1, 1, 500), Cash(2, 5, 100), Coins(6, 20, 50)}),
      Type(2, 2, "Snake Free Roll", "", 0, 0, 0, 500, {Coins(1, 3, 100)}),
      Type(3, 1, "Flappy Coin Cup", "c", 20, 0, 3, 50, {Coins(1, 1, 500), Coins(2, 10, 50)}),
      Type(4, 6, "Helix Video Entry", "", 0, 0, 1, 200, {Cash(1, 1, 50)}),
      Type(5, 3, "Gem Deposit Cup", "d", 5, 0, 3, 100, {Cash(1, 3, 40)}),
      Type(6, 7, "Jump Sprint", "", 5, 0, 3, 2, {Cash(1, 1, 9)}),
      Type(7, 8, "Runner Weekend", "", 5, 0, 3, 100, {Cash(1, 1, 100)}),
      Type(8, 4, "Racer No-Bonus Cup", "wd", 2, 0, 3, 100, {Cash(1, 2, 5)}),
      Type(50, 5, "Cricket Bot Battle", "", 10, 0, 0, 2, {Cash(1, 1, 18)}),
      Type(51, 5, "Cricket Live Battle", "", 10, 0, 0, 2, {Cash(1, 1, 18)}),
  };
  // These indexes are positions in the list, not type ids: 3 is type 4, and 8 and 9 are types 50
  // and 51. A row inserted above them shifts all three. The flags must be set before the loop
  // below copies the types into the state.
  types[3].entry_ad = true;
  types[8].battle = true;
  types[9].battle = true;
  for (ContestType& t : types) state.contest_types[t.id] = t;
  // One running contest per non-battle type: id 100 + type.
  for (const ContestType& t : types) {
    // Battles have no standing contest, as JoinBot creates one for each join.
    if (t.battle) continue;
    ContestRun run;
    run.id = 100 + t.id;
    run.type_id = t.id;
    if (t.id == 6) run.other_players = 2;  // already full
    if (t.id == 7) run.active = false;     // ended
    state.contests[run.id] = run;
  }
}

}  // namespace arena::sandbox
