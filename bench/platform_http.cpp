// Cost of the per-frame poll with 50 transfers in flight and nothing arriving,
// and how many frames a request costs beyond the network's own time.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <thread>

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

// A chain of four posts to a loopback server, each sent when the last one's
// answer arrived, with frames 2 ms apart: far longer than a loopback round
// trip, so every frame past the first of a request is the frame loop's cost.
void BM_FramesPerRequest(benchmark::State& state) {
  engine::Debug::SetSink([](std::string_view) {});  // one log line per answer otherwise
  httplib::Server srv;
  srv.Post("/api/x", [](const httplib::Request&, httplib::Response& r) {
    r.set_content(R"({"status":"success"})", "application/json");
  });
  srv.set_tcp_nodelay(true);  // as production servers answer: no Nagle wait on small answers
  const int port = srv.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { srv.listen_after_bind(); });
  while (!srv.is_running()) usleep(1000);
  engine::Engine e;
  e.AddServiceAs<platform::WebTransport>(std::make_unique<platform::CurlTransport>());
  struct Chain : engine::Component {
    int done = 0;
    engine::Task Run(std::string url) {
      for (int i = 0; i < 4; ++i) {
        platform::WebResult r = co_await platform::Web().Post(url, platform::Form());
        if (r.ok()) ++done;
      }
    }
  };
  auto* chain = engine::GameObject::New("chain")->AddComponent<Chain>();
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/api/x";
  int64_t frames = 0, requests = 0;
  for (auto _ : state) {
    chain->done = 0;
    chain->StartTask(chain->Run(url));
    while (chain->done < 4 && frames < 100000) {
      e.Step(1.0 / 60);
      ++frames;
      if (chain->done < 4) usleep(2000);
    }
    requests += 4;
  }
  state.counters["frames_per_request"] = requests ? static_cast<double>(frames) / requests : 0;
  srv.stop();
  serving.join();
  engine::Debug::SetSink(nullptr);
}
BENCHMARK(BM_FramesPerRequest)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
