#pragma once
// A local stand-in for the game server, for development and tests. It answers
// the client's endpoints from in-memory state, on loopback only, with its own
// listener thread; every handler takes one mutex, so the accessors below are
// safe to call while it serves.
//
//   arena::sandbox::Sandbox server;          // seeded from sandbox/data
//   int port = server.Start();               // a free loopback port
//   GameManager base address = server.BaseUrl();   // "http://127.0.0.1:<port>/"
//
// Addresses under the base: admin/store/<endpoint>, admin/clan/<endpoint>,
// admin/uploads/<file>, admin/paytm_controller/wm_withdraw and
// admin/paytm_controller/super_withdraw, and the payment page under
// admin/paytm_controller/PaytmGateway (see sandbox/README.md).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sandbox/State.h"

namespace arena::sandbox {

class Sandbox {
 public:
  static std::string DefaultDataDir();

  // Throws std::runtime_error when the data folder cannot be read.
  explicit Sandbox(const std::string& dataDir = DefaultDataDir());
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Keeps the state across restarts in a file (call before Start; empty, the
  // default, keeps it in memory only). The first Start reads the file when it
  // exists: its players, sessions, pictures and day offset replace the seed's.
  // A file that does not read as a saved state is renamed aside (never
  // deleted) and the seed is used. Every change a request makes rewrites the
  // whole file atomically with mode 0600, since it holds login tokens.
  // One-time codes and open payment orders are not kept.
  void SetStateFile(std::string path);

  // Binds 127.0.0.1 (port 0 picks a free one) and serves on a thread of its
  // own. Returns the port, or -1 when it cannot bind or is already running.
  int Start(int port = 0);
  void Stop();
  bool running() const;
  int port() const;
  // The base address the client's GameManager puts in front of its paths.
  std::string BaseUrl() const;
  // The runner's ranking server and the reverse-geocoding service it serves too.
  std::string RankingUrl() const { return BaseUrl() + "ranking/"; }
  std::string GeocodeUrl() const { return BaseUrl() + "maps/api/geocode/json"; }

  // Where progress lines go (stdout by default). Login tokens, push tokens,
  // payout numbers and identity values never reach it.
  void SetLog(std::function<void(const std::string&)> sink);

  // Test access. Copies, taken under the lock.
  std::optional<std::string> LastOtp(const std::string& mobile) const;
  std::optional<Player> FindPlayer(int id) const;
  std::optional<Player> FindPlayerByMobile(const std::string& mobile) const;
  bool EditPlayer(int id, const std::function<void(Player&)>& edit);
  // A contest with its entries (lives left, the salt of each player's last session, the scores).
  std::optional<ContestRun> FindContest(int id) const;
  bool EditContest(int id, const std::function<void(ContestRun&)>& edit);
  bool EditContestType(int id, const std::function<void(ContestType&)>& edit);
  void Configure(const std::function<void(Settings&)>& edit);
  // The next `count` answers of `endpoint` ("paytm_controller/wm_withdraw",
  // "store/join_bot") are lost after the server acted on the request: the
  // client gets `httpStatus` with no readable answer, as from a gateway that
  // failed on the way back.
  void LoseAnswers(const std::string& endpoint, int count, int httpStatus = 502);
  void AdvanceDays(int days);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace arena::sandbox
