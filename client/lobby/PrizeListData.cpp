/*
 * Reads a prize chart answer into one record. The numbers go through Whole or Decimal, which share
 * a single flag that ends up in unreadable, so a caller has to look at status and then at
 * unreadable before it shows the figures.
 */
#include "client/lobby/PrizeListData.h"

#include "client/lobby/AnswerNumbers.h"
#include "platform/json/JSON.h"

namespace arena {

namespace {

// Marks the record unreadable rather than show a wrong fee or prize.
int Whole(const platform::JSONNode& n, bool required, bool& bad) {
  // The shared flag is raised and never lowered, so one bad number marks the whole record even
  // when later ones read well.
  bool ok = true;
  const int v = AnswerWhole(n, required, ok);
  if (!ok) bad = true;
  return v;
}

float Decimal(const platform::JSONNode& n, bool required, bool& bad) {
  bool ok = true;
  const float v = AnswerDecimal(n, required, ok);
  if (!ok) bad = true;
  return v;
}

}  // namespace

PrizeListData PrizeListData::Parse(std::string_view body, bool teamGame) {
  PrizeListData d;
  platform::JSONNode root = platform::JSON::Parse(body);
  // Read before the status test, so a refused answer still carries its error text while the other
  // fields keep their defaults and count() is 0.
  d.error = root["error"].Value();
  if (root["status"].Value() != "success") return d;
  d.status = true;
  d.rankpage_ad = root["rankpage_ad"].Value() == "1";
  bool bad = false;
  platform::JSONNode rows = root["row"];
  for (int i = 0; i < rows.Count(); ++i) {
    platform::JSONNode r = rows[i];
    // A row adds an entry to each list even when a number fails to read, which keeps the lists
    // aligned by index; the flag then covers the bad entry.
    d.lower_bound.push_back(Whole(r["lower_bond"], true, bad));
    d.upper_bound.push_back(Whole(r["upper_bond"], true, bad));
    d.prize.push_back(Decimal(r["money"], true, bad));
    if (!teamGame) d.prize_type.push_back(r["winnings_type"].Value());
  }
  d.max_bonusUsed = Whole(root["max_bonus"], false, bad);
  d.winning_text = root["winnings_text"].Value();
  d.winning_description = root["winnings_description"].Value();
  d.league_text = root["league_text"].Value();
  d.league_description = root["league_description"].Value();
  d.mode_text = root["mode"].Value();
  d.mode_description = root["mode_description"].Value();
  d.lives_text = root["lives_text"].Value();
  d.lives_description = root["lives_description"].Value();
  d.fee_type = root["fee_type"].Value();
  d.feeType_description = root["feeType_description"].Value();
  d.entry_fee = Whole(root["entry_fee"], true, bad);
  d.coin_winnings = Whole(root["coin_winnings"], false, bad);
  d.max_players = Whole(root["max_players"], false, bad);
  d.total_winnings = Decimal(root["total_winnings"], false, bad);
  d.entry_ad = Whole(root["entry_ad"], false, bad);
  d.unreadable = bad;
  return d;
}

}  // namespace arena
