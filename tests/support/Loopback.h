#pragma once
// An in-process HTTP server on 127.0.0.1 for end-to-end tests of the real
// transport, and a loop that steps the engine in real time until a
// condition holds.
//
//   LoopbackServer srv;
//   srv.http().Post("/api/get_profile", [](const httplib::Request& q, httplib::Response& r) {
//     r.set_content(R"({"status":"success"})", "application/json");
//   });
//   ASSERT_TRUE(srv.Start());
//   ... co_await platform::Web().Post(srv.url() + "/api/get_profile", form) ...
//   ASSERT_TRUE(StepUntil(engine, [&] { return done; }, 5));
#include <httplib.h>

#include <functional>
#include <string>
#include <thread>

#include "engine/Engine.h"

namespace arena::test {

class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& http() { return server_; }  // add handlers before Start
  // Binds a free port on 127.0.0.1 and serves on a thread of its own.
  bool Start();
  void Stop();
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
};

// Steps the engine at `dt`, sleeping in real time between frames, until
// `done` holds or `timeoutSeconds` of wall time pass. Returns whether it held.
bool StepUntil(engine::Engine& engine, const std::function<bool()>& done, double timeoutSeconds = 10,
               double dt = 1.0 / 60);

}  // namespace arena::test
