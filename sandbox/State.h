#pragma once
// In-memory state of the sandbox game server: players with their wallets, the
// settings, the reward calendar, the wheel and the deposit offers. Seeded from
// the JSON files of a data folder, which are never written back; what changes
// while it runs can be saved as text and restored over a fresh seed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace arena::sandbox {

// Money is kept in paise so that sums and comparisons are exact; answers write
// it in rupees (a whole number when it has no fraction).
using Paise = int64_t;

struct Balances {
  Paise wm = 0;
  Paise own_money = 0;
  Paise rewarded_money = 0;
  Paise deposited_money = 0;
  Paise super_winnings = 0;
  int64_t coins = 0;
};

struct GameScore {
  int id = 0;
  std::string game_name;
  std::string highscore;
};

// What an identity check received. Kept for tests; never logged.
struct KycSubmission {
  std::string id_type, id_number, first_name, last_name, mobile, state, dob;
  size_t front_bytes = 0, back_bytes = 0;
};

struct Withdrawal {
  std::string address;   // "wm_withdraw" or "super_withdraw"
  Paise amount = 0;
  std::string number_last4;  // the payout number is not kept whole
};

struct Player {
  int id = 0;
  std::string mobile;          // empty for a guest without a number
  std::string pending_mobile;  // number a guest attaches, taken on the code check
  std::string name;
  bool is_guest = false;
  std::string profile_pic;  // file name under the uploads address; empty = none
  std::string fb_pic_url;   // empty = none
  std::string facebook_token;
  int clan_id = 0;
  std::string ref_code;
  std::string friends_code;  // code redeemed; empty = none
  bool is_new = true;
  std::string login_token;  // empty = not signed in
  std::string firebase_token;
  int rating = 0;
  std::string kyc_status = "not_submitted";  // not_submitted, pending, done, failed
  std::string kyc_msg;
  std::optional<KycSubmission> kyc;
  Balances money;
  int contest_joined = 0;
  int contest_win = 0;
  std::vector<GameScore> games;
  // Daily rewards: days claimed in the current run of days, and the day of the
  // last claim (sandbox day numbers; see State::today).
  int reward_streak = 0;
  int64_t last_claim_day = INT64_MIN / 2;
  int64_t wheel_spun_day = INT64_MIN / 2;
  int pending_wheel_slot = -1;
  std::vector<Withdrawal> withdrawals;
  std::vector<int> invited;  // players invited to the clan
};

struct FacebookAccount {
  std::string name;
  std::string fb_pic_url;
};

struct Settings {
  int min_version = 46;
  std::string dev_otp;  // accepted by the code check besides the issued code; empty disables it
  // The app's fixed 10-letter token: the code check and the score posts must
  // send it as "high_score"; empty checks nothing.
  std::string fixed_token;
  bool maintenance = false;
  bool guest_login = true;
  std::string update_link;
  std::string update_features;
  std::string ref_amount = "0.05";
  std::string credit_wallet = "wm";  // wallet that deposits and cash rewards go to
  std::string kyc_result = "pending";  // state a submitted identity check takes
  int64_t deposit_min = 1;             // whole rupees
  int64_t deposit_max = 10000;
  size_t max_upload_bytes = 4 * 1024 * 1024;
  std::string wm_string, limit_string, bonus_string, super_string;
  Balances new_player;
  std::map<std::string, FacebookAccount> facebook_accounts;  // access token -> account
};

struct CalendarDay {
  int day = 0;
  int amount = 0;
  std::string type;  // "rupees" or coins
};

struct WheelSlot {
  int id = 0;
  int amount = 0;
  std::string type;
  int weight = 1;
};

struct DepositOffer {
  int deposits = 0, bonus = 0, coins = 0;
};

struct Clan {
  int id = 0;
  std::string name;
  std::string tag;  // the code players join with
  int logo_id = 1;
  int wins = 0;
  int leader_id = 0;
};

// A team contest: teams of `players_per_clan` members play it; the sandbox
// models the joins of the signed-in players' teams and fixed rivals.
struct TeamContest {
  int id = 0, game_id = 0, type_id = 0;
  std::string name, game_name, fee_type;
  int players_per_clan = 1, max_clan = 2, min_clan = 0, max_lives = 0, entry_fee = 0;
  int total_winnings = 0, coin_winnings = 0, clan_winnings = 0;
  int other_clans = 0, other_clan_players = 0;
  bool is_result = false, is_active = true, is_cancel = false;
  int start_hours_ago = 0, duration = 24;
  std::map<int, int> lives;  // joined player -> lives left
};

struct ClanInvite {
  int id = 0, clan_id = 0, inviter_id = 0, player_id = 0;
  std::string state = "pending";  // pending, accepted, rejected
};

struct ClanBook {
  bool seeded = false;
  std::vector<TeamContest> contests;
  std::vector<ClanInvite> invites;
  std::vector<int> greeted;  // players who got the welcome invitation
  int next_invite_id = 7001;
};

// One prize row of a contest type's chart: ranks lower..upper each win `money`
// (rupees in paise, or coins when `coins`).
struct PrizeRow {
  int lower = 1, upper = 1;
  Paise money = 0;
  bool coins = false;
};

// What every contest of a type shares: its game, fee, chart and rules.
struct ContestType {
  int id = 0;
  int game_id = 0;
  std::string name;
  std::string fee_type;  // "c" coins, "d" deposits only, "wd" any money but bonus, else cash
  int64_t entry_fee = 0;  // whole rupees or coins
  int64_t max_bonus = 0;  // rupees of the fee that bonus money may pay
  int64_t lives_fee = 0;
  int max_lives = 0;  // 0 = unlimited
  int max_players = 0;
  bool entry_ad = false;
  bool battle = false;  // a one-to-one battle against a bot
  std::vector<PrizeRow> prizes;
  std::string winnings_text, winnings_description, league_text, league_description, mode, mode_description,
      lives_text, lives_description, feeType_description;
};

// A player's place in a contest: lives left and the salt of the session the
// last join opened (the score post is checked with it), and the scores posted.
struct ContestEntry {
  int lives = 0;
  std::string salt;
  // The session of that salt was begun ("game_start"); one never begun is
  // handed out again by the next join, without another life.
  bool started = false;
  std::string multi;
  std::vector<int64_t> scores;  // every verified score, in order
  int64_t high = 0;
  int64_t total = 0;
  // On the leaderboard once a score is in.
  bool scored() const { return !scores.empty(); }
};

// One contest: what the join needs (its type's rules, seats, entries) and
// what its results show. The results' part is fixed when it is first shown
// (`dated`): its name, game, fee and pools from the type, and its start,
// an hour ago for a running contest and two days ago for an ended one.
struct ContestRun {
  int id = 0;
  int type_id = 0;
  bool active = true;
  int other_players = 0;  // seats taken by players the sandbox does not model
  std::map<int, ContestEntry> entries;  // player id -> entry

  bool dated = false;
  std::string name;
  int game_id = 1;
  std::string game_name;
  int entry_fee = 0;
  std::string fee_type = "c";
  int max_players = 100;
  int min_players = 0;
  int winners = 3;
  double total_winnings = 0;
  int coin_winnings = 0;
  int max_lives = 3;  // 0: unlimited
  int is_instant = 0;
  int is_add = 0;  // scores add up rather than the best counting
  int64_t start = 0;  // unix seconds
  int duration = 24;  // hours
  int is_cancel = 0;
  bool team = false;
  int64_t End() const { return start + int64_t(duration) * 3600; }
};

struct State {
  Settings settings;
  std::map<int, Player> players;
  std::map<int, Clan> clans;
  ClanBook clan_book;
  std::vector<CalendarDay> calendar;
  std::vector<WheelSlot> wheel;
  std::vector<DepositOffer> offers;
  std::map<std::string, std::string> uploads;  // file name -> PNG bytes
  std::map<int, ContestType> contest_types;
  std::map<int, ContestRun> contests;
  int next_contest_id = 1000;  // battles get contests of their own
  int next_player_id = 1;
  int next_clan_id = 1;  // a team's id is never given twice
  int upload_serial = 0;   // numbers the stored picture names
  int64_t day_offset = 0;  // added to the calendar day, so tests can move time on

  // Loads settings.json (required) and players.json, rewards.json and
  // offers.json (optional) from a folder; throws std::runtime_error naming the
  // file on a missing settings file or a malformed one.
  static State Load(const std::string& dataDir);

  // What outlives a restart, as JSON text: the players (sessions, wallets,
  // KYC, referral, reward progress, names, picture names), the teams, the
  // uploaded pictures, the id counters and the day offset. Settings, the
  // calendar, the wheel and the offers stay the seed's. A file saved before
  // teams were kept restores the players and keeps the seed's teams.
  std::string SaveText() const;
  // Replaces that part from SaveText's output. False, leaving the state as it
  // was, when the text is not JSON of that shape.
  bool RestoreText(const std::string& text);

  int64_t today() const;
  Player* Find(int id);
  Player* FindByMobile(const std::string& mobile);
  Player* FindByToken(const std::string& token);
  Player* FindByRefCode(const std::string& code);
  Player& Create();
  Paise* Wallet(Player& p, const std::string& name);
  // The salt of a player's last session in a contest; null when none.
  const std::string* SaltFor(int playerId, int contestId) const;
};

// "12.5" or "100" -> paise; nullopt for anything but a positive amount with at
// most two decimals.
std::optional<Paise> ParseAmount(const std::string& text);
std::optional<int64_t> ParseWholeNumber(const std::string& text);

}  // namespace arena::sandbox
