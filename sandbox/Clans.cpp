// The sandbox's teams: the clan record with its members and team contests,
// creating, joining, leaving and renaming a team, nudges and league invites
// between team mates, and the clan invitations a player may accept or reject.
#include <algorithm>
#include <chrono>
#include <ctime>

#include "sandbox/Endpoints.h"
#include "sandbox/Results.h"

namespace arena::sandbox {

namespace {

std::string S(int64_t v) { return std::to_string(v); }

constexpr int kMaxNameLength = 20;
constexpr int kLogoCount = 12;
constexpr int kMaxMembers = 10;

// Formats in UTC whatever the machine's time zone; the 19 characters of this format fit the buffer
// with room to spare.
std::string Stamp(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

std::time_t Now() { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); }

// Most arguments are plain ints told apart by position only. For contest 901, "1, 3, 4, 3, 3, 0"
// means type 1, 3 players per clan, 4 clans at most, 3 at least, 3 lives and no entry fee.
TeamContest Make(int id, int game, const char* name, const char* gameName, int type, int perClan, int maxClan,
                 int minClan, int lives, int fee, const char* feeType, int cash, int coins) {
  TeamContest t;
  t.id = id;
  t.game_id = game;
  t.name = name;
  t.game_name = gameName;
  t.type_id = type;
  t.players_per_clan = perClan;
  t.max_clan = maxClan;
  t.min_clan = minClan;
  t.max_lives = lives;
  t.entry_fee = fee;
  t.fee_type = feeType;
  t.total_winnings = cash;
  t.coin_winnings = coins;
  return t;
}

void Seed(State& s) {
  ClanBook& b = s.clan_book;
  // Makes Seed cheap to call at the start of a handler, and keeps later calls from overwriting the
  // contests and the lives stored in them.
  if (b.seeded) return;
  b.seeded = true;
  TeamContest cricket = Make(901, 5, "Cricket Team Clash", "Cricket", 1, 3, 4, 3, 3, 0, "", 500, 0);
  cricket.other_clans = 1;
  cricket.other_clan_players = 2;
  cricket.start_hours_ago = 2;
  TeamContest snake = Make(902, 2, "Snake Squad Royale", "Snake", 2, 5, 8, 0, 0, 10, "c", 0, 200);
  snake.other_clans = 3;
  snake.other_clan_players = 5;
  snake.start_hours_ago = 1;
  snake.duration = 27;
  TeamContest helix = Make(903, 6, "Helix Team Cup", "Helix", 3, 2, 2, 2, 3, 5, "", 100, 50);
  helix.is_result = true;
  helix.is_active = false;
  helix.clan_winnings = 100;
  helix.other_clans = 1;
  helix.other_clan_players = 2;
  helix.start_hours_ago = 30;
  TeamContest jump = Make(904, 7, "Jump Teams Weekend", "JumpJump", 4, 4, 6, 4, 3, 5, "", 200, 0);
  jump.is_result = true;
  jump.is_active = false;
  jump.is_cancel = true;
  jump.start_hours_ago = 60;
  b.contests = {cricket, snake, helix, jump};
  // Gives teams without a code one made from their id, such as TEAM7 for team 7. JoinClan ignores
  // empty tags, so such a team could not be joined by code otherwise.
  for (auto& [id, c] : s.clans)
    if (c.tag.empty()) c.tag = "TEAM" + S(id);
}

// Returns true when the name is refused and then sets `why`; on false `why` is left untouched.
bool NameProblem(const std::string& name, std::string& why) {
  // Catches the empty name as well as one of only spaces and tabs. Nothing is trimmed, so spaces
  // around a name count towards its length.
  if (name.find_first_not_of(" \t") == std::string::npos) {
    why = "Enter a name for your team.";
    return true;
  }
  // Counted in characters, not bytes.
  size_t chars = 0;
  // In UTF-8 the follow-up bytes of a character have the top bits 10, and only the other bytes are
  // counted: "é" is C3 A9 and counts once.
  for (unsigned char ch : name) chars += (ch & 0xC0) != 0x80;
  if (chars > kMaxNameLength) {
    why = "Team names can have at most 20 letters.";
    return true;
  }
  return false;
}

// Membership is stored only in each player's clan_id, so the team is found by scanning the
// players. Id 0 stands for no team and yields an empty list, or all players without a team would
// count as mates. The pointers lead to the stored players, not to copies.
std::vector<Player*> Members(State& s, int clanId) {
  std::vector<Player*> out;
  for (auto& [id, p] : s.players)
    if (p.clan_id == clanId && clanId != 0) out.push_back(&p);
  return out;
}

json ContestJson(State& s, const TeamContest& t, const Player& me, bool completed) {
  // `lives` is keyed by player id, and having an entry there is what counts as having joined the
  // contest.
  int mine = 0;
  for (Player* m : Members(s, me.clan_id)) mine += t.lives.count(m->id) ? 1 : 0;
  const bool joined = t.lives.count(me.id) > 0;
  // The start is relative to the moment of the request, so a contest with start_hours_ago 2 shows
  // as started 7200 seconds ago whenever it is asked for.
  const std::time_t start = Now() - t.start_hours_ago * 3600;
  // The player's own team counts as one more clan once a member has joined. With one other clan of
  // 2 players and two own members in, no_clan is 2 and no_player is 1 * 2 + 2 = 4.
  json j = {{"id", S(t.id)},
            {"game_id", S(t.game_id)},
            {"no_clan", S(t.other_clans + (mine > 0 ? 1 : 0))},
            {"no_player", S(t.other_clans * t.other_clan_players + mine)},
            {"clanPlayers_joined", S(mine)},
            {"otherClanPlayers_joined", S(t.other_clan_players)},
            {"type_id", S(t.type_id)},
            {"players_per_clan", S(t.players_per_clan)},
            {"max_clan", S(t.max_clan)},
            {"min_clan", S(t.min_clan)},
            {"max_lives", S(t.max_lives)},
            {"entry_fee", S(t.entry_fee)},
            {"fee_type", t.fee_type},
            {"total_winnings", S(t.total_winnings)},
            {"coin_winnings", S(t.coin_winnings)}};
  if (completed) j["clan_winnings"] = S(t.clan_winnings);
  j["is_result"] = t.is_result ? "1" : "0";
  j["is_active"] = t.is_active ? "1" : "0";
  j["is_cancel"] = t.is_cancel ? "1" : "0";
  j["name"] = t.name;
  j["game_name"] = t.game_name;
  j["is_clan_joined"] = mine > 0 ? "1" : "0";
  j["is_player_joined"] = joined ? "1" : "0";
  // `at` throws for a missing key, so the field is written only for a player who has joined.
  if (joined) j["lives"] = S(t.lives.at(me.id));
  j["start_time"] = Stamp(start);
  j["duration"] = S(t.duration);
  return j;
}

json ClanInfo(Call& c) {
  Seed(c.state);
  Player& me = *c.me;
  auto it = c.state.clans.find(me.clan_id);
  // A clan_id whose team is gone is treated like having no team; the other handlers here follow
  // the same rule.
  if (me.clan_id == 0 || it == c.state.clans.end()) return Fail("not_in_clan", "You are not in a team.");
  const Clan& clan = it->second;
  json players = json::array();
  for (Player* m : Members(c.state, clan.id))
    players.push_back({{"id", S(m->id)}, {"name", m->name}, {"fb_pic_url", OrNull(m->fb_pic_url)},
                       {"profile_pic", OrNull(m->profile_pic)}});
  json active = json::array(), done = json::array();
  // is_result alone picks the list, so the cancelled contest 904 lands among the completed ones.
  // The same flag tells ContestJson to add clan_winnings.
  for (const TeamContest& t : c.state.clan_book.contests)
    (t.is_result ? done : active).push_back(ContestJson(c.state, t, me, t.is_result));
  return {{"status", "success"},
          {"error", ""},
          {"is_leader", clan.leader_id == me.id ? "1" : "0"},
          {"leader_player_id", S(clan.leader_id)},
          {"clan_id", S(clan.id)},
          {"clan_name", clan.name},
          {"clan_tag", clan.tag},
          {"clan_wins", S(clan.wins)},
          {"clan_logoId", S(clan.logo_id)},
          {"players", players},
          {"current_time", Stamp(Now())},
          {"active_contests", active},
          {"comp_contests", done}};
}

// All checks run before next_clan_id is taken, so a refused request uses up no id and changes
// neither the teams nor the player.
json CreateClan(Call& c) {
  Seed(c.state);
  Player& me = *c.me;
  if (me.clan_id != 0 && c.state.clans.count(me.clan_id)) return Fail("failed", "Leave your team before creating a new one.");
  const std::string name = c.form.Get("clan_name");
  std::string why;
  if (NameProblem(name, why)) return Fail("failed", why);
  // The comparison is exact, so names that differ only in case count as different.
  for (auto& [id, other] : c.state.clans)
    if (other.name == name) return Fail("failed", "A team with this name already exists.");
  auto logo = ParseWholeNumber(c.form.Get("clan_logo"));
  // Accepts 0 to 12. A 0 passes as "no choice" and is stored as logo 1 below.
  if (!logo || *logo < 0 || *logo > kLogoCount) return Fail("failed", "Pick a logo for your team.");
  Clan clan;
  clan.id = c.state.next_clan_id++;
  clan.name = name;
  clan.logo_id = *logo == 0 ? 1 : static_cast<int>(*logo);
  clan.leader_id = me.id;
  // Draws again until no team has the tag, because JoinClan looks teams up by tag alone.
  // Upper-casing comes before the comparison, so the test sees the tag just as it will be stored.
  do {
    clan.tag = "T" + RandomHex(3);
    std::transform(clan.tag.begin(), clan.tag.end(), clan.tag.begin(), ::toupper);
  } while (std::any_of(c.state.clans.begin(), c.state.clans.end(),
                       [&](const auto& kv) { return kv.second.tag == clan.tag; }));
  c.state.clans[clan.id] = clan;
  // Being leader does not make the creator a member; this assignment does, since Members looks
  // only at clan_id.
  me.clan_id = clan.id;
  return {{"status", "success"}, {"clan_id", S(clan.id)}};
}

json JoinClan(Call& c) {
  Seed(c.state);
  Player& me = *c.me;
  const std::string tag = c.form.Get("clan_tag");
  Clan* found = nullptr;
  // An empty code matches nothing, and the comparison is case-sensitive.
  for (auto& [id, clan] : c.state.clans)
    if (!tag.empty() && clan.tag == tag) found = &clan;
  if (!found) return Fail("failed", "No team has this code.");
  // Must come before the next check, or a member entering the code of their own team would be told
  // to leave it.
  if (me.clan_id == found->id) return Fail("failed", "You are already in this team.");
  if (me.clan_id != 0 && c.state.clans.count(me.clan_id)) return Fail("failed", "Leave your team before joining another.");
  // Tested before the player is added: with 9 members the join goes through and makes 10, with 10
  // it is refused.
  if (static_cast<int>(Members(c.state, found->id).size()) >= kMaxMembers) return Fail("full", "This team is full.");
  me.clan_id = found->id;
  return {{"status", "success"}, {"clan_id", S(found->id)}};
}

// Member-only actions: the player must belong to an existing team.
Clan* MyClan(Call& c) {
  // Returns a pointer to the stored team, so callers edit it in place; null covers both id 0 and
  // an id without a record.
  auto it = c.state.clans.find(c.me->clan_id);
  return c.me->clan_id == 0 || it == c.state.clans.end() ? nullptr : &it->second;
}

json LeftClan(Call& c) {
  Clan* clan = MyClan(c);
  if (!clan) return Fail("failed", "You are not in a team.");
  // The id is copied because the record may be erased below.
  const int id = clan->id;
  // Has to come before Members, so that the leaving player is not in `rest`. Otherwise the list
  // would not become empty and the leaver could be picked as the new leader.
  c.me->clan_id = 0;
  std::vector<Player*> rest = Members(c.state, id);
  // The last member takes the team with them. When the leader goes and others stay, the first
  // remaining player in the order of s.players takes over.
  if (rest.empty()) c.state.clans.erase(id);
  else if (c.state.clans[id].leader_id == c.me->id) c.state.clans[id].leader_id = rest.front()->id;
  return Ok();
}

json ChangeName(Call& c) {
  Clan* clan = MyClan(c);
  if (!clan) return Fail("failed", "You are not in a team.");
  const std::string name = c.form.Get("clan_name");
  std::string why;
  if (NameProblem(name, why)) return Fail("failed", why);
  clan->name = name;
  return Ok();
}

// Both actions share these checks and differ only in the text of the answer; no state changes.
// That text travels in the "error" field even though the status is "success".
json NudgeOrInvite(Call& c, bool invite) {
  Clan* clan = MyClan(c);
  if (!clan) return Fail("failed", "You are not in a team.");
  auto other = ParseWholeNumber(c.form.Get("otherPlayer_id"));
  // A missing or malformed id gives a null player and so the same answer as a player from another
  // team.
  Player* p = other ? c.state.Find(static_cast<int>(*other)) : nullptr;
  if (!p || p->clan_id != clan->id) return Fail("failed", "This player is not in your team.");
  if (c.form.Get("contest_name").empty()) return Fail("failed", "Choose a contest first.");
  return {{"status", "success"}, {"error", invite ? "Invitation sent." : "Nudge sent."}};
}

// Invitations: those sent with the profile's invite, and one welcome
// invitation into the first seeded team for a player without a team.
void Gather(State& s, Player& me) {
  ClanBook& b = s.clan_book;
  for (auto& entry : s.players) {
    Player& p = entry.second;
    // An invitation leads to the inviter's present team, so inviters without an existing one are
    // passed over.
    if (p.clan_id == 0 || !s.clans.count(p.clan_id)) continue;
    if (std::find(p.invited.begin(), p.invited.end(), me.id) == p.invited.end()) continue;
    // The state of the invitation is left out of the comparison on purpose: one that was accepted
    // or rejected still counts as known and is not created again on the next listing. If the
    // inviter has moved to another team, the clan id differs and a new invitation is added.
    const bool known = std::any_of(b.invites.begin(), b.invites.end(), [&](const ClanInvite& i) {
      return i.inviter_id == p.id && i.player_id == me.id && i.clan_id == p.clan_id;
    });
    if (!known) b.invites.push_back({b.next_invite_id++, p.clan_id, p.id, me.id});
  }
  // The player is noted as greeted before the remaining conditions are tested, so the welcome gets
  // a single chance. Someone who has a team at their first listing does not get it after leaving
  // that team.
  if (std::find(b.greeted.begin(), b.greeted.end(), me.id) != b.greeted.end()) return;
  b.greeted.push_back(me.id);
  if (me.clan_id != 0 || s.clans.empty()) return;
  const Clan& first = s.clans.begin()->second;
  // The invitation is sent in the leader's name, so it needs a leader, and one who is not the
  // player.
  if (first.leader_id != 0 && first.leader_id != me.id)
    b.invites.push_back({b.next_invite_id++, first.id, first.leader_id, me.id});
}

json MyInvites(Call& c) {
  Seed(c.state);
  Gather(c.state, *c.me);
  json rows = json::array();
  for (const ClanInvite& i : c.state.clan_book.invites) {
    // Answered invitations and those into vanished teams stay stored but are not listed.
    if (i.player_id != c.me->id || i.state != "pending" || !c.state.clans.count(i.clan_id)) continue;
    Player* from = c.state.Find(i.inviter_id);
    rows.push_back({{"invitation_id", S(i.id)},
                    {"inviter_name", from ? from->name : "A player"},
                    {"clan_name", c.state.clans[i.clan_id].name}});
  }
  // Having no open invitation is its own status, sent without a "row" field.
  if (rows.empty()) return {{"status", "empty"}};
  return {{"status", "success"}, {"row", rows}};
}

// Finds only a pending invitation addressed to the caller, so another player's id or a second
// answer to the same invitation gives null.
ClanInvite* MyInvite(Call& c) {
  auto id = ParseWholeNumber(c.form.Get("invite_id"));
  for (ClanInvite& i : c.state.clan_book.invites)
    if (id && i.id == *id && i.player_id == c.me->id && i.state == "pending") return &i;
  return nullptr;
}

json AcceptInvite(Call& c) {
  ClanInvite* i = MyInvite(c);
  if (!i) return Fail("failed", "This invitation is no longer open.");
  if (!c.state.clans.count(i->clan_id)) return Fail("failed", "This team no longer exists.");
  if (static_cast<int>(Members(c.state, i->clan_id).size()) >= kMaxMembers) return Fail("full", "This team is full.");
  // A player already in the inviting team is not turned away here; only a different, existing team
  // blocks.
  if (c.me->clan_id != 0 && c.me->clan_id != i->clan_id && c.state.clans.count(c.me->clan_id))
    return Fail("failed", "Leave your team before joining another.");
  // Set only after every check has passed: a refusal leaves the invitation pending, and the player
  // can leave their team and accept again.
  i->state = "accepted";
  c.me->clan_id = i->clan_id;
  return Ok();
}

json RejectInvite(Call& c) {
  ClanInvite* i = MyInvite(c);
  if (!i) return Fail("failed", "This invitation is no longer open.");
  // The record is kept rather than erased, because Gather would otherwise create the same
  // invitation again.
  i->state = "rejected";
  return Ok();
}

// --- challenges: the score post's challenges, with the game and lock each row shows

struct ChallengeLook {
  // The rows in ChallengeLooks fill these fields by position, so a change of order here needs the
  // same change there.
  int id, group_id, game_id;
  const char* name;
  const char* game_name;
  const char* description;
  // In row 301 these are 3, 5, 30 and 12: to be done 3 times, 5 lives, 30 runs, 12 balls. So
  // `timer` counts balls there.
  int max_times, max_lives, target, timer;
  double winnings;
  const char* winnings_type;
  bool unlocked;
};

// The list is built on the first call and lives until the program ends, so pointers to its entries
// stay valid.
const std::vector<ChallengeLook>& ChallengeLooks() {
  static const std::vector<ChallengeLook> looks = {
      {301, 1, 5, "Boundary Hunter", "Cricket", "Score 30 runs in 12 balls, 3 times", 3, 5, 30, 12, 50, "wm", true},
      {302, 1, 2, "Snake Charmer", "Snake", "Break 80 blocks in one round, 5 times", 5, 5, 80, 90, 200, "c", true},
      {303, 2, 6, "Helix Diver", "Helix", "Fall through 40 rings, twice", 2, 3, 40, 90, 25.5, "wm", true},
      {304, 2, 1, "Sky Glider", "Flappy", "Pass 25 pipes in one flight", 1, 3, 25, 0, 100, "c", false},
  };
  return looks;
}

}  // namespace

// Stands outside the unnamed namespace, so other files can link to it; ClanEndpoints does not list
// it.
json ActiveChallenges(Call& c) {
  // Adds only the challenges the results' book lacks. An existing entry with the same id is left
  // alone, which keeps its players' progress.
  for (const ChallengeLook& l : ChallengeLooks())
    if (!c.results.challenges.count(l.id)) {
      // Group, game, timer, names and lock are not copied; the rows below read them from the look.
      ResultChallenge ch;
      ch.id = l.id;
      ch.max_times = l.max_times;
      ch.max_lives = l.max_lives;
      ch.target = l.target;
      ch.winnings = l.winnings;
      ch.winnings_type = l.winnings_type;
      ch.description = l.description;
      c.results.challenges[l.id] = ch;
    }
  json rows = json::array();
  // The rows follow the book and not the looks, so a challenge that has no look is listed as well.
  // It gets the fallbacks: group 1, game 5, timer 60, unlocked, "Daily Challenge".
  for (const auto& [id, ch] : c.results.challenges) {
    const ChallengeLook* look = nullptr;
    for (const ChallengeLook& l : ChallengeLooks())
      if (l.id == id) look = &l;
    // Progress is kept per player as a pair of times done and tries used; a player without an
    // entry has 0 of both.
    auto p = ch.progress.find(c.me->id);
    const int done = p == ch.progress.end() ? 0 : p->second.first;
    const int tries = p == ch.progress.end() ? 0 : p->second.second;
    // One try is enough to count as joined. Lives are what the tries leave, held at 0 or above: 5
    // lives and 2 tries show 3, and 6 tries show 0. Unlike the other numbers, `winnings` goes out
    // as a JSON number, which keeps fractions such as 25.5.
    rows.push_back({{"id", S(id)},
                    {"group_id", S(look ? look->group_id : 1)},
                    {"game_id", S(look ? look->game_id : 5)},
                    {"max_lives", S(ch.max_lives)},
                    {"max_times", S(ch.max_times)},
                    {"score", S(ch.target)},
                    {"level", "1"},
                    {"timer", S(look ? look->timer : 60)},
                    {"is_player_joined", tries > 0 ? "1" : "0"},
                    {"times", S(done)},
                    {"lives", S(std::max(0, ch.max_lives - tries))},
                    {"is_unlock", !look || look->unlocked ? "1" : "0"},
                    {"name", look ? look->name : "Daily Challenge"},
                    {"game_name", look ? look->game_name : "Cricket"},
                    {"winnings_type", ch.winnings_type},
                    {"description", ch.description},
                    {"winnings", ch.winnings}});
  }
  return {{"status", "success"}, {"error", ""}, {"current_time", Stamp(c.now)}, {"row", rows}};
}

namespace {

}  // namespace

// Each entry asks for Auth::kPlayer, and the handlers rely on it: they use c.me without a null
// check. The two lambdas fix the flag that tells a nudge from a league invite.
std::vector<EndpointDef> ClanEndpoints() {
  return {
      {"clan/clan_info", Auth::kPlayer, true, ClanInfo},
      {"clan/create_clan", Auth::kPlayer, true, CreateClan},
      {"clan/join_clan", Auth::kPlayer, true, JoinClan},
      {"clan/left_clan", Auth::kPlayer, true, LeftClan},
      {"clan/clan_change_name", Auth::kPlayer, true, ChangeName},
      {"clan/nudge", Auth::kPlayer, true, [](Call& c) { return NudgeOrInvite(c, false); }},
      {"clan/league_invite", Auth::kPlayer, true, [](Call& c) { return NudgeOrInvite(c, true); }},
      {"clan/my_invites", Auth::kPlayer, true, MyInvites},
      {"clan/accept_invites", Auth::kPlayer, true, AcceptInvite},
      {"clan/reject_invites", Auth::kPlayer, true, RejectInvite},
  };
}

}  // namespace arena::sandbox
