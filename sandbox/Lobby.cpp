/*
 * Answers the lobby's requests: the list of games, one game's contests with tabs and cosmetics, a
 * team's contests, and the buying and choosing of cosmetic items. LobbyState::Seed builds the
 * catalogue in memory, down to the banner pictures, which are written as PNG bytes by hand.
 * LinkJoinContests then ties it to the join code's State in both directions, and has to run once
 * the players and the join seed are in place. After that the listings take names and prizes from
 * LobbyState but seats and lives from State, so a join shows up in the next listing.
 */
#include "sandbox/Lobby.h"

#include <cstdio>
#include <ctime>

namespace arena::sandbox {

using nlohmann::json;

namespace {

// Failures are ordinary JSON answers with a status and a text, not exceptions, so handlers can
// return them directly.
json Fail(const std::string& status, const std::string& error) { return {{"status", status}, {"error", error}}; }

// Formats Unix seconds as UTC, so 0 gives "1970-01-01 00:00:00" whatever the machine's time zone
// is.
std::string TimeText(int64_t when) {
  std::time_t t = static_cast<std::time_t>(when);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // Six ints of at most 11 characters with five separators come to 71, so even odd dates fit.
  char buf[96];
  // tm counts years from 1900 and months from 0, hence the two corrections.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// Contests start on the hour so that their time left reads the same all hour.
int64_t HourOf(int64_t when) { return when - when % 3600; }

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table. Because the value is
// inverted on the way in and again on the way out, an earlier result can be passed as crc to carry
// on over more data.
uint32_t Crc32(const std::string& data, uint32_t crc = 0) {
  crc = ~crc;
  for (unsigned char ch : data) {
    crc ^= ch;
    // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // applied only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Most significant byte first, as PNG and the zlib checksum need it: 96 becomes 00 00 00 60. The
// braces build a string of exactly four characters, so zero bytes are kept.
std::string Be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers the type and the data. Mixing the
// two up makes readers reject the picture.
std::string Chunk(const std::string& type, const std::string& data) {
  return Be32(static_cast<uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
}

// What a fee type can draw on: whole coins for "c", paise for the rest. The wallets summed here
// must be the same ones Charge lists in its order, or its check and its loop would disagree.
int64_t Paid(const Balances& b, const std::string& feeType) {
  if (feeType == "c") return b.coins;
  if (feeType == "d") return b.deposited_money;
  if (feeType == "wd") return b.deposited_money + b.wm;
  return b.deposited_money + b.wm + b.rewarded_money;
}

// Takes `amount` from the wallets the fee type allows, in a fixed order.
bool Charge(Balances& b, const std::string& feeType, int amount) {
  if (amount <= 0) return true;
  if (feeType == "c") {
    if (b.coins < amount) return false;
    b.coins -= amount;
    return true;
  }
  // Widened before the multiplication, so a large price cannot overflow int.
  Paise left = static_cast<Paise>(amount) * 100;
  // Checked before anything is taken, so a refused purchase changes no wallet.
  if (Paid(b, feeType) < left) return false;
  // Deposits go first, then wm, then bonus money where the fee type allows it. A price of 20 with
  // deposits of 1500 paise and wm of 1000 takes 1500 and then 500.
  std::vector<Paise*> order = {&b.deposited_money};
  if (feeType != "d") order.push_back(&b.wm);
  if (feeType != "d" && feeType != "wd") order.push_back(&b.rewarded_money);
  for (Paise* w : order) {
    const Paise take = std::min(*w, left);
    *w -= take;
    left -= take;
  }
  return left == 0;
}

}  // namespace

// Builds a whole PNG without a compression library: raw rows first, then a zlib stream that only
// stores them, then the chunks. The result is as large as the raw pixels plus a little framing,
// which suits small banners.
std::string SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    // Each row needs this leading byte, so a picture has height * (1 + 3 * width) raw bytes: 6936
    // for 96 by 24.
    raw += '\0';  // no filter
    for (int x = 0; x < width; ++x) {
      // A lighter band across the middle, so the picture is visibly a banner.
      const bool band = y > height / 3 && y < 2 * height / 3;
      // The min stops bright colours from wrapping to dark ones: 0xE0 is 224, and 224 + 60 would
      // not fit in a byte. With a height of 24 the band covers rows 9 to 15.
      raw += static_cast<char>(band ? std::min(255, r + 60) : r);
      raw += static_cast<char>(band ? std::min(255, g + 60) : g);
      raw += static_cast<char>(band ? std::min(255, b + 60) : b);
    }
  }
  // zlib stream of stored blocks
  std::string z = "\x78\x01";
  // A stored block holds at most 65535 bytes, so bigger pictures are split. The "at == 0" part
  // lets the loop run once for empty input too, since the stream needs a final block.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    const size_t n = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + n >= raw.size();
    // The lowest bit marks the final block, and the zero bits above it mean "stored".
    z += static_cast<char>(last ? 1 : 0);
    // The length goes low byte first, followed by its complement as a check. For 6936, which is
    // 0x1B18, the four bytes are 18 1B E7 E4.
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
    if (last) break;
  }
  // Adler-32, which closes a zlib stream. It runs over the raw bytes, not over the block headers,
  // and is written high byte first, unlike the block lengths.
  uint32_t a = 1, bsum = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    bsum = (bsum + a) % 65521;
  }
  z += Be32((bsum << 16) | a);
  std::string ihdr = Be32(static_cast<uint32_t>(width)) + Be32(static_cast<uint32_t>(height));
  // Eight bits per channel and colour type 2, plain RGB, matching the three bytes written per
  // pixel. The length 5 is passed because the literal contains zero bytes, which would otherwise
  // end the string early.
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);
  // IHDR has to be the first chunk and IEND the last.
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", z) + Chunk("IEND", "");
}

// Builds the same set of contests, battles and team contests for each game, then cosmetics for two
// games and the banners. The contests are not joinable until LinkJoinContests has given them types
// and runs.
LobbyState LobbyState::Seed() {
  LobbyState s;
  // Cricket leads the list, as the platform's flagship game.
  s.games = {{5, "Cricket", "Hit sixes to win", 10000},
             {1, "Flappy", "Fly through the gaps", 2500},      {2, "Snake", "Break the blocks", 5000},
             {3, "Gem Match", "Swap and match three in a row", 1500}, {4, "Highway Rush", "Weave through traffic", 4000},
             {6, "Helix", "Drop down the tower", 2000},
             {7, "Jump Jump", "Leap from block to block", 1200}, {8, "Ferrowick - Multiplayer Runner", "Run, jump and dodge", 3000}};
  // tab_no starts again at 1 in each group, so a tab is known by tab_no together with is_bonus,
  // not by tab_no alone.
  s.tabs = {{1, "Hot", "The most played super contests", 0},
            {2, "Big Prizes", "Super contests with the biggest pools", 0},
            {1, "All", "Every bonus contest of the game", 1},
            {2, "Beginners", "Small contests for new players", 1}};
  for (const LobbyGame& g : s.games) {
    int n = 0;
    // Takes the contest by value and fills in its ids, so the rows below name only what sets them
    // apart.
    auto add = [&](LobbyContest c) {
      // Cricket's contests get 10501, 10502 and so on. The team contests below use 51 and 52 of
      // the same hundred, so a game's list must stay shorter than that to keep the ids apart.
      c.id = 10000 + g.id * 100 + (++n);
      c.game_id = g.id;
      c.type_id = c.id;  // each its own prize chart
      s.contests.push_back(c);
    };
    // Bonus group, sub-tab 1: categories 1, 1, 2, 3 with every fee type.
    add({.name = "Quick Duel", .fee_type = "", .fee_description = "Cash contest", .entry_fee = 10, .max_players = 10,
         .min_players = 5, .no_player = 3, .max_lives = 3, .winners = 3, .total_winnings = 80, .category_id = 1});
    add({.name = "Coin Clash", .fee_type = "c", .fee_description = "Pay with coins", .entry_fee = 50,
         .max_players = 20, .no_player = 8, .max_lives = 5, .winners = 5, .coin_winnings = 800, .category_id = 1});
    add({.name = "Deposit League", .fee_type = "d", .fee_description = "Deposited money only", .entry_fee = 25,
         .max_players = 100, .min_players = 10, .no_player = 40, .max_lives = 0, .winners = 20,
         .total_winnings = 2000, .coin_winnings = 500, .category_id = 2});
    // Seeded full, 50 of 50, and with a pot of 12.5, so listings must cope with a prize that is
    // not a whole number of rupees.
    add({.name = "Winners League", .fee_type = "wd", .fee_description = "No bonus money", .entry_fee = 15,
         .max_players = 50, .no_player = 50, .max_lives = 2, .winners = 10, .total_winnings = 12.5, .category_id = 2});
    add({.name = "Free Practice", .fee_type = "", .fee_description = "Free to play", .entry_fee = 0,
         .max_players = 1000, .no_player = 120, .max_lives = 3, .winners = 100, .coin_winnings = 1000,
         .category_id = 3});
    // Seeded at 4 of 4 players, so once it is linked a newcomer gets "full" from JoinContest.
    add({.name = "Full Renewing", .fee_type = "", .fee_description = "Renews when full", .entry_fee = 5,
         .max_players = 4, .no_player = 4, .max_lives = 1, .winners = 1, .total_winnings = 15, .auto_renew = 1,
         .category_id = 3});
    // Bonus group, sub-tab 2.
    add({.name = "Starter Cup", .fee_type = "", .fee_description = "Cash contest", .entry_fee = 2, .max_players = 10,
         .no_player = 1, .max_lives = 3, .winners = 2, .total_winnings = 15, .tab_id = 2, .category_id = 1});
    // Joined rows: one with lives left, one single-entry.
    add({.name = "My Daily League", .fee_type = "", .fee_description = "Cash contest", .entry_fee = 10,
         .max_players = 50, .no_player = 12, .max_lives = 5, .winners = 10, .total_winnings = 400, .category_id = 2,
         .seedJoined = true, .seedLives = 2});
    // With max_lives and seedLives both 1, a seeded player has a single game here before the lives
    // run out.
    add({.name = "One Shot", .fee_type = "c", .fee_description = "Pay with coins", .entry_fee = 20,
         .max_players = 30, .no_player = 9, .max_lives = 1, .winners = 3, .coin_winnings = 500, .is_instant = 1,
         .category_id = 1, .seedJoined = true, .seedLives = 1});
    // Super group, sub-tabs 1 and 2.
    add({.name = "Super Sixer", .fee_type = "", .fee_description = "Super winnings", .entry_fee = 20,
         .max_players = 100, .min_players = 20, .no_player = 35, .max_lives = 4, .winners = 25,
         .total_winnings = 1500, .tab_id = 1, .is_super = 1, .category_id = 1});
    add({.name = "Super Mega", .fee_type = "d", .fee_description = "Deposited money only", .entry_fee = 100,
         .max_players = 500, .no_player = 210, .max_lives = 0, .winners = 100, .total_winnings = 40000,
         .tab_id = 2, .is_super = 1, .category_id = 2});
    add({.name = "Super Joined", .fee_type = "", .fee_description = "Super winnings", .entry_fee = 10,
         .max_players = 20, .no_player = 6, .max_lives = 3, .winners = 3, .total_winnings = 150, .tab_id = 2,
         .is_super = 1, .category_id = 1, .seedJoined = true, .seedLives = 3});
    // Cricket points at type 50, which the join seed already defines, so LinkJoinContests leaves
    // that type as it is. Other games get a number of their own, such as 20011 for Flappy.
    s.live.push_back({.type_id = g.id == 5 ? 50 : 20000 + g.id * 10 + 1, .game_id = g.id, .name = "1 vs 1 Battle",
                      .fee_type = "", .description = "Cash battle", .entry_fee = 5, .total_winnings = 9});
    // The last digit, 1 or 2, tells a game's two battles apart, and the 20000 range keeps them
    // clear of the contest ids above.
    s.live.push_back({.type_id = 20000 + g.id * 10 + 2, .game_id = g.id, .name = "Coin Battle", .fee_type = "c",
                      .description = "Coin battle", .entry_fee = 20, .coin_winnings = 36});
    LobbyTeamContest t1{.id = 10000 + g.id * 100 + 51, .game_id = g.id, .type_id = 1, .name = "Team Derby", .fee_type = "",
                        .entry_fee = 10, .winners = 5, .total_winnings = 500};
    t1.clanPlayers[2] = {101, 102, 103, 104, 105};
    // Clan 1 is in this contest without player 1, but in the second one with player 1. That gives
    // listings both cases: the clan joined without the player, and both joined.
    t1.clanPlayers[1] = {2, 4, 5};
    LobbyTeamContest t2{.id = 10000 + g.id * 100 + 52, .game_id = g.id, .type_id = 2, .name = "Clan Coins", .fee_type = "c",
                        .entry_fee = 0, .players_per_clan = 3, .max_clan = 4, .min_clan = 3, .max_lives = 5,
                        .coin_winnings = 900};
    t2.clanPlayers[1] = {1};
    s.teams.push_back(t1);
    s.teams.push_back(t2);
  }
  // Runs on across both games, so game 4 has items 1 to 4 and game 5 has 5 to 8. Starting at 1
  // leaves 0 free to mean that nothing is selected.
  int id = 0;
  for (int game : {4, 5}) {
    const bool cars = game == 4;
    // Picture indexes 0 to 3 are the yellow, green, red and blue pictures.
    s.cosmetics.push_back({++id, game, 0, 0, cars ? "Yellow Cab" : "Classic Kit", "", "The one everybody starts with"});
    // The three paid items use a different fee type each, so a purchase can be tried against
    // coins, deposits and the no-bonus rule.
    s.cosmetics.push_back({++id, game, 1, 100, cars ? "Green Hatch" : "Green Kit", "c", "Paid with coins"});
    s.cosmetics.push_back({++id, game, 2, 20, cars ? "Red Sports Car" : "Red Kit", "d", "Deposited money only"});
    s.cosmetics.push_back({++id, game, 3, 10, cars ? "Police Car" : "Blue Kit", "wd", "No bonus money"});
  }
  // SendGames builds its picture addresses from these same file names, so a rename has to be made
  // in both places.
  s.banners["zintra_home.png"] = SolidPng(96, 24, 0x6C, 0x3C, 0xE0);
  s.banners["zintra_league.png"] = SolidPng(96, 16, 0x3C, 0x6C, 0xE0);
  s.banners["zintra_gameover.png"] = SolidPng(96, 24, 0xE0, 0x3C, 0x6C);
  return s;
}

// Returns null for an unknown id. The pointer looks into contests, so it must not be kept across
// LinkJoinContests, which inserts at the front.
const LobbyContest* LobbyState::FindContest(int id) const {
  for (const LobbyContest& c : contests)
    if (c.id == id) return &c;
  return nullptr;
}

// Works in two directions: running contests of the join seed are added to the lobby list, then
// lobby contests and battles get the types and runs that joining needs. Ids already listed and
// types already known are skipped, so a second call adds no doubles.
void LinkJoinContests(LobbyState& lobby, State& state) {
  // The join seed's running contests, listed first in the super group.
  std::vector<LobbyContest> listed;
  for (const auto& [id, run] : state.contests) {
    auto t = state.contest_types.find(run.type_id);
    // Leaves out runs without a type, battles, ended contests and ones already listed. From the
    // join seed, 107 drops out because it has ended.
    if (t == state.contest_types.end() || t->second.battle || !run.active || lobby.FindContest(id)) continue;
    const ContestType& ct = t->second;
    LobbyContest c;
    c.id = id;
    c.game_id = ct.game_id;
    c.type_id = ct.id;
    c.name = ct.name;
    c.fee_type = ct.fee_type;
    // A short line for the row; the confirm page tells the whole fee rule.
    c.fee_description = ct.fee_type == "c"    ? "Pay with coins"
                        : ct.fee_type == "d"  ? "Deposited money only"
                        : ct.fee_type == "wd" ? "No bonus money"
                                              : "Cash contest";
    c.entry_fee = static_cast<int>(ct.entry_fee);
    c.max_players = ct.max_players;
    c.max_lives = ct.max_lives;
    // Takes the end of the last prize row as the number of winners, which relies on the rows being
    // in rising order of rank. Type 1 gives 20.
    c.winners = ct.prizes.empty() ? 1 : ct.prizes.back().upper;
    for (const PrizeRow& p : ct.prizes) {
      // For type 1 this adds up to 500 + 4 * 100 = 900 rupees and 15 * 50 = 750 coins, the same
      // totals PrizeChart works out.
      const int places = p.upper - p.lower + 1;
      if (p.coins) c.coin_winnings += static_cast<int>(p.money / 100 * places);
      else c.total_winnings += static_cast<double>(p.money) / 100 * places;
    }
    c.is_super = 1;
    c.tab_id = 1;
    c.category_id = 1;
    listed.push_back(c);
  }
  // Inserted in one go after the loop, which keeps the order of the runs at the head of the list.
  lobby.contests.insert(lobby.contests.begin(), listed.begin(), listed.end());
  // The lobby's own contests and battle types, joinable.
  for (const LobbyContest& c : lobby.contests) {
    // Also passes over the rows just inserted, since their types came from the state in the first
    // place.
    if (state.contest_types.count(c.type_id)) continue;
    ContestType t;
    t.id = c.type_id;
    t.game_id = c.game_id;
    t.name = c.name;
    t.fee_type = c.fee_type;
    t.entry_fee = c.entry_fee;
    // Half the fee in whole rupees, rounded down: 25 gives 12 and 5 gives 2. Charge reads it only
    // for fee types other than "c", "d" and "wd".
    t.max_bonus = c.entry_fee / 2;
    // The same rule the join seed uses: more lives cost the entry fee, or 5 where entry is free.
    t.lives_fee = c.entry_fee > 0 ? c.entry_fee : 5;
    t.max_lives = c.max_lives;
    t.max_players = c.max_players;
    // The pot becomes one row shared equally by ranks 1 to winners, and division drops the
    // remainder: 80 rupees for 3 winners is 8000 / 3 = 2666 paise each. The max keeps a contest
    // with no winners set from dividing by zero.
    if (c.total_winnings > 0)
      t.prizes.push_back({1, std::max(1, c.winners), static_cast<Paise>(c.total_winnings * 100) / std::max(1, c.winners), false});
    // A contest with both pots gets a second row over the same ranks. Coins are stored times 100
    // as well: 500 coins for 3 winners gives 16666, which the chart shows as 166.
    if (c.coin_winnings > 0) t.prizes.push_back({1, std::max(1, c.winners), Paise{c.coin_winnings} * 100 / std::max(1, c.winners), true});
    state.contest_types[t.id] = t;
    ContestRun run;
    run.id = c.id;
    run.type_id = t.id;
    run.other_players = c.no_player;
    // Enters each player known at this moment, so players added to the state later do not start
    // out joined.
    if (c.seedJoined)
      for (const auto& [pid, p] : state.players) run.entries[pid].lives = c.seedLives;
    // Takes the seeded entries out of the anonymous seats so that the total still matches
    // no_player: 12 seats with 2 players leave 10 others. The max holds it at 0 when there are
    // more players than seats.
    if (c.seedJoined) run.other_players = std::max(0, c.no_player - static_cast<int>(run.entries.size()));
    state.contests[run.id] = run;
  }
  // Battles get a type but no run, because a battle's contest is created when somebody joins.
  for (const LobbyLiveContest& l : lobby.live) {
    if (state.contest_types.count(l.type_id)) continue;
    ContestType t;
    t.id = l.type_id;
    t.game_id = l.game_id;
    t.name = l.name;
    t.fee_type = l.fee_type;
    t.entry_fee = l.entry_fee;
    t.max_lives = l.max_lives;
    t.max_players = 2;
    t.battle = true;
    // A battle pays either coins or cash, and coins win if both are set. 36 coins are stored as
    // 3600, and 9 rupees as 900 paise.
    t.prizes.push_back({1, 1, l.coin_winnings > 0 ? Paise{l.coin_winnings} * 100 : static_cast<Paise>(l.total_winnings * 100),
                        l.coin_winnings > 0});
    state.contest_types[t.id] = t;
  }
}

json SendGames(const LobbyState& s, const std::string& base) {
  json rows = json::array();
  for (const LobbyGame& g : s.games)
    rows.push_back({{"id", std::to_string(g.id)},
                    {"name", g.name},
                    {"description", g.description},
                    {"prize_pot", std::to_string(g.prize_pot)}});
  // base is joined on as it stands, so it has to end with a slash.
  const std::string uploads = base + "admin/uploads/";
  return {{"status", "success"},
          {"error", ""},
          {"banner_version", std::to_string(s.banner_version)},
          {"banner_img", uploads + "zintra_home.png"},
          {"league_img", uploads + "zintra_league.png"},
          {"gameover_img", uploads + "zintra_gameover.png"},
          {"banner_link", "https://zintra.example.com/home"},
          {"league_link", "https://zintra.example.com/league"},
          {"gameover_link", "https://zintra.example.com/gameover"},
          {"row", rows}};
}

// Only invites_count depends on the player: "1" for somebody without a clan, which clan_id 0
// stands for, and "0" otherwise.
json NotifyContestEnd(const LobbyState&, const Player& p) {
  return {{"status", "success"},
          {"share_amount", "0.05"},
          {"notification_count", "2"},
          {"invites_count", p.clan_id == 0 ? "1" : "0"},
          {"coin_msg", ""}};
}

json ActiveContests(const LobbyState& s, const State& state, int playerId, int gameId, int64_t nowUnix) {
  bool known = false;
  // An unknown game fails here, so a wrong id is not answered with an empty list that looks like a
  // game without contests.
  for (const LobbyGame& g : s.games) known = known || g.id == gameId;
  if (!known) return Fail("failed", "This game is not available.");
  const int64_t hour = HourOf(nowUnix);
  json tabs = json::array();
  for (const LobbyTab& t : s.tabs)
    tabs.push_back({{"tab_no", std::to_string(t.tab_no)},
                    {"name", t.name},
                    {"description", t.description},
                    {"is_bonus", std::to_string(t.is_bonus)}});
  json rows = json::array();
  for (const LobbyContest& c : s.contests) {
    if (c.game_id != gameId) continue;
    // The seeded seat number serves only as a fallback for a contest that has no run in the state.
    int lives = 0, seats = c.no_player;
    bool joined = false;
    if (auto run = state.contests.find(c.id); run != state.contests.end()) {
      // Counted the same way as in JoinContest, so a row shown as full is one that a newcomer is
      // refused.
      seats = run->second.other_players + static_cast<int>(run->second.entries.size());
      if (auto e = run->second.entries.find(playerId); e != run->second.entries.end()) {
        joined = true;
        lives = e->second.lives;
      }
    }
    // Most numbers go out as text, but total_winnings stays a JSON number because it can have a
    // fraction, as 12.5 does. Any category other than 1 or 2 is named "Practice".
    json r = {{"id", std::to_string(c.id)},
              {"name", c.name},
              {"description", c.fee_description},
              {"type_id", std::to_string(c.type_id)},
              {"no_player", std::to_string(seats)},
              {"min_players", std::to_string(c.min_players)},
              {"max_players", std::to_string(c.max_players)},
              {"entry_fee", std::to_string(c.entry_fee)},
              {"fee_type", c.fee_type},
              {"lives", std::to_string(joined ? lives : 0)},
              {"max_lives", std::to_string(c.max_lives)},
              {"winners", std::to_string(c.winners)},
              {"total_winnings", c.total_winnings},
              {"coin_winnings", std::to_string(c.coin_winnings)},
              {"start_time", TimeText(hour - c.started_hours_ago * 3600)},
              {"duration", std::to_string(c.duration)},
              {"auto_renew", std::to_string(c.auto_renew)},
              {"tab_id", std::to_string(c.tab_id)},
              {"is_super", std::to_string(c.is_super)},
              {"is_instant", std::to_string(c.is_instant)},
              {"category_id", std::to_string(c.category_id)},
              {"category_name", c.category_id == 1   ? "Head to Head"
                                : c.category_id == 2 ? "Mega Leagues"
                                                     : "Practice"},
              {"category_description", c.category_id == 1   ? "Small fields, quick results"
                                       : c.category_id == 2 ? "Big pools for the best"
                                                            : "Warm up for free"},
              {"is_player_joined", joined ? "1" : "0"}};
    rows.push_back(r);
  }
  json live = json::array();
  for (const LobbyLiveContest& l : s.live) {
    if (l.game_id != gameId) continue;
    // min_players, duration and auto_renew are fixed for battles, and start and end are null
    // because a battle has no schedule.
    live.push_back({{"type_id", std::to_string(l.type_id)},   {"max_players", std::to_string(l.max_players)},
                    {"max_lives", std::to_string(l.max_lives)}, {"game_world", std::to_string(l.game_world)},
                    {"entry_fee", std::to_string(l.entry_fee)}, {"is_instant", "1"},
                    {"is_live", "1"},                           {"min_players", "2"},
                    {"winners", std::to_string(l.winners)},     {"duration", "1"},
                    {"total_winnings", l.total_winnings},       {"coin_winnings", std::to_string(l.coin_winnings)},
                    {"auto_renew", "1"},                        {"is_super", std::to_string(l.is_super)},
                    {"tab_id", std::to_string(l.tab_id)},       {"category_id", std::to_string(l.category_id)},
                    {"start", nullptr},                         {"end", nullptr},
                    {"fee_type", l.fee_type},                   {"name", l.name},
                    {"description", l.description},             {"category_name", "Live Battles"},
                    {"category_description", "Play a rival now"}});
  }
  json cosmetics = json::array();
  int selected = 0;
  // Keyed by player and game together, so a choice in one game does not touch another. find is
  // used because s is const here, and no entry leaves selected at 0.
  if (auto it = s.selectedCosmetic.find({playerId, gameId}); it != s.selectedCosmetic.end()) selected = it->second;
  const auto owned = s.ownedCosmetics.find(playerId);
  for (const LobbyCosmetic& k : s.cosmetics) {
    if (k.game_id != gameId) continue;
    // Free items count as bought without any record of a purchase. The test against end() has to
    // come before owned is dereferenced, as a player who bought nothing has no entry.
    const bool bought = k.prize == 0 || (owned != s.ownedCosmetics.end() && owned->second.count(k.id));
    cosmetics.push_back({{"id", std::to_string(k.id)},
                         {"index", std::to_string(k.index)},
                         {"prize", std::to_string(k.prize)},
                         {"is_bought", bought ? "1" : "0"},
                         {"name", k.name},
                         {"fee_type", k.fee_type},
                         {"description", k.description}});
  }
  // current_time is exact to the second while the start times above fall on full hours, so the
  // time elapsed can be worked out from this answer alone.
  return {{"status", "success"},      {"error", ""},
          {"current_time", TimeText(nowUnix)}, {"tabs", tabs},
          {"row", rows},              {"cosmetics", cosmetics},
          {"selected_cosmetics_id", std::to_string(selected)}, {"live_contests", live}};
}

// p may be null, and that gets the same answer as a player without a clan.
json ClanContests(const LobbyState& s, const Player* p, int gameId, int64_t nowUnix) {
  if (!p || p->clan_id == 0) return Fail("not_in_clan", "Join a team to play team contests.");
  const int64_t hour = HourOf(nowUnix);
  json rows = json::array();
  for (const LobbyTeamContest& t : s.teams) {
    if (t.game_id != gameId) continue;
    int total = 0, mine = 0, others = 0;
    for (const auto& [clan, players] : t.clanPlayers) {
      total += static_cast<int>(players.size());
      // others is the largest rival clan, not the sum of all rivals. For Team Derby seen from clan
      // 1, total is 8, mine 3 and others 5.
      if (clan == p->clan_id) mine += static_cast<int>(players.size());
      else others = std::max(others, static_cast<int>(players.size()));
    }
    const auto myClan = t.clanPlayers.find(p->clan_id);
    const bool clanJoined = myClan != t.clanPlayers.end();
    // clanJoined comes first because myClan may be end(), which must not be dereferenced.
    const bool playerJoined = clanJoined && myClan->second.count(p->id);
    // Each team contest reads as started an hour before the current full hour: a request at 14:25
    // shows 13:00.
    rows.push_back({{"id", std::to_string(t.id)},
                    {"no_clan", std::to_string(t.clanPlayers.size())},
                    {"no_player", std::to_string(total)},
                    {"clanPlayers_joined", std::to_string(mine)},
                    {"otherClanPlayers_joined", std::to_string(others)},
                    {"type_id", std::to_string(t.type_id)},
                    {"players_per_clan", std::to_string(t.players_per_clan)},
                    {"max_clan", std::to_string(t.max_clan)},
                    {"min_clan", std::to_string(t.min_clan)},
                    {"max_lives", std::to_string(t.max_lives)},
                    {"entry_fee", std::to_string(t.entry_fee)},
                    {"winners", std::to_string(t.winners)},
                    {"total_winnings", t.total_winnings},
                    {"coin_winnings", std::to_string(t.coin_winnings)},
                    {"auto_renew", "0"},
                    {"tab_id", "1"},
                    {"name", t.name},
                    {"fee_type", t.fee_type},
                    {"is_clan_joined", clanJoined ? "1" : "0"},
                    {"is_player_joined", playerJoined ? "1" : "0"},
                    {"lives", playerJoined ? "3" : "0"},
                    {"start_time", TimeText(hour - 3600)},
                    {"duration", std::to_string(t.duration)}});
  }
  return {{"status", "success"}, {"error", ""}, {"current_time", TimeText(nowUnix)}, {"row", rows}};
}

// Checks that the item exists, then that it is not owned yet, and only then charges, so a refusal
// costs nothing. Ownership is recorded after the payment has gone through.
json BuyCosmetics(LobbyState& s, Player& p, int cosmeticId) {
  const LobbyCosmetic* k = nullptr;
  for (const LobbyCosmetic& c : s.cosmetics)
    if (c.id == cosmeticId) k = &c;
  if (!k) return Fail("failed", "This item is not in the shop.");
  // Items with a prize of 0 belong to everybody, so they cannot be bought and do not appear in
  // ownedCosmetics.
  if (k->prize == 0 || s.ownedCosmetics[p.id].count(k->id)) return Fail("failed", "You already own this item.");
  // The prize is in whole rupees or coins; Charge turns rupees into paise itself.
  if (!Charge(p.money, k->fee_type, k->prize)) return Fail("no_money", "You do not have enough money for this item.");
  s.ownedCosmetics[p.id].insert(k->id);
  return {{"status", "success"}};
}

json SelectCosmetics(LobbyState& s, Player& p, int cosmeticId, int gameId) {
  for (const LobbyCosmetic& k : s.cosmetics) {
    // Both ids must match, so an item of another game is reported as not in the shop, even if the
    // player owns it.
    if (k.id != cosmeticId || k.game_id != gameId) continue;
    if (k.prize != 0 && !s.ownedCosmetics[p.id].count(k.id)) return Fail("failed", "Buy this item first.");
    // Replaces the earlier choice for this game. The choice lives in LobbyState, where
    // ActiveContests reads it back as selected_cosmetics_id.
    s.selectedCosmetic[{p.id, gameId}] = k.id;
    return {{"status", "success"}};
  }
  return Fail("failed", "This item is not in the shop.");
}

}  // namespace arena::sandbox
