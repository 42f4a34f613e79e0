// Cost of the per-frame poll with 50 transfers in flight and nothing arriving.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/http/CurlTransport.h"

namespace {

// A listener that never accepts: the kernel completes the handshakes, the
// requests sit in its buffers, and no answer ever comes.
int SilentListener(int* port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(fd, 256);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  return fd;
}

void BM_PollFiftyIdleTransfers(benchmark::State& state) {
  int port = 0;
  int fd = SilentListener(&port);
  engine::Engine e;
  platform::HttpSettings s;
  s.connectTimeoutSeconds = 0;
  s.totalTimeoutSeconds = 0;
  auto* web = e.AddServiceAs<platform::WebTransport>(std::make_unique<platform::CurlTransport>(s));
  std::vector<engine::Future<platform::WebResult>> pending;
  for (int i = 0; i < 50; ++i)
    pending.push_back(web->Send({"GET", "http://127.0.0.1:" + std::to_string(port) + "/x", {}, {}}));
  for (int i = 0; i < 200; ++i) {  // let every connection reach its idle wait
    web->BeginFrame();
    usleep(1000);
  }
  if (web->activeTransfers() != 50) state.SkipWithError("transfers ended early");
  for (auto _ : state) web->BeginFrame();
  pending.clear();
  close(fd);
}
BENCHMARK(BM_PollFiftyIdleTransfers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
