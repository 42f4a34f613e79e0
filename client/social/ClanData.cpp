/*
 * Turns the clan answer's JSON into a ClanData record, or into nothing when a required key cannot
 * be read. Parse sends one Reader through the head, the members and both contest groups. Its ok
 * flag only goes from true to false, so a single test at the end covers all reads made through it,
 * and a half-filled record is dropped.
 */
#include "client/social/ClanData.h"

#include "platform/json/JSON.h"

namespace arena {

namespace {

using platform::JSONNode;

// Reads keys in order; the first unreadable one marks the whole parse failed.
struct Reader {
  bool ok = true;
  // A missing key and a value that is no number both clear ok; the number returned then has no
  // meaning.
  int Int(const JSONNode& n, const char* key) {
    if (!n.HasKey(key)) {
      ok = false;
      return 0;
    }
    bool good = false;
    int v = n[key].AsInt(&good);
    if (!good) ok = false;
    return v;
  }
  std::string Str(const JSONNode& n, const char* key) {
    if (!n.HasKey(key)) ok = false;
    return n[key].Value();
  }
  // Has no separate key test: whatever text the key yields must parse as a date.
  platform::DateTime Date(const JSONNode& n, const char* key) {
    auto d = platform::DateTime::Parse(n[key].Value());
    if (!d) {
      ok = false;
      return {};
    }
    return *d;
  }
};

// Pushes one entry to each list per row, keeping indices aligned, and stops after the first bad
// row.
void ReadGroup(Reader& r, const JSONNode& arr, bool completed, TeamContestRow& g) {
  for (int i = 0; i < arr.Count() && r.ok; ++i) {
    const JSONNode c = arr[i];
    g.contest_id.push_back(r.Int(c, "id"));
    g.game_id.push_back(r.Int(c, "game_id"));
    g.joined_clans.push_back(r.Int(c, "no_clan"));
    g.joined_TotalPlayers.push_back(r.Int(c, "no_player"));
    g.joined_MyClanPlayers.push_back(r.Int(c, "clanPlayers_joined"));
    g.joined_OtherClanPlayers.push_back(r.Int(c, "otherClanPlayers_joined"));
    g.type_id.push_back(r.Int(c, "type_id"));
    g.players_per_clan.push_back(r.Int(c, "players_per_clan"));
    g.max_clans.push_back(r.Int(c, "max_clan"));
    g.min_clans.push_back(r.Int(c, "min_clan"));
    g.max_lives.push_back(r.Int(c, "max_lives"));
    g.entry_fee.push_back(r.Int(c, "entry_fee"));
    g.fee_type.push_back(r.Str(c, "fee_type"));
    g.total_winnings.push_back(r.Int(c, "total_winnings"));
    g.total_coinWinnings.push_back(r.Int(c, "coin_winnings"));
    // Active contests get 0 without the key being read, so its absence there does not fail the
    // parse.
    g.clan_winnings.push_back(completed ? r.Int(c, "clan_winnings") : 0);
    g.is_result.push_back(r.Int(c, "is_result"));
    g.is_active.push_back(r.Int(c, "is_active"));
    g.is_cancel.push_back(r.Int(c, "is_cancel"));
    g.contest_name.push_back(r.Str(c, "name"));
    g.game_name.push_back(r.Str(c, "game_name"));
    // One entry per row whatever the flag holds, so the lists stay aligned.
    g.isClanJoined.push_back(r.Int(c, "is_clan_joined") != 0);
    const bool joined = r.Int(c, "is_player_joined") != 0;
    g.isPlayerJoined.push_back(joined);
    // -1 means not joined, which BindActiveRow keeps apart from 0, no lives left.
    g.lives.push_back(joined ? r.Int(c, "lives") : -1);
    const platform::DateTime start = r.Date(c, "start_time");
    g.start_time.push_back(start);
    // The duration counts hours: a start at 22:00 with 5 ends at 03:00 the next day.
    g.end_time.push_back(start.AddHours(r.Int(c, "duration")));
  }
}

}  // namespace

std::optional<ClanData> ClanData::Parse(const std::string& body) {
  const JSONNode root = platform::JSON::Parse(body);
  if (!root.IsObject()) return std::nullopt;
  ClanData d;
  // Differs from nothing: the caller answers this record by showing the not-in-clan panel.
  if (root["status"].Value() != "success") return d;
  Reader r;
  d.status = 1;
  d.error = root["error"].Value();
  d.isLeader = r.Int(root, "is_leader");
  d.leader_playerId = r.Int(root, "leader_player_id");
  d.clan_id = r.Int(root, "clan_id");
  d.clan_name = r.Str(root, "clan_name");
  d.clan_tag = r.Str(root, "clan_tag");
  d.clan_wins = r.Int(root, "clan_wins");
  d.clan_logoId = r.Int(root, "clan_logoId");
  const JSONNode players = root["players"];
  for (int i = 0; i < players.Count() && r.ok; ++i) {
    const JSONNode p = players[i];
    d.player_id.push_back(r.Int(p, "id"));
    d.player_name.push_back(r.Str(p, "name"));
    // Both picture addresses bypass the Reader, so a member without them is still accepted.
    d.fb_pic_url.push_back(p["fb_pic_url"].Value());  // a JSON null reads "null"
    d.upload_img_url.push_back(p["profile_pic"].Value());
  }
  d.active.current_time = r.Date(root, "current_time");
  ReadGroup(r, root["active_contests"], false, d.active);
  // The answer carries one clock for both groups.
  d.completed.current_time = d.active.current_time;
  ReadGroup(r, root["comp_contests"], true, d.completed);
  if (!r.ok) return std::nullopt;
  return d;
}

}  // namespace arena
