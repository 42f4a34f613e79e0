/*
 * Serves a mobile game's store, clan and payment requests from a state held in memory, over HTTP
 * on the loopback address. A post goes from its route to Serve, which finds the handler by name,
 * takes `mu`, lets Answer check maintenance, app version and login before the handler runs, and
 * then has Persist save what changed. The payment page, its callback and the pictures have routes
 * of their own and take the lock themselves. Handlers run with `mu` held, so neither they nor an
 * edit callback may call a Sandbox method that locks it. The state outlives Stop, so a later Start
 * goes on with the same players.
 */
#include "sandbox/Sandbox.h"

#include "sandbox/Battle.h"
#include "sandbox/Ranking.h"
#include "sandbox/Results.h"

#include <httplib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "sandbox/Endpoints.h"
#include "sandbox/Lobby.h"

#ifndef ARENA_SANDBOX_DATA_DIR
// A build may set its own folder; this fallback is relative, so it depends on the directory the
// program runs in.
#define ARENA_SANDBOX_DATA_DIR "sandbox/data"
#endif

namespace arena::sandbox {

namespace {

using nlohmann::json;

constexpr const char* kNoLoginText = "Your session has ended. Please sign in again.";
constexpr const char* kUnknownAppText = "This copy of the app could not be verified. Please update it.";


// Takes ASCII digits only and an exact length. IssueCode and Withdraw cut the last four digits off
// numbers that passed this test, and count on that length.
bool IsDigits(const std::string& s, size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Compares the eight signature bytes and asks for at least one byte more; the picture itself is
// not decoded.
bool IsPng(const std::string& bytes) { return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0; }

// Length the way the client's text fields count it (UTF-16 units); -1 for
// text that is not UTF-8.
int Utf16Length(const std::string& s) {
  int units = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length of the sequence: 0xC3 >> 5 is 6, so two bytes. A
    // stray continuation byte such as 0xA9 fits no case, gives 0 and ends the count with -1.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length test comes before the continuation bytes are read, so a sequence cut off at the
    // end of the text is refused instead of read past.
    if (n == 0 || i + n > s.size()) return -1;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return -1;
    // Four-byte sequences lie outside the basic plane and take a surrogate pair in UTF-16: one
    // ASCII letter and one emoji count as 1 + 2 = 3.
    units += n == 4 ? 2 : 1;
    i += n;
  }
  return units;
}

// Escapes both kinds of quote too, so the result fits attribute values as well as text. It writes
// to a new string in one pass, so the ampersands it adds are not escaped again.
std::string HtmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

json Ok() { return {{"status", "success"}}; }
json Fail(const std::string& status, const std::string& error) { return {{"status", status}, {"error", error}}; }

// Turns paise into rupees, as an integer when nothing is left over and as a fraction otherwise:
// 12500 becomes 125 and 12550 becomes 125.5.
json Money(Paise p) {
  if (p % 100 == 0) return p / 100;
  return static_cast<double>(p) / 100.0;
}

json OrNull(const std::string& s) { return s.empty() ? json(nullptr) : json(s); }

// Looks at each byte even after a difference, so the time taken does not tell how much of a guess
// was right. Two empty strings count as equal; callers therefore rule out an empty secret first.
bool SameSecret(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// The app's token travels in the form field "high_score". An empty setting turns the check off.
bool SentFixedToken(const Call& c) {
  const std::string& token = c.state.settings.fixed_token;
  return token.empty() || SameSecret(c.form.Get("high_score"), token);
}

// Gives two characters for each byte, so the 24 bytes of a login token make 48 characters. It
// draws on std::random_device rather than on the Mersenne Twister in Impl, whose output can be
// predicted once enough of it is seen.
std::string RandomHex(size_t bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device rd;
  std::string out;
  for (size_t i = 0; i < bytes; ++i) {
    unsigned v = rd() & 0xFF;
    out += kHex[v >> 4];
    out += kHex[v & 0xF];
  }
  return out;
}

// What the server keeps between requests. `codes`, `orders` and `lastOtp` lie outside `state` and
// so outside the saved text: a restart of the program drops open codes and payment pages.
struct Sandbox::Impl {
  // The mobile is kept with the code because a code proves just the number it was issued for;
  // LoginWithOtp compares it before giving a guest that number.
  struct PendingCode {
    int64_t code = 0;
    std::string mobile;
  };
  struct Order {
    int player = 0;
    int64_t amount = 0;  // whole rupees
  };

  mutable std::mutex mu;  // guards everything below but the server lifecycle
  State state;
  std::map<int, PendingCode> codes;             // player id -> code awaiting its check
  std::map<std::string, std::string> lastOtp;  // mobile -> last code issued
  std::map<std::string, Order> orders;          // open payment pages
  std::mt19937_64 rng{std::random_device{}()};
  std::unordered_map<std::string, EndpointDef> endpoints;  // by "store/<endpoint>" and the like
  std::map<std::string, std::pair<int, int>> losing;  // endpoint -> answers to lose, their status
  BotBattles battles;
  std::string stateFile;   // empty = memory only
  bool stateRead = false;  // the file is read at the first Start only
  std::string savedText;   // what the file holds now, to skip writes that change nothing
  LobbyState lobby = LobbyState::Seed();  // games, contests and cosmetics (sandbox/Lobby.h)

  std::mutex logMu;
  std::function<void(const std::string&)> logSink;

  // Keeps Start and Stop from overlapping. Where both locks are needed, this one is taken before
  // `mu`.
  std::mutex lifeMu;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  // Atomic because running(), BaseUrl() and WithBase read it without `lifeMu`; -1 stands for a
  // stopped server.
  std::atomic<int> port{-1};

  // The order matters: the join's endpoints must be registered before "store/join_bot" is taken
  // over below, and the join's contests must be seeded before Results::Seed adds its own, or the
  // emptiness test would skip them. The state file is read later, by Start.
  explicit Impl(const std::string& dataDir) : state(State::Load(dataDir)) {
    AddEndpoints({
        {"store/signup", Auth::kNone, true, Own(&Impl::Signup)},
        {"store/guest_signup", Auth::kNone, true, Own(&Impl::GuestSignup)},
        {"store/login_with_otp", Auth::kNone, true, Own(&Impl::LoginWithOtp)},
        {"store/guest_login", Auth::kNone, true, Own(&Impl::GuestLogin)},
        {"store/facebook_login", Auth::kNone, true, Own(&Impl::FacebookLogin)},
        {"store/logout", Auth::kNone, false, Own(&Impl::Logout)},
        {"store/set_firebase_token", Auth::kPlayer, true, Own(&Impl::SetFirebaseToken)},
        {"store/get_profile", Auth::kPlayer, true, Own(&Impl::GetProfile)},
        {"store/change_name", Auth::kPlayer, true, Own(&Impl::ChangeName)},
        {"store/others_profile", Auth::kTokenOnly, true, Own(&Impl::OthersProfile)},
        {"clan/invite", Auth::kPlayer, true, Own(&Impl::Invite)},
        {"store/insert_kyc", Auth::kPlayer, true, Own(&Impl::InsertKyc)},
        {"store/upload_profile_pic", Auth::kPlayer, true, Own(&Impl::UploadProfilePic)},
        {"store/cash_back", Auth::kNone, true, Own(&Impl::CashBack)},
        {"paytm_controller/wm_withdraw", Auth::kPlayer, true, Own(&Impl::WmWithdraw)},
        {"paytm_controller/super_withdraw", Auth::kPlayer, true, Own(&Impl::SuperWithdraw)},
        {"store/daily_rewards", Auth::kPlayer, true, Own(&Impl::DailyRewards)},
        {"store/claim_rewards", Auth::kPlayer, true, Own(&Impl::ClaimRewards)},
        {"store/spin_wheel", Auth::kPlayer, true, Own(&Impl::SpinWheel)},
        {"store/add_ref_code", Auth::kPlayer, true, Own(&Impl::AddRefCode)},
        {"store/update_rating", Auth::kPlayer, true, Own(&Impl::UpdateRating)},
        {"store/send_player_money", Auth::kPlayer, true, Own(&Impl::SendPlayerMoney)},
        {"store/get_live_leaderboard", Auth::kPlayer, true, Own(&Impl::LiveLeaderboard)},
        {"store/insert_contest_score", Auth::kPlayer, true, Own(&Impl::ContestScore)},
        {"store/send_games", Auth::kNone, true, Own(&Impl::SendGamesEp)},
        {"store/notify_contest_end", Auth::kPlayer, true, Own(&Impl::NotifyContestEndEp)},
        {"store/get_active_contests", Auth::kNone, true, Own(&Impl::ActiveContestsEp)},
        {"clan/get_active_contests", Auth::kNone, true, Own(&Impl::ClanContestsEp)},
        {"store/buy_cosmetics", Auth::kPlayer, true, Own(&Impl::BuyCosmeticsEp)},
        {"store/select_cosmetics", Auth::kPlayer, true, Own(&Impl::SelectCosmeticsEp)},
    });
    AddEndpoints(ResultEndpoints());
    AddEndpoints(JoinEndpoints());
    // One "join_bot": the join's handler charges the fee and opens the contest
    // with its salt; the battles add the bot that the live leaderboard and the
    // score post then know.
    joinBotOfJoin = std::move(endpoints.at("store/join_bot").handler);
    // Replaces just the handler, which the move above has emptied. The entry keeps the login and
    // version rules it was registered with.
    endpoints.at("store/join_bot").handler = Own(&Impl::JoinBot);
    AddEndpoints(ClanEndpoints());
    if (state.contests.empty()) SeedJoinContests(state);
    LinkJoinContests(lobby, state);
    results = Results::Seed(state, NowSeconds());
  }

  // A name is served by one handler: a second one is a wiring mistake.
  void AddEndpoints(std::vector<EndpointDef> defs) {
    for (EndpointDef& d : defs) {
      // Copied before `d` is moved away, since the error text below still needs the name.
      std::string key = d.key;
      // emplace keeps the entry that is already there and reports the clash; the exception then
      // leaves the constructor, so a sandbox with a doubled name never comes up.
      if (!endpoints.emplace(key, std::move(d)).second)
        throw std::logic_error("sandbox: endpoint " + key + " is registered twice");
    }
  }

  // Wraps a member function as an endpoint handler. The lambda holds `this`, which stays valid
  // because Impl lives on the heap behind the Sandbox's pointer and, with its mutexes, can be
  // neither copied nor moved.
  std::function<json(Call&)> Own(json (Impl::*handler)(Call&)) {
    return [this, handler](Call& c) { return (this->*handler)(c); };
  }

  // ---- contests and results (sandbox/Results.cpp) ---------------------------

  Results results;  // seeded beside the join's contests, in the constructor

  // The real clock moved by the days AdvanceDays has added: an offset of 2 puts it 172800 seconds
  // ahead.
  int64_t NowSeconds() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count() + state.day_offset * 86400;
  }

  // Has a lock of its own, so it can be called with or without `mu`. The sink runs under `logMu`,
  // and often under `mu` as well, so it must not log, replace the sink or call back into a Sandbox
  // method that locks the state.
  void Log(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMu);
    if (logSink) {
      logSink(line);
    } else {
      std::printf("[sandbox] %s\n", line.c_str());
      // Output to a pipe is buffered in blocks; the flush makes a one-time code show up at once.
      std::fflush(stdout);
    }
  }

  // ---- the state file ------------------------------------------------------

  // Reads the state file over the seed, once. Called under mu.
  void ReadStateFile() {
    // Without a path `stateRead` stays false, and that also keeps Persist from writing.
    if (stateRead || stateFile.empty()) return;
    stateRead = true;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::exists(stateFile, ec)) {
      Log("state file " + stateFile + " not there yet; starting from the seed");
      // Takes the seed as already saved, so no file appears until something differs from it.
      savedText = state.SaveText();
      return;
    }
    std::string text;
    bool read = false;
    if (std::ifstream in{stateFile, std::ios::binary}) {
      std::ostringstream all;
      all << in.rdbuf();
      text = all.str();
      read = !in.bad();
    }
    if (read && state.RestoreText(text)) {
      savedText = std::move(text);
      Log("state restored from " + stateFile + " (" + std::to_string(state.players.size()) + " players)");
      return;
    }
    // Never the content or the parser's message: the file holds login tokens.
    std::string aside = stateFile + ".unreadable";
    // Looks for the first free name (".unreadable", then ".unreadable-1", "-2" and so on), so a
    // file set aside earlier is not overwritten.
    for (int n = 1; fs::exists(aside, ec); ++n) aside = stateFile + ".unreadable-" + std::to_string(n);
    fs::rename(stateFile, aside, ec);
    // The message below still needs the name when the next line clears it.
    const std::string file = stateFile;
    if (ec) stateFile.clear();  // never write over a file that could not be kept
    Log("state file " + file + " is not a saved sandbox state; " +
        (ec ? "could not move it aside (" + ec.message() + "), so nothing will be saved"
            : "moved it to " + aside) +
        "; starting from the seed");
    savedText = state.SaveText();
  }

  // Writes the whole state when it changed: a temporary file in the same
  // folder, then a rename over the old one. Called under mu.
  void Persist() {
    // A file that has not been read yet must not be written: EditPlayer or AdvanceDays before the
    // first Start would otherwise replace the saved state with the seed.
    if (stateFile.empty() || !stateRead) return;
    std::string text = state.SaveText();
    // Requests that only read end here; they cost the building of the text but no disk write.
    if (text == savedText) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(stateFile);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    // Same folder means same file system, which rename needs to swap the files in one step.
    // mkstemp writes the final name over the six X's, so `temp` holds the real path afterwards.
    std::string temp = stateFile + ".XXXXXX";
    int fd = ::mkstemp(temp.data());  // created with mode 0600
    if (fd < 0) {
      Log("cannot write state file " + stateFile + ": " + std::strerror(errno));
      return;
    }
    // The mode given at creation passes through the umask; this sets it outright. The file holds
    // login tokens, so no other user may read it.
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    for (size_t done = 0; ok && done < text.size();) {
      // One call may write just a part, so `done` moves on by what was taken. An interrupted call
      // is repeated; a return of 0 counts as a failure, which keeps the loop from spinning.
      ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the state file; otherwise a crash could
    // leave the right name on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // Saved here because close may overwrite errno.
    int err = ok ? 0 : errno;
    // close stands first so that an earlier failure cannot skip it and leak the descriptor.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), stateFile.c_str()) != 0) {
      ok = false;
      err = errno;
    }
    if (!ok) {
      ::unlink(temp.c_str());
      Log("cannot write state file " + stateFile + ": " + std::strerror(err ? err : errno));
      return;
    }
    // Set only after the rename has worked, so a failed write is tried again at the next Persist.
    savedText = std::move(text);
  }

  // ---- request plumbing --------------------------------------------------

  static void Send(httplib::Response& res, const json& answer, int httpStatus = 200) {
    res.status = httpStatus;
    res.set_content(answer.dump(), "application/json");
  }

  // Takes a post from its endpoint name to the sent answer: 404 for an unknown name, 500 when the
  // handler or the saving throws. The table does not change after the constructor, so the lookup
  // needs no lock.
  void Serve(const std::string& key, const httplib::Request& req, httplib::Response& res) {
    auto it = endpoints.find(key);
    if (it == endpoints.end()) {
      Log(req.method + " " + req.path + " -> unknown endpoint");
      Send(res, Fail("failed", "Unknown endpoint"), 404);
      return;
    }
    json answer;
    int lostStatus = 0;
    try {
      // Held over the handler and the saving together, so requests change the state one at a time
      // and no other request's change slips into the saved text.
      std::lock_guard<std::mutex> lock(mu);
      answer = Answer(it->second, Form{req});
      Persist();
      // The answer is dropped after the work is done and saved, so the client's second try meets a
      // server that already carried out the first. With a count of 2, two answers are lost and the
      // third arrives.
      if (auto lost = losing.find(key); lost != losing.end() && lost->second.first > 0) {
        --lost->second.first;
        lostStatus = lost->second.second;
      }
    } catch (const std::exception& e) {
      Log(req.method + " " + req.path + " -> internal error: " + e.what());
      Send(res, Fail("failed", "Internal sandbox error"), 500);
      return;
    }
    // Only the path and the status word: forms and answers carry tokens.
    Log(req.method + " " + req.path + " -> " + answer.value("status", std::string()) +
        (lostStatus ? " (answer lost: " + std::to_string(lostStatus) + ")" : ""));
    if (lostStatus) {
      res.status = lostStatus;
      res.set_content("<html><body>Bad Gateway</body></html>", "text/html");
      return;
    }
    Send(res, answer);
  }

  // Checks from the general to the particular: an outdated app is told to update even if its
  // session has ended too. Handlers registered with kPlayer or kTokenOnly can rely on `me` being
  // set; with kNone it is null.
  json Answer(const EndpointDef& ep, const Form& form) {
    if (state.settings.maintenance) return Fail("maintain_break", "The game is under maintenance.");
    if (ep.checkVersion) {
      auto version = ParseWholeNumber(form.Get("version_no"));
      // A missing or unreadable version counts as old.
      if (!version || *version < state.settings.min_version) {
        return {{"status", "old_version"},
                {"error", "A new version of the app is available."},
                {"link", WithBase(state.settings.update_link)},
                {"features", state.settings.update_features}};
      }
    }
    Call call{form, nullptr, state, rng, results, NowSeconds()};
    if (ep.auth == Auth::kPlayer) {
      auto id = ParseWholeNumber(form.Get("player_id"));
      Player* p = id ? state.Find(static_cast<int>(*id)) : nullptr;
      const std::string token = form.Get("login_token");
      // An empty stored token means signed out. It is ruled out before the comparison, since an
      // empty token sent along would equal it.
      if (!p || p->login_token.empty() || !SameSecret(p->login_token, token))
        return Fail("no_login", kNoLoginText);
      call.me = p;
    } else if (ep.auth == Auth::kTokenOnly) {
      // Here the token alone names the caller, which leaves "player_id" free to mean somebody
      // else, as in OthersProfile.
      call.me = state.FindByToken(form.Get("login_token"));
      if (!call.me) return Fail("no_login", kNoLoginText);
    }
    return ep.handler(call);
  }

  // Settings may name sandbox addresses as "{base}..." since the port is only
  // known once it listens.
  std::string WithBase(std::string text) const {
    // The base ends in a slash, so a setting goes on right after the placeholder without one. The
    // loop steps over the text it has put in and so does not search it again.
    const std::string base = "http://127.0.0.1:" + std::to_string(port.load()) + "/";
    for (size_t at = 0; (at = text.find("{base}", at)) != std::string::npos; at += base.size())
      text.replace(at, 6, base);
    return text;
  }

  // ---- sign-in -----------------------------------------------------------

  void IssueCode(Player& p, const std::string& mobile) {
    std::uniform_int_distribution<int64_t> dist(100000, 999999);
    int64_t code = dist(rng);
    codes[p.id] = {code, mobile};
    lastOtp[mobile] = std::to_string(code);
    // A real server would text it; here the developer reads it off the log.
    Log("one-time code for player " + std::to_string(p.id) + " (mobile ending " + mobile.substr(mobile.size() - 4) +
        "): " + std::to_string(code));
  }

  // The last step of each sign-in. The new token replaces the old one, which ends a session still
  // open on another device.
  json LoginAnswer(Player& p) {
    p.login_token = RandomHex(24);
    json row = {{"id", p.id},
                {"clan_id", p.clan_id},
                {"name", p.name},
                {"profile_pic", OrNull(p.profile_pic)},
                {"fb_pic_url", OrNull(p.fb_pic_url)},
                {"login_token", p.login_token},
                {"is_new", p.is_new ? 1 : 0},
                {"ref_code", p.ref_code}};
    // Cleared after the row was built, so the client sees is_new as 1 in one answer only.
    p.is_new = false;
    return {{"status", "success"}, {"error", ""}, {"row", json::array({row})}};
  }

  Player& NewRegistered(const std::string& mobile) {
    Player& p = state.Create();
    p.mobile = mobile;
    return p;
  }

  // Known and new numbers take the same path and get the same kind of answer. The client sends the
  // returned player_id back to LoginWithOtp together with the code.
  json Signup(Call& c) {
    const std::string mobile = c.form.Get("mobile");
    if (!IsDigits(mobile, 10)) return Fail("failed", "Please enter a valid 10-digit mobile number.");
    Player* p = state.FindByMobile(mobile);
    if (!p) p = &NewRegistered(mobile);
    const std::string push = c.form.Get("firebase_token");
    // A sign-in without a push token leaves the stored one as it is.
    if (!push.empty()) p->firebase_token = push;
    IssueCode(*p, mobile);
    return {{"status", "success"}, {"player_id", p->id}};
  }

  // The answer's player_id can differ from the one posted: it is the number's own account if there
  // is one, else the guest, else a new player. The code is stored under that id, so the next post
  // must use it.
  json GuestSignup(Call& c) {
    const std::string mobile = c.form.Get("mobile");
    if (!IsDigits(mobile, 10)) return Fail("failed", "Please enter a valid 10-digit mobile number.");
    auto id = ParseWholeNumber(c.form.Get("player_id"));
    Player* p = state.FindByMobile(mobile);  // a known number signs in to its own account
    if (!p) {
      Player* guest = id ? state.Find(static_cast<int>(*id)) : nullptr;
      if (guest && guest->is_guest) {
        // The number becomes the guest's only once the code sent to it is checked.
        guest->pending_mobile = mobile;
        p = guest;
      } else {
        p = &NewRegistered(mobile);
      }
    }
    const std::string push = c.form.Get("firebase_token");
    if (!push.empty()) p->firebase_token = push;
    IssueCode(*p, mobile);
    return {{"status", "success"}, {"player_id", p->id}};
  }

  json LoginWithOtp(Call& c) {
    // Before the code: a post without the app's token uses no code up.
    if (!SentFixedToken(c)) return Fail("failed", kUnknownAppText);
    auto id = ParseWholeNumber(c.form.Get("player_id"));
    Player* p = id ? state.Find(static_cast<int>(*id)) : nullptr;
    auto pending = p ? codes.find(p->id) : codes.end();
    auto otp = ParseWholeNumber(c.form.Get("otp"));
    auto dev = ParseWholeNumber(state.settings.dev_otp);
    // The developer's code works in place of the issued one, but it too needs a code that is
    // waiting for this player. A wrong entry leaves the waiting code in place for another try.
    bool match = pending != codes.end() && otp && (*otp == pending->second.code || (dev && *otp == *dev));
    if (!match) return Fail("not_match", "OTP does not match, please try again.");
    // The guest becomes a registered player here, and keeps the same id, only if the code was
    // issued for the very number that is pending.
    if (!p->pending_mobile.empty() && p->pending_mobile == pending->second.mobile) {
      p->mobile = p->pending_mobile;
      p->is_guest = false;
      p->pending_mobile.clear();
    }
    // A code signs in once. The iterator is invalid from here on, so it has to be read before.
    codes.erase(pending);
    return LoginAnswer(*p);
  }

  // Finds a returning guest by the device's push token. Without a token nothing can match, so each
  // such sign-in makes a new guest. A guest who has registered a number is no longer found this
  // way.
  json GuestLogin(Call& c) {
    if (!state.settings.guest_login) return Fail("guest_not_allowed", "Please sign in with your mobile number.");
    const std::string push = c.form.Get("firebase_token");
    Player* p = nullptr;
    if (!push.empty()) {
      for (auto& [pid, pl] : state.players)
        if (pl.is_guest && pl.firebase_token == push) p = &pl;
    }
    if (!p) {
      p = &state.Create();
      p->is_guest = true;
      p->name = "Guest " + std::to_string(p->id);
      p->firebase_token = push;
    }
    return LoginAnswer(*p);
  }

  // Looks the token up in the settings and calls no outside service. An empty token is refused
  // even if it were listed, since it would match players who have never signed in this way.
  json FacebookLogin(Call& c) {
    const std::string token = c.form.Get("accessToken");
    auto acc = state.settings.facebook_accounts.find(token);
    if (token.empty() || acc == state.settings.facebook_accounts.end())
      return Fail("failed", "Facebook sign-in failed, please try again.");
    Player* p = nullptr;
    for (auto& [pid, pl] : state.players)
      if (pl.facebook_token == token) p = &pl;
    if (!p) {
      p = &state.Create();
      p->facebook_token = token;
      p->name = acc->second.name;
      p->fb_pic_url = acc->second.fb_pic_url;
    }
    const std::string push = c.form.Get("firebase_token");
    if (!push.empty()) p->firebase_token = push;
    return LoginAnswer(*p);
  }

  json Logout(Call& c) {
    // The sign-out post carries no token, so it cannot prove who sends it; the
    // session is ended only when a matching token comes along.
    auto id = ParseWholeNumber(c.form.Get("player_id"));
    Player* p = id ? state.Find(static_cast<int>(*id)) : nullptr;
    const std::string token = c.form.Get("login_token");
    // The answer is a success whether or not the token matched, so the client can finish signing
    // out in either case.
    if (p && !token.empty() && SameSecret(p->login_token, token)) p->login_token.clear();
    return Ok();
  }

  json SetFirebaseToken(Call& c) {
    // Unlike the sign-ins, this stores an empty token too, which clears the old one.
    c.me->firebase_token = c.form.Get("firebase_token");
    return Ok();
  }

  // ---- profile -----------------------------------------------------------

  json GetProfile(Call& c) {
    const Player& p = *c.me;
    const Settings& s = state.settings;
    // Wallets go out in rupees, the joined and won counts as text, and unset texts as null. These
    // types are part of the answer's form, so keep them when a field changes.
    return {{"status", "success"},
            {"is_guest", p.is_guest ? 1 : 0},
            {"mobile", OrNull(p.mobile)},
            {"name", p.name},
            {"super_winnings", Money(p.money.super_winnings)},
            {"ref_amount", s.ref_amount},
            {"wm_string", s.wm_string},
            {"wm", Money(p.money.wm)},
            {"own_money", Money(p.money.own_money)},
            {"limit_string", s.limit_string},
            {"bonus_string", s.bonus_string},
            {"deposited_money", Money(p.money.deposited_money)},
            {"super_string", s.super_string},
            {"rewarded_money", Money(p.money.rewarded_money)},
            {"coins", p.money.coins},
            {"contest_joined", std::to_string(p.contest_joined)},
            {"contest_win", std::to_string(p.contest_win)},
            {"kyc_status", p.kyc_status},
            {"msg", p.kyc_msg},
            {"friends_code", OrNull(p.friends_code)},
            {"profile_pic", OrNull(p.profile_pic)},
            {"fb_pic_url", OrNull(p.fb_pic_url)}};
  }

  json ChangeName(Call& c) {
    const std::string name = c.form.Get("new_name");
    int len = Utf16Length(name);
    // Text that is not UTF-8 has the length -1 and is refused here as well. That matters beyond
    // the name itself: the JSON library throws when it has to write such text into an answer.
    if (len < 3 || len > 15) return Fail("failed", "Your name must be 3 to 15 characters long.");
    c.me->name = name;
    return Ok();
  }

  json OthersProfile(Call& c) {
    auto id = ParseWholeNumber(c.form.Get("player_id"));
    Player* p = id ? state.Find(static_cast<int>(*id)) : nullptr;
    if (!p) return Fail("failed", "Player not found.");
    json games = json::array();
    for (const GameScore& g : p->games)
      games.push_back({{"id", std::to_string(g.id)}, {"game_name", g.game_name}, {"highscore", g.highscore}});
    // A player without a clan, or with one that no longer exists, gets an empty clan name instead
    // of an error.
    auto clan = state.clans.find(p->clan_id);
    return {{"status", "success"},
            {"error", ""},
            {"name", p->name},
            {"clan_name", clan == state.clans.end() ? "" : clan->second.name},
            {"fb_pic_url", OrNull(p->fb_pic_url)},
            {"profile_pic", OrNull(p->profile_pic)},
            {"contest_joined", std::to_string(p->contest_joined)},
            {"contest_win", std::to_string(p->contest_win)},
            {"games", games}};
  }

  json Invite(Call& c) {
    if (c.me->clan_id == 0) return Fail("not_in_clan", "Join a clan before inviting players.");
    auto id = ParseWholeNumber(c.form.Get("toInvite_id"));
    Player* other = id ? state.Find(static_cast<int>(*id)) : nullptr;
    if (!other || other == c.me) return Fail("failed", "Player not found.");
    if (other->clan_id == c.me->clan_id) return Fail("failed", "This player is already in your clan.");
    // The invitation is noted with the player who sends it; the invited player's record stays as
    // it is.
    c.me->invited.push_back(other->id);
    return Ok();
  }

  // The checks come before the first change, so a refused submission leaves the player's status
  // and earlier data alone. With a status other than "pending" or "done" the form can be sent
  // again.
  json InsertKyc(Call& c) {
    Player& p = *c.me;
    if (p.kyc_status == "pending" || p.kyc_status == "done")
      return Fail("failed", "Your KYC has already been submitted.");
    KycSubmission k{c.form.Get("id_type"), c.form.Get("id_number"), c.form.Get("first_name"),
                    c.form.Get("last_name"), c.form.Get("mobile"),  c.form.Get("state"),
                    c.form.Get("dob")};
    for (const std::string* v : {&k.id_type, &k.id_number, &k.first_name, &k.last_name, &k.mobile, &k.state, &k.dob})
      if (v->empty()) return Fail("failed", "Please fill in every field.");
    const auto* front = c.form.File("file");
    const auto* back = c.form.File("file2");
    if (!front || !back || !IsPng(front->content) || !IsPng(back->content))
      return Fail("failed", "Please add both photos of your document.");
    if (front->content.size() > state.settings.max_upload_bytes ||
        back->content.size() > state.settings.max_upload_bytes)
      return Fail("failed", "The photos are too large.");
    // Just the sizes of the photos are kept, not the pictures.
    k.front_bytes = front->content.size();
    k.back_bytes = back->content.size();
    p.kyc = std::move(k);
    // The status goes straight to the one in the settings, so there is no separate approval step;
    // Withdraw opens when it is "done".
    p.kyc_status = state.settings.kyc_result;
    p.kyc_msg.clear();
    return Ok();
  }

  json UploadProfilePic(Call& c) {
    const auto* file = c.form.File("file");
    if (!file || !IsPng(file->content)) return Fail("failed", "Please choose a PNG picture.");
    if (file->content.size() > state.settings.max_upload_bytes) return Fail("failed", "The picture is too large.");
    Player& p = *c.me;
    // Must come before the name is replaced, or the old picture would stay in `uploads` with
    // nothing pointing to it. The growing serial gives each upload a new name, so a client that
    // caches by name does not show the old picture.
    if (!p.profile_pic.empty()) state.uploads.erase(p.profile_pic);
    // The stored name is ours, never the client's file name.
    p.profile_pic = "profile_" + std::to_string(p.id) + "_" + std::to_string(++state.upload_serial) + ".png";
    state.uploads[p.profile_pic] = file->content;
    return {{"status", "success"}, {"profile_pic", p.profile_pic}};
  }

  // ---- wallet ------------------------------------------------------------

  json CashBack(Call&) {
    json data = json::array();
    for (const DepositOffer& o : state.offers)
      data.push_back({{"deposits", o.deposits}, {"bonus", o.bonus}, {"coins", o.coins}});
    return {{"status", "success"}, {"data", data}};
  }

  // Serves both withdrawals; the member pointer picks the wallet. The balance changes after the
  // last check, so a refusal costs nothing.
  json Withdraw(Call& c, const std::string& address, Paise Balances::*wallet) {
    Player& p = *c.me;
    if (p.kyc_status != "done") return Fail("failed", "Please complete your KYC before withdrawing.");
    auto amount = ParseAmount(c.form.Get("amount"));
    if (!amount) return Fail("failed", "Please enter a valid amount.");
    const std::string number = c.form.Get("paytm_number");
    if (!IsDigits(number, 10)) return Fail("failed", "Please enter a valid 10-digit Paytm number.");
    Paise& balance = p.money.*wallet;
    // Compares in paise. An amount equal to the balance passes and leaves the wallet at 0.
    if (*amount > balance) return Fail("no_money", "Your balance is too low for this withdrawal.");
    balance -= *amount;
    // Keeps the last four of the ten digits: 0123456789 is stored as 6789.
    p.withdrawals.push_back({address, *amount, number.substr(6)});
    return {{"status", "success"}, {"rating", p.rating}};
  }
  json WmWithdraw(Call& c) { return Withdraw(c, "wm_withdraw", &Balances::wm); }
  json SuperWithdraw(Call& c) { return Withdraw(c, "super_withdraw", &Balances::super_winnings); }

  // The join's own handler for "store/join_bot", taken out of the table by the constructor;
  // JoinBot calls it as its first half.
  std::function<json(Call&)> joinBotOfJoin;
  json JoinBot(Call& c) {
    // A rematch meets a bot the player has met; the player picks no other.
    const auto named = ParseWholeNumber(c.form.Get("bot_id"));
    // An empty id or 0 asks for no particular bot. The test stands before the join, since the join
    // charges the fee and a refused rematch must cost nothing.
    if (!c.form.Get("bot_id").empty() && (!named || (*named != 0 && !battles.HasMet(c.me->id, static_cast<int>(*named)))))
      return Fail("failed", "This opponent is not available for a rematch.");
    json answer = joinBotOfJoin(c);
    if (answer.value("status", "") != "success") return answer;
    auto num = [](const std::string& v) { return static_cast<int>(ParseWholeNumber(v).value_or(0)); };
    // value() throws if the field is there with another type, so the join has to answer contest_id
    // and salt as text. The battle is stored under this contest, where ContestScore looks for it
    // later.
    const int contest = num(answer.value("contest_id", ""));
    // A rematch names its bot and meets the same one again.
    json bot = battles.Join(c.me->id, num(c.form.Get("type_id")), num(c.form.Get("game_id")),
                            num(c.form.Get("bot_id")), answer.value("salt", ""), contest);
    for (const char* k : {"bot_scores_string", "bot_name", "bot_fb_pic_url", "bot_profile_pic", "bot_id"})
      answer[k] = bot[k];
    return answer;
  }
  // A bot battle's score ends the battle; any other goes to its contest.
  json ContestScore(Call& c) {
    const int contest = static_cast<int>(ParseWholeNumber(c.form.Get("contest_id")).value_or(0));
    const BotBattle* battle = battles.Find(c.me->id, contest);
    if (!battle) return InsertContestScore(c);
    const auto score = ParseWholeNumber(c.form.Get("score"));
    // The upper limit keeps the narrowing to int in RecordScore's arguments exact.
    if (!score || *score < 0 || *score > INT32_MAX) return Fail("failed", "This score cannot be saved.");
    auto type = state.contest_types.find(battle->type_id);
    // A battle whose contest type is no longer there is judged by the rules of game 5.
    const int game = type == state.contest_types.end() ? 5 : type->second.game_id;
    // The lambda holds references to locals of this method, so it may be used only while
    // JudgeScorePost runs. It records the score once the hash and the time have passed.
    return JudgeScorePost(c, contest, game, *score, [&]() -> json {
      // The post names the battle's own bot: one without it, or with another, is no score of this battle.
      const auto bot = ParseWholeNumber(c.form.Get("bot_id"));
      if (!bot || *bot != battle->bot_id) return Fail("hacked", "Your score could not be verified.");
      if (!battles.RecordScore(c.me->id, contest, static_cast<int>(*bot), static_cast<int>(*score)))
        return Fail("failed", "This battle cannot take a score.");
      return {{"status", "success"}, {"error", ""}, {"leaderboard", json::array()}};
    });
  }
  json LiveLeaderboard(Call& c) {
    return battles.LiveLeaderboard(c.me->id,
                                   static_cast<int>(ParseWholeNumber(c.form.Get("contest_id")).value_or(0)));
  }

  // ---- lobby (sandbox/Lobby.cpp) ------------------------------------------

  int FormInt(const Call& c, const char* key) {
    auto v = ParseWholeNumber(c.form.Get(key));
    // A number outside the int range gives 0, as a missing one does: 3000000000 is not wrapped
    // into some other id.
    return v && *v >= INT32_MIN && *v <= INT32_MAX ? static_cast<int>(*v) : 0;
  }
  // Reads the clock without the day offset that NowSeconds adds.
  static int64_t NowUnix() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  json SendGamesEp(Call&) { return SendGames(lobby, WithBase("{base}")); }
  json NotifyContestEndEp(Call& c) { return NotifyContestEnd(lobby, *c.me); }
  json ActiveContestsEp(Call& c) {
    return ActiveContests(lobby, state, FormInt(c, "player_id"), FormInt(c, "game_id"), NowUnix());
  }
  json ClanContestsEp(Call& c) {
    return ClanContests(lobby, state.Find(FormInt(c, "player_id")), FormInt(c, "game_id"), NowUnix());
  }
  json BuyCosmeticsEp(Call& c) { return BuyCosmetics(lobby, *c.me, FormInt(c, "cosmetics_id")); }
  json SelectCosmeticsEp(Call& c) {
    return SelectCosmetics(lobby, *c.me, FormInt(c, "cosmetics_id"), FormInt(c, "game_id"));
  }

  json SendPlayerMoney(Call& c) {
    const Balances& b = c.me->money;
    return {{"status", "success"},
            {"wm", Money(b.wm)},
            {"own_money", Money(b.own_money)},
            {"rewarded_money", Money(b.rewarded_money)},
            {"deposited_money", Money(b.deposited_money)},
            {"super_winnings", Money(b.super_winnings)},
            {"coins", b.coins}};
  }

  // Takes whole rupees and stores paise: 50 adds 5000. A type other than "rupees" is paid as
  // coins, and a wallet name that State does not know falls back to `wm`.
  void Credit(Player& p, const std::string& type, int64_t amount) {
    if (type == "rupees") {
      Paise* w = state.Wallet(p, state.settings.credit_wallet);
      if (!w) w = &p.money.wm;
      *w += amount * 100;
    } else {
      p.money.coins += amount;
    }
  }

  // ---- daily rewards and wheel -------------------------------------------

  // Days claimed in a row that still count today: a missed day or a full
  // calendar starts again from the first day.
  int Streak(const Player& p, int64_t today) const {
    // With a last claim on day 99 and a streak of 3, day 100 keeps 3 and offers the fourth reward,
    // while day 101 starts over. In a calendar of 7 days a streak of 7 starts over as well.
    if (p.last_claim_day != today - 1) return 0;
    if (p.reward_streak >= static_cast<int>(state.calendar.size())) return 0;
    return p.reward_streak;
  }

  json DailyRewards(Call& c) {
    Player& p = *c.me;
    const int64_t today = state.today();
    if (p.last_claim_day == today) return Fail("empty", "Today's reward is already collected.");
    json rewards = json::array();
    for (const CalendarDay& d : state.calendar)
      rewards.push_back({{"day", d.day}, {"amount", d.amount}, {"type", d.type}});
    json wheel = json::array();
    for (const WheelSlot& w : state.wheel) wheel.push_back({{"id", w.id}, {"amount", w.amount}, {"type", w.type}});
    bool showWheel = !state.wheel.empty() && p.wheel_spun_day != today;
    // The pick is stored with the player, so opening the screen again shows the same slot instead
    // of drawing a better one.
    if (showWheel && p.pending_wheel_slot < 0) {
      // The server picks the slot now; the spin only confirms it.
      std::vector<int> weights;
      // Negative weights are raised to 0 because the distribution does not allow them. Weights of
      // 1 and 3 give the slots chances of one and three in four.
      for (const WheelSlot& w : state.wheel) weights.push_back(std::max(0, w.weight));
      std::discrete_distribution<int> pick(weights.begin(), weights.end());
      p.pending_wheel_slot = pick(rng);
    }
    // reward_day counts from 1. wheel_id is the slot's position in wheel_data, not its "id", and
    // it is 0 both for the first slot and when no wheel is shown, so show_wheel has to be read
    // with it.
    return {{"status", "success"},
            {"reward_day", Streak(p, today) + 1},
            {"rewards", rewards},
            {"wheel_data", wheel},
            {"wheel_id", showWheel ? p.pending_wheel_slot : 0},
            {"show_wheel", showWheel ? 1 : 0}};
  }

  json ClaimRewards(Call& c) {
    Player& p = *c.me;
    const int64_t today = state.today();
    if (p.last_claim_day == today) return Fail("failed", "Today's reward is already collected.");
    int streak = Streak(p, today);
    // Streak stays below the calendar's length unless the calendar is empty, so this catches the
    // empty one before it is indexed.
    if (streak >= static_cast<int>(state.calendar.size())) return Fail("failed", "There is no reward today.");
    const CalendarDay& d = state.calendar[streak];
    Credit(p, d.type, d.amount);
    // The streak and the day are stored together: the day blocks a second claim today, and
    // tomorrow Streak reads both.
    p.reward_streak = streak + 1;
    p.last_claim_day = today;
    return {{"status", "success"}, {"type", d.type}, {"money", std::to_string(d.amount)}};
  }

  // Pays the slot that DailyRewards drew earlier and takes no choice from the post. Without that
  // draw the slot is negative and there is nothing to spin.
  json SpinWheel(Call& c) {
    Player& p = *c.me;
    const int64_t today = state.today();
    if (p.pending_wheel_slot < 0 || p.pending_wheel_slot >= static_cast<int>(state.wheel.size()) ||
        p.wheel_spun_day == today)
      return Fail("failed", "No spin is available.");
    const WheelSlot& w = state.wheel[p.pending_wheel_slot];
    Credit(p, w.type, w.amount);
    p.wheel_spun_day = today;
    // -1 marks that no draw is waiting, so the next day's DailyRewards makes a new one.
    p.pending_wheel_slot = -1;
    return Ok();
  }

  // ---- referral and rating -----------------------------------------------

  json AddRefCode(Call& c) {
    Player& p = *c.me;
    // The stored code doubles as the mark that the player has redeemed one, so it is written last,
    // after both rewards are paid.
    if (!p.friends_code.empty()) return Fail("failed", "You have already redeemed an invite code.");
    const std::string code = c.form.Get("friends_code");
    Player* owner = state.FindByRefCode(code);
    if (!owner) return Fail("failed", "This invite code is not valid.");
    if (owner == &p) return Fail("failed", "You cannot redeem your own invite code.");
    // An amount in the settings that cannot be read pays 0, and the code still counts as redeemed.
    Paise reward = ParseAmount(state.settings.ref_amount).value_or(0);
    // The player and the owner of the code each get the full amount, not a share of it.
    for (Player* who : {&p, owner}) {
      Paise* w = state.Wallet(*who, state.settings.credit_wallet);
      if (!w) w = &who->money.wm;
      *w += reward;
    }
    p.friends_code = code;
    return Ok();
  }

  json UpdateRating(Call& c) {
    auto rating = ParseWholeNumber(c.form.Get("rating"));
    if (!rating || *rating < 0 || *rating > 5) return Fail("failed", "A rating is 0 to 5 stars.");
    c.me->rating = static_cast<int>(*rating);
    return Ok();
  }

  // ---- payment page --------------------------------------------------------

  static std::string MessageScript(const json& message) {
    std::string text = message.dump();
    // "</" inside a message would let the HTML parser end the script element early. JSON reads
    // "\/" as a plain slash, so the receiver still gets the same text.
    for (size_t at = 0; (at = text.find("</", at)) != std::string::npos; at += 3) text.replace(at, 2, "<\\/");
    // The first element just holds the data and is not run. The second passes its text to the
    // app's bridge if there is one, else to the enclosing window; a page opened on its own sends
    // nothing.
    return "<script id=\"result\" type=\"application/json\">" + text +
           "</script>\n<script>(function(){var m=document.getElementById('result').textContent;"
           "if(window.ArenaBridge&&window.ArenaBridge.postMessage){window.ArenaBridge.postMessage(m);}"
           "else if(window.parent&&window.parent!==window){window.parent.postMessage(m,'*');}})();</script>\n";
  }

  // Escapes the title but puts the body in as it is, so callers must escape text they place there.
  static std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + HtmlEscape(title) +
           "</title></head>\n<body>\n<h1>" + HtmlEscape(title) + "</h1>\n" + body + "</body></html>\n";
  }

  // A finished page: the result message for the web view's script bridge.
  static void SendResult(httplib::Response& res, const json& message, bool asJson) {
    if (asJson) {
      Send(res, message);
      return;
    }
    // A refused payment is also sent with HTTP status 200; the message's status word tells them
    // apart. TXNAMOUNT must be text here, as value() throws for a number.
    std::string text = message.value("status", "") == "success"
                           ? "Payment of Rs. " + message.value("TXNAMOUNT", "") + " received."
                           : message.value("error", "Payment not completed.");
    res.status = 200;
    res.set_content(Page("Sandbox payment", "<p>" + HtmlEscape(text) + "</p>\n" + MessageScript(message)),
                    "text/html; charset=utf-8");
  }

  // Opens an order and moves no money; that is left to GatewayCallback. It does not pass through
  // Answer, so it repeats the maintenance and login checks. An empty orderId at the end means that
  // one of them refused.
  void GatewayPage(const httplib::Request& req, httplib::Response& res) {
    Form form{req};
    const bool asJson = form.Get("format") == "json";
    json message;
    std::string orderId;
    int64_t amount = 0;
    {
      std::lock_guard<std::mutex> lock(mu);
      auto id = ParseWholeNumber(form.Get("player_id"));
      Player* p = id ? state.Find(static_cast<int>(*id)) : nullptr;
      auto parsed = ParseWholeNumber(form.Get("amount"));
      if (state.settings.maintenance) {
        message = Fail("maintain_break", "The game is under maintenance.");
      } else if (!p || p->login_token.empty() || !SameSecret(p->login_token, form.Get("login_token"))) {
        message = Fail("no_login", kNoLoginText);
      } else if (!parsed || *parsed < state.settings.deposit_min || *parsed > state.settings.deposit_max) {
        message = Fail("failed", "Please enter an amount from Rs. " + std::to_string(state.settings.deposit_min) +
                                     " to Rs. " + std::to_string(state.settings.deposit_max) + ".");
      } else {
        amount = *parsed;
        orderId = RandomHex(16);
        // The player and the amount stay on the server under the random id. The callback's form
        // carries just the id, so it cannot change the sum.
        orders[orderId] = {p->id, amount};
      }
    }
    // The query holds the login token: only the path is logged.
    Log("GET " + req.path + " -> " + (orderId.empty() ? message.value("status", "") : "order opened"));
    if (orderId.empty()) {
      SendResult(res, message, asJson);
      return;
    }
    res.set_header("X-Order-Id", orderId);
    if (asJson) {
      Send(res, {{"status", "pending"}, {"order_id", orderId}, {"amount", amount}});
      return;
    }
    std::string body = "<p>Pay Rs. " + std::to_string(amount) + " to your Arena wallet.</p>\n";
    // Makes one form to pay and one to cancel, both with the same order. The relative address
    // "callback" resolves beside this page's own path and must go on matching the route in Routes.
    for (const char* result : {"success", "failed"}) {
      body += "<form method=\"post\" action=\"callback\"><input type=\"hidden\" name=\"order_id\" value=\"" + orderId +
              "\"><input type=\"hidden\" name=\"result\" value=\"" + result + "\"><button type=\"submit\">" +
              (std::string(result) == "success" ? "Pay" : "Cancel") + "</button></form>\n";
    }
    res.status = 200;
    res.set_content(Page("Sandbox payment", body), "text/html; charset=utf-8");
  }

  void GatewayCallback(const httplib::Request& req, httplib::Response& res) {
    Form form{req};
    json message;
    {
      std::lock_guard<std::mutex> lock(mu);
      auto it = orders.find(form.Get("order_id"));
      // An order that is gone gives no player, so a second click on the page gets the failure
      // below and no second payment.
      Player* p = it == orders.end() ? nullptr : state.Find(it->second.player);
      if (!p) {
        message = Fail("failed", "This payment is unknown or already finished.");
      } else if (form.Get("result") != "success") {
        message = Fail("failed", "The payment was cancelled.");
      } else {
        const int64_t amount = it->second.amount;
        int bonus = 0, coins = 0;
        // An offer counts only when the deposit equals it exactly. If there is one for 100 with a
        // bonus of 10 and 50 coins, paying 100 adds 1000 paise to rewarded_money and 50 coins on
        // top of the deposit; paying 150 adds neither.
        for (const DepositOffer& o : state.offers)
          if (o.deposits == amount) bonus = o.bonus, coins = o.coins;
        Credit(*p, "rupees", amount);
        p->money.rewarded_money += static_cast<Paise>(bonus) * 100;
        p->money.coins += coins;
        message = {{"status", "success"},
                   {"TXNAMOUNT", std::to_string(amount)},
                   {"bonus", std::to_string(bonus)},
                   {"coins", std::to_string(coins)}};
      }
      if (it != orders.end()) orders.erase(it);  // a page is paid or cancelled once
      // This route does not go through Serve, so it has to save for itself.
      Persist();
    }
    Log("POST " + req.path + " -> " + message.value("status", ""));
    SendResult(res, message, form.Get("format") == "json");
  }

  // Looks among the players' pictures first, then among the lobby's banners. The bytes are copied
  // under the lock, so the answer is built without it. The name is just a key into these maps; no
  // file is opened.
  void ServeUpload(const httplib::Request& req, httplib::Response& res) {
    std::string bytes;
    {
      std::lock_guard<std::mutex> lock(mu);
      auto it = state.uploads.find(req.matches[1].str());
      if (it != state.uploads.end()) bytes = it->second;
      else if (auto b = lobby.banners.find(req.matches[1].str()); b != lobby.banners.end()) bytes = b->second;
    }
    if (bytes.empty()) {
      res.status = 404;
      return;
    }
    res.set_content(bytes, "image/png");
  }

  void Routes(httplib::Server& s) {
    // The two captured parts make the key of the endpoint table, such as "store/get_profile".
    s.Post(R"(/admin/(store|clan)/([A-Za-z_]+))", [this](const httplib::Request& req, httplib::Response& res) {
      Serve(req.matches[1].str() + "/" + req.matches[2].str(), req, res);
    });
    s.Post(R"(/admin/paytm_controller/(wm_withdraw|super_withdraw))",
           [this](const httplib::Request& req, httplib::Response& res) {
             Serve("paytm_controller/" + req.matches[1].str(), req, res);
           });
    s.Get("/admin/paytm_controller/PaytmGateway/PaytmGateway",
          [this](const httplib::Request& req, httplib::Response& res) { GatewayPage(req, res); });
    s.Post("/admin/paytm_controller/PaytmGateway/callback",
           [this](const httplib::Request& req, httplib::Response& res) { GatewayCallback(req, res); });
    s.Get(R"(/admin/uploads/([A-Za-z0-9_.\-]+))",
          [this](const httplib::Request& req, httplib::Response& res) { ServeUpload(req, res); });
    AddRankingRoutes(s);
  }
};

std::string Sandbox::DefaultDataDir() { return ARENA_SANDBOX_DATA_DIR; }

Sandbox::Sandbox(const std::string& dataDir) : impl_(std::make_unique<Impl>(dataDir)) {}

// The listener's handlers use Impl, so the thread has to end before `impl_` is destroyed;
// destroying a thread that can still be joined would end the program.
Sandbox::~Sandbox() { Stop(); }

// Gives the bound port, or -1 when the server already runs or the port cannot be had; port 0 takes
// a free one. After a failure the sandbox is still stopped and Start may be called again.
int Sandbox::Start(int port) {
  std::lock_guard<std::mutex> lock(impl_->lifeMu);
  if (impl_->server) return -1;
  auto server = std::make_unique<httplib::Server>();
  size_t maxUpload;
  {
    std::lock_guard<std::mutex> state(impl_->mu);
    // Done before the socket opens, so the first request already sees the restored players.
    impl_->ReadStateFile();
    maxUpload = impl_->state.settings.max_upload_bytes;
  }
  // With a limit of 1 MiB a body may have 2162688 bytes. The limit is read here, so a later change
  // in the settings reaches the server at its next Start.
  server->set_payload_max_length(2 * maxUpload + 64 * 1024);  // two photos and the fields
  // Answers go out at once, as a production server's do: without it a small
  // answer waits on the client's delayed acknowledgement (tens of ms).
  server->set_tcp_nodelay(true);
  impl_->Routes(*server);
  int bound = -1;
  if (port == 0) {
    bound = server->bind_to_any_port("127.0.0.1");
  } else if (server->bind_to_port("127.0.0.1", port)) {
    bound = port;
  }
  if (bound <= 0) return -1;
  // The object keeps its address when the owning pointer moves into `impl_`, so the thread can go
  // on using this one; Stop joins the thread before it frees the server.
  httplib::Server* raw = server.get();
  // The socket listens already: connections made before the thread accepts
  // wait in the kernel's queue, so the start does not wait for the thread.
  impl_->thread = std::thread([raw] { raw->listen_after_bind(); });
  impl_->server = std::move(server);
  impl_->port = bound;
  return bound;
}

void Sandbox::Stop() {
  std::lock_guard<std::mutex> lock(impl_->lifeMu);
  // A second call does nothing, which lets the destructor follow a Stop made by hand.
  if (!impl_->server) return;
  // stop() is ignored until the listener runs.
  for (int i = 0; i < 2000 && !impl_->server->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl_->server->stop();
  // The thread works on the server until it returns, so the join must come before the reset.
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->server.reset();
  impl_->port = -1;
}

bool Sandbox::running() const { return impl_->port.load() > 0; }
int Sandbox::port() const { return impl_->port.load(); }

std::string Sandbox::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port.load()) + "/"; }

// Takes effect at the next Start. Until then Persist writes nothing, even on a running server,
// since the new file has not been read. An empty path keeps the state in memory.
void Sandbox::SetStateFile(std::string path) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->stateFile = std::move(path);
  impl_->stateRead = false;
}

// An empty function sends the log back to standard output.
void Sandbox::SetLog(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(impl_->logMu);
  impl_->logSink = std::move(sink);
}

// The code stays here after it has been used, until the next one for the same mobile replaces it.
std::optional<std::string> Sandbox::LastOtp(const std::string& mobile) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->lastOtp.find(mobile);
  if (it == impl_->lastOtp.end()) return std::nullopt;
  return it->second;
}

// Returns a copy made under the lock; later requests do not change it, and changing it does not
// reach the sandbox.
std::optional<Player> Sandbox::FindPlayer(int id) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  const Player* p = impl_->state.Find(id);
  if (!p) return std::nullopt;
  return *p;
}

std::optional<ContestRun> Sandbox::FindContest(int id) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->state.contests.find(id);
  if (it == impl_->state.contests.end()) return std::nullopt;
  return it->second;
}

// `edit` works on the stored contest under the lock and must not keep the reference. Unlike
// EditPlayer, this does not write the state file itself.
bool Sandbox::EditContest(int id, const std::function<void(ContestRun&)>& edit) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->state.contests.find(id);
  if (it == impl_->state.contests.end()) return false;
  edit(it->second);
  return true;
}

bool Sandbox::EditContestType(int id, const std::function<void(ContestType&)>& edit) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  auto it = impl_->state.contest_types.find(id);
  if (it == impl_->state.contest_types.end()) return false;
  edit(it->second);
  return true;
}

std::optional<Player> Sandbox::FindPlayerByMobile(const std::string& mobile) const {
  std::lock_guard<std::mutex> lock(impl_->mu);
  const Player* p = impl_->state.FindByMobile(mobile);
  if (!p) return std::nullopt;
  return *p;
}

bool Sandbox::EditPlayer(int id, const std::function<void(Player&)>& edit) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  Player* p = impl_->state.Find(id);
  if (!p) return false;
  edit(*p);
  impl_->Persist();
  return true;
}

void Sandbox::Configure(const std::function<void(Settings&)>& edit) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  edit(impl_->state.settings);
}

// The name is the one the table uses, such as "store/get_profile". A new call replaces the count
// that is left, and 0 ends the losses. The status must not be 0, which Serve reads as an answer
// that was not lost.
void Sandbox::LoseAnswers(const std::string& endpoint, int count, int httpStatus) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->losing[endpoint] = {count, httpStatus};
}

// Adds to the offset, so two calls with 1 move the sandbox's clock by 172800 seconds in all.
void Sandbox::AdvanceDays(int days) {
  std::lock_guard<std::mutex> lock(impl_->mu);
  impl_->state.day_offset += days;
  impl_->Persist();
}

}  // namespace arena::sandbox
