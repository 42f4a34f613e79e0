/*
 * Serves an in-memory score board and a small reverse geocoder over HTTP. AddRankingRoutes builds
 * one Board and shares it between the two ranking handlers. Each handler reads its values with
 * Field, checks them with Count and CountryCode, and answers through Refuse at the first bad one,
 * so the board is locked and touched only once the input holds. The geocoder shares no state with
 * the board: it parses a coordinate pair and looks it up in a fixed table.
 */
#include "sandbox/Ranking.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace arena::sandbox {

namespace {

using nlohmann::json;

struct Runner {
  std::string name, avatar, country;
  long long score = 0;
  long long win = 0, lose = 0, fail = 0;
};

struct Board {
  // Guards `tables`; both handlers hold it for as long as they touch the map or a Runner inside
  // it.
  std::mutex mu;
  // By table, then by device (seeded runners under ids of their own).
  std::map<std::string, std::map<std::string, Runner>> tables;
};

// Fills the board without taking the lock, since no handler has the pointer yet.
std::shared_ptr<Board> SeededBoard() {
  auto board = std::make_shared<Board>();
  const struct {
    const char* name;
    const char* country;
    long long score;
  } seed[] = {{"Aarav", "IN", 2400}, {"Diya", "IN", 1800}, {"Kabir", "IN", 1200}, {"Meera", "IN", 650},
              {"Rohan", "IN", 300},  {"Emma", "US", 2100}, {"Liam", "US", 900},   {"Yui", "JP", 1500}};
  int n = 0;
  // The counter goes up before use, so the ids run from seed-1 to seed-8. Only this one table is
  // seeded; win, lose and fail stay 0.
  for (const auto& s : seed)
    board->tables["useFerrowick"]["seed-" + std::to_string(++n)] = Runner{s.name, "Null", s.country, s.score};
  return board;
}

// A parameter wins over a multipart part of the same name, and a part with a file name is passed
// over. A missing field and an empty one both come back as "", so callers refuse them alike.
std::string Field(const httplib::Request& req, const std::string& key) {
  if (req.has_param(key)) return req.get_param_value(key);
  auto it = req.files.find(key);
  if (it != req.files.end() && it->second.filename.empty()) return it->second.content;
  return {};
}

// A whole number in [0, max]; nothing otherwise.
std::optional<long long> Count(const std::string& text, long long max) {
  long long v = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or plus sign and reports overflow in `ec`. Comparing `ptr`
  // with the end refuses trailing text: "12" passes, "12a" stops at the "a" and gives nothing.
  auto r = std::from_chars(text.data(), end, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != end || v < 0 || v > max) return std::nullopt;
  return v;
}

// Takes the literal "Null" or exactly two capital ASCII letters: "IN" passes, while "in", "IND"
// and an empty text do not.
bool CountryCode(const std::string& c) {
  if (c == "Null") return true;
  return c.size() == 2 && std::all_of(c.begin(), c.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; });
}

void Send(httplib::Response& res, const json& body, int status = 200) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void Refuse(httplib::Response& res, const std::string& error) {
  Send(res, json{{"status", "FAIL"}, {"error", error}}, 400);
}

// Checks every field before the lock, so a refused post leaves no empty table or runner behind.
void PostScore(Board& board, const httplib::Request& req, httplib::Response& res) {
  const std::string table = Field(req, "table"), id = Field(req, "idUser"), country = Field(req, "country");
  if (table.empty() || table.size() > 64) return Refuse(res, "table");
  if (id.empty() || id == "Null" || id.size() > 128) return Refuse(res, "idUser");
  if (!CountryCode(country)) return Refuse(res, "country");
  auto score = Count(Field(req, "score"), 1'000'000'000);
  if (!score) return Refuse(res, "score");
  long long counts[3];
  const char* names[3] = {"win", "lose", "fail"};
  for (int i = 0; i < 3; ++i) {
    auto c = Count(Field(req, names[i]), 1'000'000);
    if (!c) return Refuse(res, names[i]);
    counts[i] = *c;
  }
  std::lock_guard<std::mutex> lock(board.mu);
  // Creates the table and the runner on a first post; a new runner starts at score 0.
  Runner& r = board.tables[table][id];
  r.name = Field(req, "name").substr(0, 64);
  r.avatar = Field(req, "avatar").substr(0, 512);
  r.country = country;
  // Only a better score replaces the stored one: with 900 stored, a post of 700 leaves 900 and is
  // answered with 900. The three counts below are overwritten instead, so a post carries totals,
  // not increments.
  r.score = std::max(r.score, *score);
  r.win = counts[0];
  r.lose = counts[1];
  r.fail = counts[2];
  Send(res, json{{"status", "OK"}, {"score", r.score}});
}

void CountryRanking(Board& board, const httplib::Request& req, httplib::Response& res) {
  const std::string table = Field(req, "table"), country = Field(req, "country");
  // A limit of 0 is valid and gives an empty list; 101 is refused.
  auto limit = Count(Field(req, "limit"), 100);
  if (table.empty()) return Refuse(res, "table");
  if (!limit) return Refuse(res, "limit");
  if (!CountryCode(country)) return Refuse(res, "country");
  std::vector<Runner> rows;
  {
    std::lock_guard<std::mutex> lock(board.mu);
    // Uses find, not [], so asking for an unknown table answers an empty list without creating it.
    // Matching rows are copied out, which lets the sort run after the lock is released.
    auto t = board.tables.find(table);
    if (t != board.tables.end())
      for (const auto& [id, r] : t->second)
        if (r.country == country) rows.push_back(r);
  }
  // Equal scores keep the map's order, that is by id.
  std::stable_sort(rows.begin(), rows.end(), [](const Runner& a, const Runner& b) { return a.score > b.score; });
  if (rows.size() > static_cast<size_t>(*limit)) rows.resize(static_cast<size_t>(*limit));
  json players = json::array();
  for (const Runner& r : rows) players.push_back({{"name", r.name}, {"avatar", r.avatar}, {"score", r.score}});
  Send(res, json{{"status", "OK"}, {"players", players}});
}

// Google's answer shape, with only the country component; a handful of
// countries by a box around each.
void ReverseGeocode(const httplib::Request& req, httplib::Response& res) {
  const std::string latlng = req.has_param("latlng") ? req.get_param_value("latlng") : std::string();
  const size_t comma = latlng.find(',');
  double lat = 0, lng = 0;
  bool ok = comma != std::string::npos;
  if (ok) {
    const char* a = latlng.data();
    auto r1 = std::from_chars(a, a + comma, lat);
    auto r2 = std::from_chars(a + comma + 1, a + latlng.size(), lng);
    // Both numbers must use up their whole side of the comma, so "28.6,77.2" passes and "28.6,
    // 77.2" fails on the space. A NaN fails the range comparisons too.
    ok = r1.ec == std::errc() && r1.ptr == a + comma && r2.ec == std::errc() && r2.ptr == a + latlng.size() &&
         lat >= -90 && lat <= 90 && lng >= -180 && lng <= 180;
  }
  if (!ok) return Send(res, json{{"results", json::array()}, {"status", "INVALID_REQUEST"}});
  static const struct {
    const char* code;
    const char* name;
    double south, north, west, east;
  } kCountries[] = {{"IN", "India", 6, 36, 68, 98},          {"SA", "Saudi Arabia", 16, 32, 34, 56},
                    {"JP", "Japan", 24, 46, 123, 146},       {"GB", "United Kingdom", 49.9, 59, -8, 2},
                    {"US", "United States", 24, 50, -125, -66}};
  // The first box that holds the point wins, edges included: 28.6,77.2 lies within 6 to 36 and 68
  // to 98 and answers IN.
  for (const auto& c : kCountries) {
    if (lat < c.south || lat > c.north || lng < c.west || lng > c.east) continue;
    json component{{"long_name", c.name}, {"short_name", c.code}, {"types", {"country", "political"}}};
    json result{{"address_components", json::array({component})}, {"formatted_address", c.name}};
    return Send(res, json{{"results", json::array({result})}, {"status", "OK"}});
  }
  Send(res, json{{"results", json::array()}, {"status", "ZERO_RESULTS"}});
}

}  // namespace

// The lambdas hold the shared_ptr by value, so the board lives as long as the server keeps either
// route.
void AddRankingRoutes(httplib::Server& server) {
  std::shared_ptr<Board> board = SeededBoard();
  server.Post("/ranking/post_score",
              [board](const httplib::Request& req, httplib::Response& res) { PostScore(*board, req, res); });
  server.Post("/ranking/country_ranking",
              [board](const httplib::Request& req, httplib::Response& res) { CountryRanking(*board, req, res); });
  server.Get("/maps/api/geocode/json", ReverseGeocode);
}

}  // namespace arena::sandbox
