#pragma once
// What an endpoint of the sandbox needs: the request's form, the signed-in
// player, the state (the caller holds the sandbox's lock), the results'
// book, the server time and the answer helpers. Every endpoint is a
// `json(Call&)`; a file lists its endpoints and the sandbox adds them with
// one line:
//
//   std::vector<EndpointDef> JoinEndpoints() {
//     return {{"store/join_contest", Auth::kPlayer, true, JoinContest}};
//   }
#include <httplib.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sandbox/State.h"

namespace arena::sandbox {

using nlohmann::json;

json Ok();
json Fail(const std::string& status, const std::string& error);
// Rupees as the client reads them: a whole number when there is no fraction.
json Money(Paise p);
json OrNull(const std::string& s);
std::string RandomHex(size_t bytes);
// Compares in time that does not depend on where the texts differ.
bool SameSecret(const std::string& a, const std::string& b);

// Form fields of a URL-encoded or multipart post (and the query of a GET).
struct Form {
  const httplib::Request& req;
  std::string Get(const std::string& key) const {
    if (req.has_param(key)) return req.get_param_value(key);
    auto it = req.files.find(key);
    if (it != req.files.end() && it->second.filename.empty()) return it->second.content;
    return {};
  }
  const httplib::MultipartFormData* File(const std::string& key) const {
    auto it = req.files.find(key);
    if (it == req.files.end() || it->second.filename.empty()) return nullptr;
    return &it->second;
  }
};

enum class Auth {
  kNone,       // no login token in the form
  kPlayer,     // "player_id" and "login_token" must belong together
  kTokenOnly,  // "player_id" names someone else; the token must be a live one
};

struct Results;

struct Call {
  Form form;
  Player* me = nullptr;  // set for Auth::kPlayer and Auth::kTokenOnly
  State& state;
  std::mt19937_64& rng;
  Results& results;
  int64_t now = 0;  // unix seconds, moved on by the state's day offset
};

// Whether the post's "high_score" is the app's fixed token (any text when
// the settings name none).
bool SentFixedToken(const Call& c);

struct EndpointDef {
  std::string key;  // "store/<endpoint>" or "clan/<endpoint>"
  Auth auth;
  bool checkVersion;
  std::function<json(Call&)> handler;
};

// sandbox/Join.cpp: the prize chart, contest and battle joins, lives and the
// balance; its seed contests go into a state that has none.
std::vector<EndpointDef> JoinEndpoints();
void SeedJoinContests(State& state);

// sandbox/Clans.cpp: teams, team contests and clan invitations.
std::vector<EndpointDef> ClanEndpoints();

// sandbox/Results.cpp: score posts, leaderboards, the player's contests and
// the challenges (but the contest score post, which bot battles share).
std::vector<EndpointDef> ResultEndpoints();

}  // namespace arena::sandbox
