#include "tests/support/Loopback.h"

#include <chrono>

namespace arena::test {

bool LoopbackServer::Start() {
  if (thread_.joinable()) return true;
  // One request per connection: a kept-alive connection would hold Stop for
  // the keep-alive time-out.
  server_.set_keep_alive_max_count(1);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // The socket already listens; wait (bounded) for the accept loop so Stop
  // never races its start.
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server_.is_running() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return server_.is_running();
}

void LoopbackServer::Stop() {
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

bool StepUntil(engine::Engine& engine, const std::function<bool()>& done, double timeoutSeconds, double dt) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine.Step(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace arena::test
