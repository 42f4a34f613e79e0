#pragma once
// The sandbox's game list, contests and cosmetics: the seed every lobby
// endpoint answers from (and that the join endpoints read), and the
// answers themselves. Not thread-safe; the sandbox calls it under its lock.
//
// Seed (LobbyState::Seed): the eight games; for every game two super and two
// bonus sub-tabs, contests of every fee type ("c", "d", "wd", cash) in
// categories 1 "Head to Head", 2 "Mega Leagues" and 3 "Practice", a free
// contest, a full one that does not renew and a full one that does (not
// listed), single-entry contests, live (bot battle) contest types, team
// contests, and for games 4 and 5 four cosmetics. Contest ids are
// 10000 + game * 100 + n, team contest ids 10000 + game * 100 + 50 + n, live
// types 20000 + game * 10 + n (the cricket bot battle is the join seed's type
// 50). LinkJoinContests makes every listed contest joinable: the lobby's own
// become contest types and running contests of the join endpoints (players of
// the seed are entered in those flagged `seedJoined`), and the join seed's
// running contests are listed too, first in the super group's first sub-tab.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sandbox/State.h"

namespace arena::sandbox {

struct LobbyGame {
  int id = 0;
  std::string name, description;
  int prize_pot = 0;
};

struct LobbyTab {
  int tab_no = 0;
  std::string name, description;
  int is_bonus = 0;
};

struct LobbyContest {
  int id = 0, game_id = 0, type_id = 0;
  std::string name, fee_type, fee_description;
  int entry_fee = 0, max_players = 0, min_players = 0, no_player = 0, max_lives = 0, winners = 0;
  int duration = 24;         // hours
  int started_hours_ago = 1;
  double total_winnings = 0;
  int coin_winnings = 0;
  int auto_renew = 0, tab_id = 1, is_super = 0, is_instant = 0, category_id = 1;
  bool seedJoined = false;
  int seedLives = 0;
};

struct LobbyLiveContest {
  int type_id = 0, game_id = 0;
  std::string name, fee_type, description;
  int entry_fee = 0, max_players = 2, max_lives = 1, winners = 1, game_world = 1, category_id = 4;
  double total_winnings = 0;
  int coin_winnings = 0, is_super = 0, tab_id = 1;
};

struct LobbyTeamContest {
  int id = 0, game_id = 0, type_id = 0;
  std::string name, fee_type;
  int entry_fee = 0, players_per_clan = 5, max_clan = 2, min_clan = 2, max_lives = 0, winners = 1;
  double total_winnings = 0;
  int coin_winnings = 0, duration = 24;
  std::map<int, std::set<int>> clanPlayers{};  // clan id -> player ids joined
};

struct LobbyCosmetic {
  int id = 0, game_id = 0, index = 0, prize = 0;
  std::string name, fee_type, description;
};

struct LobbyState {
  std::vector<LobbyGame> games;
  std::vector<LobbyTab> tabs;
  std::vector<LobbyContest> contests;
  std::vector<LobbyLiveContest> live;
  std::vector<LobbyTeamContest> teams;
  std::vector<LobbyCosmetic> cosmetics;
  int banner_version = 1;
  std::map<int, std::set<int>> ownedCosmetics;       // player -> cosmetic ids
  std::map<std::pair<int, int>, int> selectedCosmetic;  // (player, game) -> cosmetic id
  std::map<std::string, std::string> banners;        // file name under the uploads address -> PNG bytes

  static LobbyState Seed();
  const LobbyContest* FindContest(int id) const;
};

// See the seed above; run once both seeds are in.
void LinkJoinContests(LobbyState& lobby, State& state);

// "send_games": the list and the banner keys (picture addresses under `base`).
nlohmann::json SendGames(const LobbyState& s, const std::string& base);
nlohmann::json NotifyContestEnd(const LobbyState& s, const Player& p);
// "get_active_contests" on the main address; `now` is the server time written into the answer.
// Joins, lives and seats come from the join endpoints' running contests.
nlohmann::json ActiveContests(const LobbyState& s, const State& state, int playerId, int gameId, int64_t nowUnix);
nlohmann::json ClanContests(const LobbyState& s, const Player* p, int gameId, int64_t nowUnix);
nlohmann::json BuyCosmetics(LobbyState& s, Player& p, int cosmeticId);
nlohmann::json SelectCosmetics(LobbyState& s, Player& p, int cosmeticId, int gameId);
// A small PNG of one colour, for the banner pictures.
std::string SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b);

}  // namespace arena::sandbox
