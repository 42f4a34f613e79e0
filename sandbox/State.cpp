/*
 * Builds the sandbox's in-memory state from JSON seed files, writes it out as one text and reads
 * it back, and finds or creates players in it. Load makes a fresh State from a data folder;
 * RestoreText can then replace its players, clans, uploads, counters and day offset, while
 * settings, rewards and offers stay as loaded. The save format rests on pairs that must agree
 * field by field: PlayerJson with SavedPlayer, and BalancesJson with SavedBalances. Nothing here
 * takes a lock, and the finders return pointers into the live maps, so a caller needs its own lock
 * for as long as it uses one.
 */
#include "sandbox/State.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace arena::sandbox {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A missing file is an error only when `required`; otherwise the caller gets nothing and carries
// on. A file that opens but does not parse throws either way, so a typo in an optional seed file
// is not mistaken for its absence.
std::optional<json> ReadJson(const fs::path& path, bool required) {
  std::ifstream in(path);
  if (!in) {
    if (required) throw std::runtime_error("sandbox: cannot read " + path.string());
    return std::nullopt;
  }
  try {
    return json::parse(in);
  } catch (const json::exception& e) {
    throw std::runtime_error("sandbox: " + path.string() + ": " + e.what());
  }
}

// Seed files give money in rupees, as a number or a text.
Paise MoneyOf(const json& j, const char* key) {
  // The check has to come first: operator[] on a const json must not be given a key that is
  // absent.
  if (!j.contains(key) || j[key].is_null()) return 0;
  const json& v = j[key];
  // Rounds rather than truncates, because 0.29 * 100.0 is 28.999999999999996 as a double and a
  // plain cast would give 28 paise instead of 29.
  if (v.is_number()) return static_cast<Paise>(std::llround(v.get<double>() * 100.0));
  // The text "12.5" gives 1250. ParseAmount refuses zero and malformed texts, and both count as 0
  // here.
  if (v.is_string()) return ParseAmount(v.get<std::string>()).value_or(0);
  return 0;
}

// Wallets missing from the seed are 0. Coins are a plain count, so they skip the rupee-to-paise
// conversion.
Balances BalancesOf(const json& j) {
  Balances b;
  b.wm = MoneyOf(j, "wm");
  b.own_money = MoneyOf(j, "own_money");
  b.rewarded_money = MoneyOf(j, "rewarded_money");
  b.deposited_money = MoneyOf(j, "deposited_money");
  b.super_winnings = MoneyOf(j, "super_winnings");
  b.coins = j.value("coins", int64_t{0});
  return b;
}

std::string RandomRefCode(std::mt19937_64& rng) {
  static constexpr char kChars[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string code = "QV";
  // sizeof counts the string's closing NUL, so the subtraction keeps the index within the 32
  // letters and digits. The result is eight characters long with the prefix; it may clash with an
  // existing code, which is why Create tries again.
  for (int i = 0; i < 6; ++i) code += kChars[rng() % (sizeof(kChars) - 1)];
  return code;
}

// RestoreText refuses a text whose format or version differs from these two, so raising the
// version makes it turn down every save written before.
constexpr const char* kSaveFormat = "arena-sandbox-state";
constexpr int kSaveVersion = 1;

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns each three bytes into four characters and pads the last group with '='. For example "Ma"
// splits into the six-bit values 19, 22 and 4, giving "TWE=".
std::string Base64Encode(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The cast to uint8_t matters where char is signed: a byte above 0x7F would otherwise extend
    // its sign and overwrite the bits of its neighbours.
    uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[v & 63] : '=';
  }
  return out;
}

// Strict inverse of Base64Encode: line breaks, other alphabets and missing padding yield nothing
// instead of partial bytes. An empty text is valid and decodes to an empty string.
std::optional<std::string> Base64Decode(const std::string& text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t v = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      int d;
      // Padding is accepted only as the third or fourth character of the last group. It adds zero
      // bits and is counted, so the bytes it stands in for are dropped below.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        d = 0;
        ++pad;
      } else {
        // After a '=' no other character may follow, so "TW=E" is refused. The NUL test below is
        // needed because strchr also matches the terminator of the alphabet string.
        const char* at = pad ? nullptr : std::strchr(kBase64, c);
        if (!at || c == '\0') return std::nullopt;
        d = static_cast<int>(at - kBase64);
      }
      v = (v << 6) | static_cast<uint32_t>(d);
    }
    out += static_cast<char>((v >> 16) & 0xFF);
    // One '=' leaves two bytes and two leave one: "TWE=" has pad 1 and gives back "Ma".
    if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
    if (pad < 1) out += static_cast<char>(v & 0xFF);
  }
  return out;
}

json BalancesJson(const Balances& b) {
  // Paise, exactly; the seed's rupees are for people to write.
  return {{"wm", b.wm},
          {"own_money", b.own_money},
          {"rewarded_money", b.rewarded_money},
          {"deposited_money", b.deposited_money},
          {"super_winnings", b.super_winnings},
          {"coins", b.coins}};
}

// Unlike BalancesOf, nothing defaults here: at() throws on a missing key, and RestoreText turns
// that into a refusal of the whole text.
Balances SavedBalances(const json& j) {
  Balances b;
  b.wm = j.at("wm").get<Paise>();
  b.own_money = j.at("own_money").get<Paise>();
  b.rewarded_money = j.at("rewarded_money").get<Paise>();
  b.deposited_money = j.at("deposited_money").get<Paise>();
  b.super_winnings = j.at("super_winnings").get<Paise>();
  b.coins = j.at("coins").get<int64_t>();
  return b;
}

// A field added to Player has to be added here and in SavedPlayer, or it is lost on restart. The
// result carries login tokens and the KYC identity number in clear, so it must not go to the log.
json PlayerJson(const Player& p) {
  json games = json::array();
  for (const GameScore& g : p.games) games.push_back({{"id", g.id}, {"game_name", g.game_name}, {"highscore", g.highscore}});
  json withdrawals = json::array();
  for (const Withdrawal& w : p.withdrawals)
    withdrawals.push_back({{"address", w.address}, {"amount", w.amount}, {"number_last4", w.number_last4}});
  // The key is written as null when nothing was submitted, since SavedPlayer requires it to be
  // present.
  json kyc = nullptr;
  if (p.kyc) {
    const KycSubmission& k = *p.kyc;
    kyc = {{"id_type", k.id_type},     {"id_number", k.id_number},     {"first_name", k.first_name},
           {"last_name", k.last_name}, {"mobile", k.mobile},           {"state", k.state},
           {"dob", k.dob},             {"front_bytes", k.front_bytes}, {"back_bytes", k.back_bytes}};
  }
  return {{"id", p.id},
          {"mobile", p.mobile},
          {"pending_mobile", p.pending_mobile},
          {"name", p.name},
          {"is_guest", p.is_guest},
          {"profile_pic", p.profile_pic},
          {"fb_pic_url", p.fb_pic_url},
          {"facebook_token", p.facebook_token},
          {"clan_id", p.clan_id},
          {"ref_code", p.ref_code},
          {"friends_code", p.friends_code},
          {"is_new", p.is_new},
          {"login_token", p.login_token},
          {"firebase_token", p.firebase_token},
          {"rating", p.rating},
          {"kyc_status", p.kyc_status},
          {"kyc_msg", p.kyc_msg},
          {"kyc", kyc},
          {"balances", BalancesJson(p.money)},
          {"contest_joined", p.contest_joined},
          {"contest_win", p.contest_win},
          {"games", games},
          {"reward_streak", p.reward_streak},
          {"last_claim_day", p.last_claim_day},
          {"wheel_spun_day", p.wheel_spun_day},
          {"pending_wheel_slot", p.pending_wheel_slot},
          {"withdrawals", withdrawals},
          {"invited", p.invited}};
}

// Every field must be there with its type: a file of another shape is refused
// as a whole rather than half read.
Player SavedPlayer(const json& j) {
  Player p;
  p.id = j.at("id").get<int>();
  p.mobile = j.at("mobile").get<std::string>();
  p.pending_mobile = j.at("pending_mobile").get<std::string>();
  p.name = j.at("name").get<std::string>();
  p.is_guest = j.at("is_guest").get<bool>();
  p.profile_pic = j.at("profile_pic").get<std::string>();
  p.fb_pic_url = j.at("fb_pic_url").get<std::string>();
  p.facebook_token = j.at("facebook_token").get<std::string>();
  p.clan_id = j.at("clan_id").get<int>();
  p.ref_code = j.at("ref_code").get<std::string>();
  p.friends_code = j.at("friends_code").get<std::string>();
  p.is_new = j.at("is_new").get<bool>();
  p.login_token = j.at("login_token").get<std::string>();
  p.firebase_token = j.at("firebase_token").get<std::string>();
  p.rating = j.at("rating").get<int>();
  p.kyc_status = j.at("kyc_status").get<std::string>();
  p.kyc_msg = j.at("kyc_msg").get<std::string>();
  if (const json& k = j.at("kyc"); !k.is_null()) {
    // The values fill KycSubmission by position. Most are strings, so swapping two of them would
    // still compile and quietly mix up the fields.
    p.kyc = KycSubmission{k.at("id_type").get<std::string>(),   k.at("id_number").get<std::string>(),
                          k.at("first_name").get<std::string>(), k.at("last_name").get<std::string>(),
                          k.at("mobile").get<std::string>(),     k.at("state").get<std::string>(),
                          k.at("dob").get<std::string>(),        k.at("front_bytes").get<size_t>(),
                          k.at("back_bytes").get<size_t>()};
  }
  p.money = SavedBalances(j.at("balances"));
  p.contest_joined = j.at("contest_joined").get<int>();
  p.contest_win = j.at("contest_win").get<int>();
  for (const json& g : j.at("games"))
    p.games.push_back({g.at("id").get<int>(), g.at("game_name").get<std::string>(), g.at("highscore").get<std::string>()});
  p.reward_streak = j.at("reward_streak").get<int>();
  p.last_claim_day = j.at("last_claim_day").get<int64_t>();
  p.wheel_spun_day = j.at("wheel_spun_day").get<int64_t>();
  p.pending_wheel_slot = j.at("pending_wheel_slot").get<int>();
  for (const json& w : j.at("withdrawals"))
    p.withdrawals.push_back(
        {w.at("address").get<std::string>(), w.at("amount").get<Paise>(), w.at("number_last4").get<std::string>()});
  p.invited = j.at("invited").get<std::vector<int>>();
  return p;
}

}  // namespace

// Reads an optional '-' followed by digits only; "+5", " 5" and "5.0" are refused. The limit of 12
// characters, sign included, keeps the value far inside int64_t, so the loop needs no overflow
// check.
std::optional<int64_t> ParseWholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  size_t i = text[0] == '-' ? 1 : 0;
  // A lone "-" has no digits.
  if (i == text.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return text[0] == '-' ? -v : v;
}

// Converts a rupee text to paise without floating point: "12.5" splits into "12" and "5", the
// fraction is padded to "50", and the result is 12 * 100 + 50 = 1250. ".5", "5.", "1.234", signs
// and spaces are refused.
std::optional<Paise> ParseAmount(const std::string& text) {
  size_t dot = text.find('.');
  // Without a dot, find returns npos and substr takes the whole text.
  std::string whole = text.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
  if (whole.empty() || whole.size() > 9 || frac.size() > 2) return std::nullopt;
  if (dot != std::string::npos && frac.empty()) return std::nullopt;
  for (char c : whole + frac)
    if (c < '0' || c > '9') return std::nullopt;
  while (frac.size() < 2) frac += '0';
  // The length limits above keep stoll from throwing: the largest result is 99999999999 paise,
  // from "999999999.99".
  Paise v = std::stoll(whole) * 100 + std::stoll(frac);
  // Zero is refused as well, so a caller that gets a value knows it is positive.
  if (v <= 0) return std::nullopt;
  return v;
}

// Only settings.json must exist; without one of the other files its part of the state stays as
// State creates it. Errors in reading or in a field's type surface as std::runtime_error naming
// the file.
State State::Load(const std::string& dataDir) {
  const fs::path dir(dataDir);
  State s;
  Settings& st = s.settings;
  // Dereferencing is fine because a required read either returns a value or throws.
  json j = *ReadJson(dir / "settings.json", true);
  try {
    // Here and below, value() falls back to the default only when the key is absent. A key with
    // the wrong type throws, and the catch adds the file name.
    st.min_version = j.value("min_version", st.min_version);
    st.dev_otp = j.value("dev_otp", st.dev_otp);
    st.fixed_token = j.value("fixed_token", st.fixed_token);
    st.maintenance = j.value("maintenance", st.maintenance);
    st.guest_login = j.value("guest_login", st.guest_login);
    st.update_link = j.value("update_link", st.update_link);
    st.update_features = j.value("update_features", st.update_features);
    st.ref_amount = j.value("ref_amount", st.ref_amount);
    st.credit_wallet = j.value("credit_wallet", st.credit_wallet);
    st.kyc_result = j.value("kyc_result", st.kyc_result);
    st.deposit_min = j.value("deposit_min", st.deposit_min);
    st.deposit_max = j.value("deposit_max", st.deposit_max);
    st.max_upload_bytes = j.value("max_upload_bytes", st.max_upload_bytes);
    const json strings = j.value("strings", json::object());
    st.wm_string = strings.value("wm_string", "");
    st.limit_string = strings.value("limit_string", "");
    st.bonus_string = strings.value("bonus_string", "");
    st.super_string = strings.value("super_string", "");
    st.new_player = BalancesOf(j.value("new_player", json::object()));
    // Kept in a named variable because items() only refers to the object; a temporary would be
    // gone before the loop ran.
    const json accounts = j.value("facebook_accounts", json::object());
    for (const auto& [token, acc] : accounts.items())
      st.facebook_accounts[token] = {acc.value("name", "Facebook Player"), acc.value("fb_pic_url", "")};
  } catch (const json::exception& e) {
    throw std::runtime_error("sandbox: settings.json: " + std::string(e.what()));
  }

  std::mt19937_64 rng(std::random_device{}());
  if (auto p = ReadJson(dir / "players.json", false)) {
    try {
      for (const json& c : p->value("clans", json::array())) {
        Clan clan{c.at("id").get<int>(), c.value("name", ""), c.value("tag", ""), c.value("logo_id", 1),
                  c.value("wins", 0), c.value("leader_id", 0)};
        s.clans[clan.id] = clan;
        // Keeps the next id above the highest one seeded, in whatever order they come: ids 7 and 3
        // leave it at 8 or more.
        s.next_clan_id = std::max(s.next_clan_id, clan.id + 1);
      }
      for (const json& r : p->value("players", json::array())) {
        Player pl;
        pl.id = r.at("id").get<int>();
        pl.mobile = r.value("mobile", "");
        pl.name = r.value("name", "Player " + std::to_string(pl.id));
        pl.is_guest = r.value("is_guest", false);
        pl.profile_pic = r.value("profile_pic", "");
        pl.fb_pic_url = r.value("fb_pic_url", "");
        pl.facebook_token = r.value("facebook_token", "");
        pl.clan_id = r.value("clan_id", 0);
        pl.ref_code = r.value("ref_code", "");
        // A seeded player without a code gets a random one, so it differs from one load to the
        // next unless a saved state replaces it.
        if (pl.ref_code.empty()) pl.ref_code = RandomRefCode(rng);
        pl.friends_code = r.value("friends_code", "");
        pl.is_new = r.value("is_new", false);
        pl.rating = r.value("rating", 0);
        pl.kyc_status = r.value("kyc_status", pl.kyc_status);
        pl.kyc_msg = r.value("kyc_msg", "");
        pl.money = BalancesOf(r.value("balances", json::object()));
        pl.contest_joined = r.value("contest_joined", 0);
        pl.contest_win = r.value("contest_win", 0);
        for (const json& g : r.value("games", json::array()))
          pl.games.push_back({g.at("id").get<int>(), g.value("game_name", ""), g.value("highscore", "0")});
        // This is a std::runtime_error and not a json exception, so the catch below has to take
        // std::exception for the message to gain the file name.
        if (s.players.count(pl.id)) throw std::runtime_error("duplicate player id " + std::to_string(pl.id));
        s.next_player_id = std::max(s.next_player_id, pl.id + 1);
        s.players[pl.id] = std::move(pl);
      }
    } catch (const std::exception& e) {
      throw std::runtime_error("sandbox: players.json: " + std::string(e.what()));
    }
  }
  // Calendar entries need a day and an amount, and wheel slots an id and an amount; the remaining
  // fields have defaults, such as a weight of 1.
  if (auto r = ReadJson(dir / "rewards.json", false)) {
    try {
      for (const json& d : r->value("calendar", json::array()))
        s.calendar.push_back({d.at("day").get<int>(), d.at("amount").get<int>(), d.value("type", "rupees")});
      for (const json& w : r->value("wheel", json::array()))
        s.wheel.push_back(
            {w.at("id").get<int>(), w.at("amount").get<int>(), w.value("type", "rupees"), w.value("weight", 1)});
    } catch (const json::exception& e) {
      throw std::runtime_error("sandbox: rewards.json: " + std::string(e.what()));
    }
  }
  if (auto o = ReadJson(dir / "offers.json", false)) {
    try {
      for (const json& d : o->value("offers", json::array()))
        s.offers.push_back({d.at("deposits").get<int>(), d.value("bonus", 0), d.value("coins", 0)});
    } catch (const json::exception& e) {
      throw std::runtime_error("sandbox: offers.json: " + std::string(e.what()));
    }
  }
  return s;
}

// Contests, settings, rewards and offers are not part of the text, so they do not survive through
// it.
std::string State::SaveText() const {
  json list = json::array();
  for (const auto& [id, p] : players) list.push_back(PlayerJson(p));
  json pictures = json::object();
  // dump() throws on strings that are not valid UTF-8, which raw picture bytes would rarely be;
  // Base64 keeps them plain ASCII.
  for (const auto& [name, bytes] : uploads) pictures[name] = Base64Encode(bytes);
  json teams = json::array();
  for (const auto& [id, c] : clans)
    teams.push_back({{"id", c.id}, {"name", c.name}, {"tag", c.tag}, {"logo_id", c.logo_id}, {"wins", c.wins},
                     {"leader_id", c.leader_id}});
  json j = {{"format", kSaveFormat},
            {"version", kSaveVersion},
            {"next_player_id", next_player_id},
            {"next_clan_id", next_clan_id},
            {"clans", teams},
            {"upload_serial", upload_serial},
            {"day_offset", day_offset},
            {"players", list},
            {"uploads", pictures}};
  return j.dump(1);
}

// All or nothing: everything is read into local variables and checked first, and the members
// change only once nothing can be refused any more. On false the state is exactly as it was, so
// the caller can go on with the seed.
bool State::RestoreText(const std::string& text) {
  std::map<int, Player> savedPlayers;
  std::map<std::string, std::string> savedUploads;
  // Starts from the current clans and next clan id, so a text without a "clans" key keeps them.
  std::map<int, Clan> savedClans = clans;
  int savedNextId = 1, savedSerial = 0, savedNextClan = next_clan_id;
  int64_t savedOffset = 0;
  try {
    const json j = json::parse(text);
    if (!j.is_object() || j.at("format").get<std::string>() != kSaveFormat ||
        j.at("version").get<int>() != kSaveVersion)
      return false;
    savedNextId = j.at("next_player_id").get<int>();
    savedSerial = j.at("upload_serial").get<int>();
    savedOffset = j.at("day_offset").get<int64_t>();
    const json& list = j.at("players");
    if (!list.is_array()) return false;
    for (const json& r : list) {
      Player p = SavedPlayer(r);
      // Ids must be positive, unique and below the saved next id. Otherwise Create could later
      // hand out an id in use and overwrite that player: with a next id of 5, a saved player 5 is
      // refused.
      if (p.id <= 0 || p.id >= savedNextId || savedPlayers.count(p.id)) return false;
      savedPlayers[p.id] = std::move(p);
    }
    if (j.contains("clans")) {
      // Saved clans replace the current ones entirely; they are not merged.
      savedClans.clear();
      savedNextClan = j.at("next_clan_id").get<int>();
      for (const json& c : j.at("clans")) {
        Clan clan{c.at("id").get<int>(),     c.at("name").get<std::string>(), c.at("tag").get<std::string>(),
                  c.at("logo_id").get<int>(), c.at("wins").get<int>(),         c.at("leader_id").get<int>()};
        if (clan.id <= 0 || clan.id >= savedNextClan || savedClans.count(clan.id)) return false;
        savedClans[clan.id] = std::move(clan);
      }
    }
    const json& pictures = j.at("uploads");
    if (!pictures.is_object()) return false;
    for (const auto& [name, encoded] : pictures.items()) {
      auto bytes = Base64Decode(encoded.get<std::string>());
      if (!bytes) return false;
      savedUploads[name] = std::move(*bytes);
    }
  } catch (const json::exception&) {
    // A missing field or a wrong type anywhere above ends here, before any member has been
    // touched.
    return false;
  }
  // Replacing the map destroys the former players, so a Player pointer obtained before this call
  // must not be used after it.
  players = std::move(savedPlayers);
  clans = std::move(savedClans);
  next_clan_id = savedNextClan;
  uploads = std::move(savedUploads);
  next_player_id = savedNextId;
  upload_serial = savedSerial;
  day_offset = savedOffset;
  return true;
}

// Counts whole days since the clock's epoch, so the day turns at midnight UTC and not local time.
// With 49 hours elapsed and an offset of 3, the result is 2 + 3 = 5.
int64_t State::today() const {
  using namespace std::chrono;
  return duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24 + day_offset;
}

// The pointer leads to the stored player, so edits through it take effect at once. It survives the
// adding of other players, because std::map does not move its elements.
Player* State::Find(int id) {
  auto it = players.find(id);
  return it == players.end() ? nullptr : &it->second;
}

Player* State::FindByMobile(const std::string& mobile) {
  // Load leaves the number empty when the seed gives none, so without this check an empty text
  // would find the first such player.
  if (mobile.empty()) return nullptr;
  for (auto& [id, p] : players)
    if (p.mobile == mobile) return &p;
  return nullptr;
}

Player* State::FindByToken(const std::string& token) {
  // An empty token would otherwise match the first player whose login_token is empty and hand that
  // account to a caller with no session.
  if (token.empty()) return nullptr;
  for (auto& [id, p] : players)
    if (p.login_token == token) return &p;
  return nullptr;
}

Player* State::FindByRefCode(const std::string& code) {
  if (code.empty()) return nullptr;
  for (auto& [id, p] : players)
    if (p.ref_code == code) return &p;
  return nullptr;
}

// Adds a player with the next free id, a default name and the starting balances from the settings,
// and returns a reference to the stored entry. Identity fields such as the mobile number and login
// token are left for the caller to fill.
Player& State::Create() {
  // One generator per thread, seeded on that thread's first call, so threads never share its
  // state.
  static thread_local std::mt19937_64 rng(std::random_device{}());
  Player p;
  p.id = next_player_id++;
  p.name = "Player " + std::to_string(p.id);
  p.money = settings.new_player;
  do {
    // Drawn again until no existing player has the code, because FindByRefCode returns the first
    // match and a shared code would hide the later player.
    p.ref_code = RandomRefCode(rng);
  } while (FindByRefCode(p.ref_code));
  return players[p.id] = std::move(p);
}

// Maps a wallet name to the balance inside `p`, so writing through the pointer changes that
// player. Unknown names give null, and so does "coins", which is not an amount in paise; check
// before dereferencing.
Paise* State::Wallet(Player& p, const std::string& name) {
  if (name == "wm") return &p.money.wm;
  if (name == "own_money") return &p.money.own_money;
  if (name == "rewarded_money") return &p.money.rewarded_money;
  if (name == "deposited_money") return &p.money.deposited_money;
  if (name == "super_winnings") return &p.money.super_winnings;
  return nullptr;
}

// Null covers three cases alike: no such contest, no entry by this player, or an entry whose salt
// is still empty. A non-null result therefore points to a non-empty salt, owned by the entry and
// valid only while that entry stays.
const std::string* State::SaltFor(int playerId, int contestId) const {
  auto c = contests.find(contestId);
  if (c == contests.end()) return nullptr;
  auto e = c->second.entries.find(playerId);
  if (e == c->second.entries.end() || e->second.salt.empty()) return nullptr;
  return &e->second.salt;
}

}  // namespace arena::sandbox
