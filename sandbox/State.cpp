#include "sandbox/State.h"

#include <chrono>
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
  if (!j.contains(key) || j[key].is_null()) return 0;
  const json& v = j[key];
  if (v.is_number()) return static_cast<Paise>(std::llround(v.get<double>() * 100.0));
  if (v.is_string()) return ParseAmount(v.get<std::string>()).value_or(0);
  return 0;
}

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
  for (int i = 0; i < 6; ++i) code += kChars[rng() % (sizeof(kChars) - 1)];
  return code;
}

}  // namespace

std::optional<int64_t> ParseWholeNumber(const std::string& text) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    v = v * 10 + (text[i] - '0');
  }
  return text[0] == '-' ? -v : v;
}

std::optional<Paise> ParseAmount(const std::string& text) {
  size_t dot = text.find('.');
  std::string whole = text.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
  if (whole.empty() || whole.size() > 9 || frac.size() > 2) return std::nullopt;
  if (dot != std::string::npos && frac.empty()) return std::nullopt;
  for (char c : whole + frac)
    if (c < '0' || c > '9') return std::nullopt;
  while (frac.size() < 2) frac += '0';
  Paise v = std::stoll(whole) * 100 + std::stoll(frac);
  if (v <= 0) return std::nullopt;
  return v;
}

State State::Load(const std::string& dataDir) {
  const fs::path dir(dataDir);
  State s;
  Settings& st = s.settings;
  json j = *ReadJson(dir / "settings.json", true);
  try {
    st.min_version = j.value("min_version", st.min_version);
    st.dev_otp = j.value("dev_otp", st.dev_otp);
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
        Clan clan{c.at("id").get<int>(), c.value("name", "")};
        s.clans[clan.id] = clan;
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
        if (s.players.count(pl.id)) throw std::runtime_error("duplicate player id " + std::to_string(pl.id));
        s.next_player_id = std::max(s.next_player_id, pl.id + 1);
        s.players[pl.id] = std::move(pl);
      }
    } catch (const std::exception& e) {
      throw std::runtime_error("sandbox: players.json: " + std::string(e.what()));
    }
  }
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

int64_t State::today() const {
  using namespace std::chrono;
  return duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24 + day_offset;
}

Player* State::Find(int id) {
  auto it = players.find(id);
  return it == players.end() ? nullptr : &it->second;
}

Player* State::FindByMobile(const std::string& mobile) {
  if (mobile.empty()) return nullptr;
  for (auto& [id, p] : players)
    if (p.mobile == mobile) return &p;
  return nullptr;
}

Player* State::FindByToken(const std::string& token) {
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

Player& State::Create() {
  static thread_local std::mt19937_64 rng(std::random_device{}());
  Player p;
  p.id = next_player_id++;
  p.name = "Player " + std::to_string(p.id);
  p.money = settings.new_player;
  do {
    p.ref_code = RandomRefCode(rng);
  } while (FindByRefCode(p.ref_code));
  return players[p.id] = std::move(p);
}

Paise* State::Wallet(Player& p, const std::string& name) {
  if (name == "wm") return &p.money.wm;
  if (name == "own_money") return &p.money.own_money;
  if (name == "rewarded_money") return &p.money.rewarded_money;
  if (name == "deposited_money") return &p.money.deposited_money;
  if (name == "super_winnings") return &p.money.super_winnings;
  return nullptr;
}

}  // namespace arena::sandbox
