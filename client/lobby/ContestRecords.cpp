/*
 * Turns the bodies of the two contest answers into column-wise records, where row i of the JSON
 * becomes entry i of the lists in its group. A parser copies the error text first, then checks the
 * status word, and reads rows only on "success"; a refused answer therefore still gives a usable
 * record with empty lists. Each pass of a row loop pushes once to every list it fills, which is
 * what keeps the indexes in step. Flags and times go through shared helpers that give a value even
 * for input they cannot read, so a bad field never shortens a list.
 */
#include "client/lobby/ContestRecords.h"

#include "engine/Engine.h"
#include "platform/json/JSON.h"

namespace arena {

namespace {

using platform::JSONNode;

// Linear search from the front, so with a repeated id the first row wins: in {7, 9, 7} the id 7
// gives 0, and 8 gives -1. Check for -1 before using the result as an index.
int Position(const std::vector<int>& ids, int id) {
  for (size_t i = 0; i < ids.size(); ++i)
    if (ids[i] == id) return static_cast<int>(i);
  return -1;
}

// The joined flag: 1 is joined; 0 and any other value read as not joined, so
// the row still appends to both lists.
void ReadJoined(const JSONNode& row, std::vector<bool>& joined, std::vector<int>& lives) {
  // Example: flag 1 with 3 lives appends true and 3; flag 0 or 2 with 3 lives appends false and
  // -1.
  const bool isJoined = row["is_player_joined"].AsInt() == 1;
  joined.push_back(isJoined);
  // The -1 keeps "not joined" apart from a joined player with 0 lives left, so code that sums or
  // compares lives must check the joined flag first.
  lives.push_back(isJoined ? row["lives"].AsInt() : -1);
}

}  // namespace

// Folds a failed parse into a default DateTime, so callers can push the result without a check and
// still add exactly one entry.
DateTime ParseServerTime(std::string_view text) {
  std::optional<DateTime> t = DateTime::Parse(text);
  return t ? *t : DateTime();
}

int AvailableContestData::CosmeticPosition(int id) const { return Position(cosmetic_id, id); }
int AvailableContestData::ContestPosition(int id) const { return Position(contest_id, id); }
int ClanContestData::ContestPosition(int id) const { return Position(contest_id, id); }

std::pair<std::shared_ptr<AvailableContestData>, std::shared_ptr<LiveContestData>> ParseActiveContests(
    std::string_view body) {
  // Both records are created before anything can fail, so neither pointer of the returned pair is
  // null, whatever the answer says.
  auto c = std::make_shared<AvailableContestData>();
  auto l = std::make_shared<LiveContestData>();
  JSONNode root = platform::JSON::Parse(body);
  // Read ahead of the status check, because the early return below is the path on which the error
  // text matters.
  c->error = root["error"].Value();
  if (root["status"].ValueView() != "success") return {c, l};
  c->status = true;
  c->current_time = ParseServerTime(root["current_time"].ValueView());

  JSONNode tabs = root["tabs"];
  for (int i = 0; i < tabs.Count(); ++i) {
    JSONNode t = tabs[i];
    c->tab_number.push_back(t["tab_no"].AsInt());
    c->tab_name.push_back(t["name"].Value());
    c->tab_description.push_back(t["description"].Value());
    c->tab_isBonus.push_back(t["is_bonus"].AsInt());
  }

  JSONNode rows = root["row"];
  // The count is taken once and sizes both the reservation and the loop.
  const int n = rows.Count();
  // Reserves room in the int lists only; the text, float, flag and date lists grow as they are
  // filled. Reserving leaves size() at 0, so the pushes below still set the indexes. A new int
  // column may be added here, but it needs its own push in the loop.
  for (auto* v : {&c->contest_id, &c->joined_players, &c->type_id, &c->max_players, &c->entry_fee, &c->duration,
                  &c->max_lives, &c->lives, &c->coin_winnings, &c->auto_renew, &c->min_players, &c->winners,
                  &c->tab_id, &c->is_super, &c->is_instant, &c->category_id})
    v->reserve(static_cast<size_t>(n));
  // A field added to this loop must be pushed on every pass, without a condition: one skipped push
  // would shift all later entries of that list against contest_id, whose size is what count()
  // returns.
  for (int i = 0; i < n; ++i) {
    JSONNode r = rows[i];
    c->contest_id.push_back(r["id"].AsInt());
    c->joined_players.push_back(r["no_player"].AsInt());
    c->type_id.push_back(r["type_id"].AsInt());
    c->max_players.push_back(r["max_players"].AsInt());
    c->entry_fee.push_back(r["entry_fee"].AsInt());
    c->fee_type.push_back(r["fee_type"].Value());
    c->feeType_description.push_back(r["description"].Value());
    // Held in a local because it is used twice: as the duration entry and as the distance from
    // start to end.
    const int hours = r["duration"].AsInt();
    c->duration.push_back(hours);
    c->total_winnings.push_back(r["total_winnings"].AsFloat());
    c->coin_winnings.push_back(r["coin_winnings"].AsInt());
    c->max_lives.push_back(r["max_lives"].AsInt());
    c->auto_renew.push_back(r["auto_renew"].AsInt());
    c->min_players.push_back(r["min_players"].AsInt());
    c->winners.push_back(r["winners"].AsInt());
    c->tab_id.push_back(r["tab_id"].AsInt());
    c->is_super.push_back(r["is_super"].AsInt());
    c->is_instant.push_back(r["is_instant"].AsInt());
    c->category_id.push_back(r["category_id"].AsInt());
    c->category_name.push_back(r["category_name"].Value());
    c->category_description.push_back(r["category_description"].Value());
    ReadJoined(r, c->isPlayerJoined, c->lives);
    c->contestType_name.push_back(r["name"].Value());
    const DateTime start = ParseServerTime(r["start_time"].ValueView());
    c->start_time.push_back(start);
    // The end is computed, not read from the row: a start of 18:00 with duration 5 ends at 23:00.
    // When the start cannot be read, the hours are added to the default date, so start_time is the
    // one to test for a missing time.
    c->end_time.push_back(start.AddHours(hours));
  }

  JSONNode cos = root["cosmetics"];
  // Without cosmetics the selected id is not read either and keeps its initial 0, so it never
  // names an entry that the lists lack.
  if (cos.Count() > 0) {
    for (int i = 0; i < cos.Count(); ++i) {
      JSONNode k = cos[i];
      c->cosmetic_id.push_back(k["id"].AsInt());
      c->cosmetic_index.push_back(k["index"].AsInt());
      c->cosmetic_prize.push_back(k["prize"].AsInt());
      c->cosmetic_isbought.push_back(k["is_bought"].AsInt());
      c->cosmetic_name.push_back(k["name"].Value());
      c->cosmetic_fee_type.push_back(k["fee_type"].Value());
      c->cosmetic_description.push_back(k["description"].Value());
    }
    c->selected_cosmeticsId = root["selected_cosmetics_id"].AsInt();
  }

  JSONNode live = root["live_contests"];
  for (int i = 0; i < live.Count(); ++i) {
    JSONNode r = live[i];
    l->contestType_id.push_back(r["type_id"].AsInt());
    l->max_players.push_back(r["max_players"].AsInt());
    l->max_lives.push_back(r["max_lives"].AsInt());
    l->game_world.push_back(r["game_world"].AsInt());
    l->entry_fee.push_back(r["entry_fee"].AsInt());
    l->is_instant.push_back(r["is_instant"].AsInt());
    l->is_live.push_back(r["is_live"].AsInt());
    l->min_players.push_back(r["min_players"].AsInt());
    l->winners.push_back(r["winners"].AsInt());
    l->duration.push_back(r["duration"].AsInt());
    l->total_winnings.push_back(r["total_winnings"].AsFloat());
    l->coin_winnings.push_back(r["coin_winnings"].AsInt());
    l->auto_renew.push_back(r["auto_renew"].AsInt());
    l->is_super.push_back(r["is_super"].AsInt());
    l->tab_id.push_back(r["tab_id"].AsInt());
    l->category_id.push_back(r["category_id"].AsInt());
    JSONNode start = r["start"];
    // A live contest may have no start yet. Both dates then get a default entry, which keeps the
    // two lists as long as contestType_id.
    if (start.IsNull() || start.IsMissing()) {
      l->start_time.push_back(DateTime());
      l->end_time.push_back(DateTime());
    } else {
      engine::Debug::Log(start.Value());
      l->start_time.push_back(ParseServerTime(start.ValueView()));
      // Unlike the rows above, a live contest brings its own end time, so it is read and not
      // derived from the duration.
      l->end_time.push_back(ParseServerTime(r["end"].ValueView()));
    }
    l->fee_type.push_back(r["fee_type"].Value());
    l->name.push_back(r["name"].Value());
    l->description.push_back(r["description"].Value());
    l->category_name.push_back(r["category_name"].Value());
    l->category_description.push_back(r["category_description"].Value());
  }
  return {c, l};
}

std::shared_ptr<ClanContestData> ParseClanContests(std::string_view body) {
  auto c = std::make_shared<ClanContestData>();
  JSONNode root = platform::JSON::Parse(body);
  c->error = root["error"].Value();
  std::string_view status = root["status"].ValueView();
  // This case sets -1 and then leaves through the next test, since it is not "success" either. Any
  // other word also returns there, with the status still at its initial 0.
  if (status == "not_in_clan") c->status = -1;
  if (status != "success") return c;
  c->status = 1;
  c->current_time = ParseServerTime(root["current_time"].ValueView());
  JSONNode rows = root["row"];
  for (int i = 0; i < rows.Count(); ++i) {
    JSONNode r = rows[i];
    c->contest_id.push_back(r["id"].AsInt());
    c->joined_clans.push_back(r["no_clan"].AsInt());
    c->joined_TotalPlayers.push_back(r["no_player"].AsInt());
    c->joined_MyClanPlayers.push_back(r["clanPlayers_joined"].AsInt());
    c->joined_OtherClanPlayers.push_back(r["otherClanPlayers_joined"].AsInt());
    c->type_id.push_back(r["type_id"].AsInt());
    c->players_per_clan.push_back(r["players_per_clan"].AsInt());
    c->max_clans.push_back(r["max_clan"].AsInt());
    c->min_clans.push_back(r["min_clan"].AsInt());
    c->max_lives.push_back(r["max_lives"].AsInt());
    c->entry_fee.push_back(r["entry_fee"].AsInt());
    c->winners.push_back(r["winners"].AsInt());
    c->total_winnings.push_back(r["total_winnings"].AsFloat());
    c->coin_winnings.push_back(r["coin_winnings"].AsInt());
    c->auto_renew.push_back(r["auto_renew"].AsInt());
    c->tab_id.push_back(r["tab_id"].AsInt());
    c->contest_name.push_back(r["name"].Value());
    c->fee_type.push_back(r["fee_type"].Value());
    // Independent of the player's own flag below: a row may have isClanJoined true while
    // isPlayerJoined is false and lives is -1.
    c->isClanJoined.push_back(r["is_clan_joined"].AsInt() == 1);
    ReadJoined(r, c->isPlayerJoined, c->lives);
    const DateTime start = ParseServerTime(r["start_time"].ValueView());
    c->start_time.push_back(start);
    c->end_time.push_back(start.AddHours(r["duration"].AsInt()));
  }
  return c;
}

}  // namespace arena
