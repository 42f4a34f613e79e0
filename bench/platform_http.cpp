// Cost of the per-frame poll with 50 transfers in flight and nothing arriving,
// how many frames a request costs beyond the network's own time, and a small
// form post to a loopback server through the transport against raw libcurl,
// one at a time and 16 at once.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <set>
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

// A loopback server answering every post with a small JSON answer, as the
// game server answers most calls.
struct SmallAnswerServer {
  httplib::Server srv;
  std::thread serving;
  std::string url;
  // The client ports seen: how many connections the requests took.
  std::mutex seenMutex;
  std::set<int> ports;
  SmallAnswerServer() {
    srv.Post("/api/x", [this](const httplib::Request& q, httplib::Response& r) {
      {
        std::lock_guard<std::mutex> lock(seenMutex);
        ports.insert(q.remote_port);
      }
      r.set_content(R"({"status":"success","data":{"balance":"120.00"}})", "application/json");
    });
    srv.set_tcp_nodelay(true);
    // A worker per kept-alive connection: 16 at once would otherwise wait
    // for a free worker until a connection's keep-alive ends.
    srv.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // A connection serves every request sent on it, as a production server's
    // keep-alive does, rather than this library's five.
    srv.set_keep_alive_max_count(1000000);
    const int port = srv.bind_to_any_port("127.0.0.1");
    serving = std::thread([this] { srv.listen_after_bind(); });
    while (!srv.is_running()) usleep(1000);
    url = "http://127.0.0.1:" + std::to_string(port) + "/api/x";
  }
  ~SmallAnswerServer() {
    srv.stop();
    serving.join();
  }
};

platform::Form SmallForm() {
  platform::Form f;
  f.AddField("user_id", "1042");
  f.AddField("game_id", "5");
  return f;
}

// The plain way: one easy handle per concurrent request, kept (with its
// connection) from one request to the next, driven by one multi handle; the
// same headers as the transport sends, so the server does the same work.
void RawCurl(benchmark::State& state, int concurrent) {
  SmallAnswerServer server;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  CURLM* multi = curl_multi_init();
  const std::string body = SmallForm().Encode().body;
  std::vector<CURL*> easy(concurrent);
  std::vector<std::string> answers(concurrent);
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
  headers = curl_slist_append(headers, "Expect:");
  auto onData = +[](char* d, size_t s, size_t n, void* u) {
    static_cast<std::string*>(u)->append(d, s * n);
    return s * n;
  };
  for (int i = 0; i < concurrent; ++i) {
    easy[i] = curl_easy_init();
    curl_easy_setopt(easy[i], CURLOPT_URL, server.url.c_str());
    curl_easy_setopt(easy[i], CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(easy[i], CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy[i], CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(easy[i], CURLOPT_WRITEDATA, &answers[i]);
    curl_easy_setopt(easy[i], CURLOPT_ACCEPT_ENCODING, "");  // as the transport asks
  }
  int64_t ok = 0;
  for (auto _ : state) {
    for (int i = 0; i < concurrent; ++i) {
      answers[i].clear();
      curl_multi_add_handle(multi, easy[i]);
    }
    int running = concurrent;
    while (running > 0) {
      curl_multi_perform(multi, &running);
      if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
    }
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left))
      if (m->msg == CURLMSG_DONE && m->data.result == CURLE_OK) ++ok;
    for (CURL* e : easy) curl_multi_remove_handle(multi, e);
  }
  if (ok != state.iterations() * concurrent) state.SkipWithError("a request failed");
  for (CURL* e : easy) curl_easy_cleanup(e);
  curl_slist_free_all(headers);
  curl_multi_cleanup(multi);
  state.SetItemsProcessed(state.iterations() * concurrent);
  state.counters["connections"] = static_cast<double>(server.ports.size());
}

// The same posts through the transport, waited for outside the frame loop.
void Transport(benchmark::State& state, int concurrent) {
  // Every answer's log line tells whether it came back whole.
  int64_t ok = 0;
  engine::Debug::SetSink([&ok](std::string_view line) { ok += line.find(" -> 200 ") != std::string_view::npos; });
  SmallAnswerServer server;
  engine::Engine e;
  auto* web = static_cast<platform::CurlTransport*>(
      e.AddServiceAs<platform::WebTransport>(std::make_unique<platform::CurlTransport>()));
  std::vector<engine::Future<platform::WebResult>> pending(concurrent);
  for (auto _ : state) {
    for (auto& f : pending) f = web->Send({"POST", server.url, SmallForm(), {}});
    web->Drain(5);
  }
  if (ok != state.iterations() * concurrent) state.SkipWithError("a request failed");
  state.SetItemsProcessed(state.iterations() * concurrent);
  state.counters["connections"] = static_cast<double>(server.ports.size());
  engine::Debug::SetSink(nullptr);
}

void BM_RawCurlSequential(benchmark::State& state) { RawCurl(state, 1); }
BENCHMARK(BM_RawCurlSequential)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
void BM_TransportSequential(benchmark::State& state) { Transport(state, 1); }
BENCHMARK(BM_TransportSequential)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
void BM_RawCurlConcurrent16(benchmark::State& state) { RawCurl(state, 16); }
BENCHMARK(BM_RawCurlConcurrent16)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
void BM_TransportConcurrent16(benchmark::State& state) { Transport(state, 16); }
BENCHMARK(BM_TransportConcurrent16)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
