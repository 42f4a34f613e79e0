// The real libcurl transport against an in-process server on 127.0.0.1.
#include <gtest/gtest.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <thread>

#include "platform/Services.h"

using namespace platform;

namespace {

// Sends real requests through Web() and CurlTransport to an httplib server on its own thread, then
// checks what each end saw: bodies, failures, size limits, cancelling and connection reuse. SetUp
// registers the routes, waits until the server runs and only then installs a transport with tight
// limits. Run wraps one request in a component task and steps engine frames until its result is
// in. Handlers write to the fixture from server threads, so they and the tests that read those
// records take the same mutex. The last test needs no server and checks the URL rule alone.
struct Seen {
  std::string contentType, body;
  std::vector<std::pair<std::string, std::string>> params;  // in wire order
  std::vector<httplib::MultipartFormData> files;
};

// The handlers capture this, so the server thread has to be joined before these members are
// destroyed. Each test gets a new fixture, so the records start empty.
struct Loopback : ::testing::Test {
  httplib::Server http;
  std::thread thread;
  // Zero until SetUp binds. /bounce reads it when a request arrives, not when the route is
  // registered, so it sees the bound port.
  int port = 0;
  // Guards seen, ports and portAnswers.
  std::mutex mu;
  Seen seen;
  std::set<int> ports;  // client ports seen by "/port": one per connection
  int portAnswers = 0;
  // Held by pointer so that a test or TearDown can end the engine at a chosen moment.
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  // Borrowed from the engine and valid only as long as that engine; the burst test replaces the
  // engine and must not use it afterwards.
  CurlTransport* web = nullptr;

  void SetUp() override {
    http.Post("/admin/store/echo", [this](const httplib::Request& rq, httplib::Response& rs) {
      std::lock_guard<std::mutex> lock(mu);
      seen.contentType = rq.get_header_value("Content-Type");
      seen.body = rq.body;
      for (auto& [k, v] : rq.params) seen.params.emplace_back(k, v);
      for (auto& [k, f] : rq.files) seen.files.push_back(f);
      rs.set_content(R"({"status":"success"})", "application/json");
    });
    http.Post("/port", [this](const httplib::Request& rq, httplib::Response& rs) {
      int order = 0;
      {
        // The lock ends before the sleep. Held through it, the handlers of one burst would queue
        // and their delays would add up to 280 ms.
        std::lock_guard<std::mutex> lock(mu);
        // A connection that is kept open keeps its client port, so a second request over it adds
        // nothing to the set.
        ports.insert(rq.remote_port);
        // Place within a burst of eight: the first answer goes out at once, the eighth after 70
        // ms. The modulo fits because a round ends before the next one starts.
        order = portAnswers++ % 8;
      }
      // The answers of a burst come back one by one, as a real server's do.
      std::this_thread::sleep_for(std::chrono::milliseconds(10 * order));
      rs.set_content(R"({"status":"success"})", "application/json");
    });
    // Raised well above the 24 requests of the burst test, so the server does not close a
    // connection for having served too many.
    http.set_keep_alive_max_count(1000);
    http.Get("/missing", [](const httplib::Request&, httplib::Response& rs) {
      rs.status = 404;
      rs.set_content("gone", "text/plain");
    });
    http.Get("/slow", [](const httplib::Request&, httplib::Response& rs) {
      // 800 ms lies between the 0.5 s limit for a POST and the 3 s limit for a GET, so the same
      // delay fails one and passes the other.
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      rs.set_content("late", "text/plain");
    });
    http.Post("/slow", [](const httplib::Request&, httplib::Response& rs) {
      std::this_thread::sleep_for(std::chrono::milliseconds(800));
      rs.set_content("late", "text/plain");
    });
    for (const char* path : {"/big"}) {
      // 3000 bytes exceed both the 2000 and the 2500 byte limit set below.
      auto big = [](const httplib::Request&, httplib::Response& rs) { rs.set_content(std::string(3000, 'x'), "text/plain"); };
      http.Get(path, big);
      http.Post(path, big);
    }
    // No length announced: the limit holds while the body streams in.
    http.Get("/stream", [](const httplib::Request&, httplib::Response& rs) {
      // httplib calls the provider again and again with the bytes sent so far: offsets 0, 1000 and
      // 2000 each write a piece, 3000 ends the body. The third piece is the one that crosses 2500.
      rs.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        if (offset >= 3000) sink.done();
        else sink.write(std::string(1000, 'y').data(), 1000);
        return true;
      });
    });
    http.Get("/bounce", [this](const httplib::Request&, httplib::Response& rs) {
      rs.set_redirect("http://127.0.0.1:" + std::to_string(port) + "/missing");
    });
    http.Get("/away", [](const httplib::Request&, httplib::Response& rs) { rs.set_redirect("ftp://127.0.0.1/x"); });
    // Binding apart from listening makes the port known before the thread starts;
    // listen_after_bind then blocks that thread until stop().
    port = http.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    HttpSettings s;
    s.connectTimeoutSeconds = 2;
    s.totalTimeoutSeconds = 0.5;
    s.downloadTimeoutSeconds = 3;
    s.maxAnswerBytes = 2000;
    s.maxDownloadBytes = 2500;
    // Registered under the interface, while the returned pointer keeps the concrete type that
    // activeTransfers() needs.
    web = engine->AddServiceAs<WebTransport>(std::make_unique<CurlTransport>(s));
  }
  // The engine goes first, taking the transport with it while the server still runs. stop() makes
  // listen_after_bind return, and the join keeps handlers from using members that are about to be
  // destroyed.
  void TearDown() override {
    engine.reset();
    http.stop();
    thread.join();
  }
  std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // Runs one request from a task, stepping frames until it ends.
  WebResult Run(std::function<engine::Future<WebResult>()> send) {
    // The optional tells a request that has not ended from one that ended with an empty result.
    struct Runner : engine::Component {
      std::function<engine::Future<WebResult>()> send;
      std::optional<WebResult> result;
      engine::Task Go() { result = co_await send(); }
    };
    auto* r = engine::GameObject::New("runner")->AddComponent<Runner>();
    // Moved into the component before the task starts, because the coroutine calls it from there.
    // Lambdas that capture test locals by reference stay valid since Run blocks until the end.
    r->send = std::move(send);
    r->StartTask(r->Go());
    // Real time, not engine time: each pass tells the engine 16 ms went by while it sleeps about 2
    // ms.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!r->result && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      engine->Step(0.016);
    }
    // Past the deadline the test is marked failed, yet the caller still gets a default result
    // instead of reading an empty optional.
    EXPECT_TRUE(r->result.has_value());
    return r->result.value_or(WebResult{});
  }
};

}  // namespace

TEST_F(Loopback, UrlEncodedFormKeepsOrderAndValues) {
  Form f;
  f.AddField("player_id", 7);
  f.AddField("name", "a&b=c+d ₹");
  f.AddField("version_no", 46);
  // The form is moved when the task calls the lambda, not here, so this sender is good for one
  // call only.
  WebResult r = Run([&] { return Web().Post(Url("/admin/store/echo"), std::move(f)); });
  EXPECT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.text, R"({"status":"success"})");
  std::lock_guard<std::mutex> lock(mu);
  EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
  // The raw body shows both the field order and the escapes: & = + become %26 %3D %2B, a space
  // becomes %20 rather than +, and the rupee sign its three UTF-8 bytes.
  EXPECT_EQ(seen.body, "player_id=7&name=a%26b%3Dc%2Bd%20%E2%82%B9&version_no=46");
  std::map<std::string, std::string> byName(seen.params.begin(), seen.params.end());
  EXPECT_EQ(byName["name"], "a&b=c+d ₹");
}

// The game's screens send a few requests at once; the next burst must find
// the connections of the last one, not connect again for most of them.
TEST_F(Loopback, ABurstOfRequestsKeepsItsConnectionsForTheNext) {
  struct Burst : engine::Component {
    int done = 0;
    // The URL is taken by value so that it lives in the coroutine frame; a reference would dangle
    // once the temporary from Url() is gone.
    engine::Task One(std::string url) {
      WebResult r = co_await Web().Post(url, Form());
      // A failed answer adds 0, so the round then waits out its deadline and the assertion names
      // it.
      done += r.ok();
    }
  };
  // A burst of new connections can outrun the test server's short accept
  // queue; a dropped handshake is tried again after a second.
  engine.reset();
  engine = std::make_unique<engine::Engine>();
  HttpSettings patient;
  // The fixture's 0.5 s would cut off a handshake that is retried after a second.
  patient.totalTimeoutSeconds = 5;
  engine->AddServiceAs<WebTransport>(std::make_unique<CurlTransport>(patient));
  auto* b = engine::GameObject::New("burst")->AddComponent<Burst>();
  for (int round = 0; round < 3; ++round) {
    b->done = 0;
    for (int i = 0; i < 8; ++i) b->StartTask(b->One(Url("/port")));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (b->done < 8 && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      engine->Step(0.016);
    }
    ASSERT_EQ(b->done, 8) << "round " << round;
  }
  std::lock_guard<std::mutex> lock(mu);
  // Three rounds of eight make 24 requests; without reuse they could show up to 24 client ports.
  EXPECT_LE(ports.size(), 8u);
}

TEST_F(Loopback, MultipartCarriesTheFileAndTheTextParts) {
  Form f;
  f.AddField("player_id", 7);
  // The zero byte in the middle would cut the content short if it were handled as a C string.
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
  f.AddBinaryData("file1", png, "photo_id1.png");
  WebResult r = Run([&] { return Web().Post(Url("/admin/store/echo"), std::move(f)); });
  EXPECT_TRUE(r.ok()) << r.error;
  std::lock_guard<std::mutex> lock(mu);
  // rfind with position 0 is a starts-with test; the boundary itself varies.
  EXPECT_EQ(seen.contentType.rfind("multipart/form-data; boundary=", 0), 0u) << seen.contentType;
  ASSERT_EQ(seen.files.size(), 2u);  // httplib lists text parts among the files
  // Without this flag two player_id parts would pass the loop, since the file checks run only for
  // a part named file1.
  bool sawFile = false;
  for (auto& part : seen.files) {
    if (part.name == "file1") {
      sawFile = true;
      EXPECT_EQ(part.filename, "photo_id1.png");
      // AddBinaryData was given no type, so this one is derived on the sending side.
      EXPECT_EQ(part.content_type, "image/png");
      EXPECT_EQ(part.content, std::string(png.begin(), png.end()));
    } else {
      EXPECT_EQ(part.name, "player_id");
      EXPECT_EQ(part.content, "7");
    }
  }
  EXPECT_TRUE(sawFile);
}

TEST_F(Loopback, FailuresComeBackAsFlagsNotAnswers) {
  WebResult missing = Run([&] { return Web().Get(Url("/missing")); });
  // An answer with an error status still counts as an answer: status and body are kept, and the
  // network flag stays clear.
  EXPECT_TRUE(missing.isHttpError);
  EXPECT_FALSE(missing.isNetworkError);
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(missing.text, "gone");

  WebResult redirected = Run([&] { return Web().Get(Url("/bounce")); });
  EXPECT_EQ(redirected.status, 404);  // followed to /missing

  // A server answer has a short time-out; a download a longer one.
  WebResult slow = Run([&] { return Web().Post(Url("/slow"), Form()); });
  EXPECT_TRUE(slow.isNetworkError);
  EXPECT_NE(slow.error.find("timeout"), std::string::npos) << slow.error;
  WebResult slowDownload = Run([&] { return Web().Get(Url("/slow")); });
  EXPECT_TRUE(slowDownload.ok()) << slowDownload.error;
  EXPECT_EQ(slowDownload.text, "late");

  WebResult other = Run([&] { return Web().Get(Url("/away")); });
  EXPECT_TRUE(other.isNetworkError) << "a redirect to another scheme is refused";

  // a port nobody listens on
  int sock = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so bind picks a free one and getsockname writes it back into the same
  // struct.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  getsockname(sock, reinterpret_cast<sockaddr*>(&a), &len);
  int closed = ntohs(a.sin_port);
  close(sock);  // bound, never listened: connecting is refused
  WebResult refused = Run([&] { return Web().Get("http://127.0.0.1:" + std::to_string(closed) + "/x"); });
  EXPECT_TRUE(refused.isNetworkError);
  // Leaves out the first letter to match both "Connect" and "connect".
  EXPECT_NE(refused.error.find("onnect"), std::string::npos) << refused.error;
}

TEST_F(Loopback, AnswersOverTheirLimitEndAsNetworkErrorsUnread) {
  struct Case {
    const char* what;
    // A function rather than a future, so that each request starts inside its own Run and not
    // while the table is built.
    std::function<engine::Future<WebResult>()> send;
    const char* error;  // null: the answer is read whole
  };
  // All the answers are 3000 bytes long. The last case passes because the 4000 given with the
  // request takes the place of the 2500 for downloads.
  const std::vector<Case> cases = {
      {"server answer over 2000", [&] { return Web().Post(Url("/big"), Form()); }, "answer larger than 2000 bytes"},
      {"download over 2500", [&] { return Web().Get(Url("/big")); }, "answer larger than 2500 bytes"},
      {"streamed download over 2500", [&] { return Web().Get(Url("/stream")); }, "answer larger than 2500 bytes"},
      {"a request with its own limit", [&] { return Web().Get(Url("/big"), {.maxBytes = 4000}); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WebResult r = Run(c.send);
    if (c.error) {
      EXPECT_TRUE(r.isNetworkError);
      EXPECT_EQ(r.error, c.error);
      // Nothing of the part that had arrived is handed out.
      EXPECT_TRUE(r.text.empty());
    } else {
      EXPECT_TRUE(r.ok()) << r.error;
      EXPECT_EQ(r.text.size(), 3000u);
    }
  }
}

TEST_F(Loopback, EndedTaskAbortsItsTransfer) {
  struct Waiter : engine::Component {
    std::string url;
    bool answered = false;
    engine::Task Go() {
      co_await Web().Get(url);
      answered = true;
    }
  };
  auto* w = engine::GameObject::New("w")->AddComponent<Waiter>();
  w->url = Url("/slow");
  w->StartTask(w->Go());
  // The route takes 800 ms to answer, so the transfer is still open after this one frame.
  engine->Step(0.016);
  EXPECT_EQ(web->activeTransfers(), 1);
  // Deactivating the object ends its tasks, and the count has to drop within this call, before
  // another frame.
  w->gameObject()->SetActive(false);
  EXPECT_EQ(web->activeTransfers(), 0);
  for (int i = 0; i < 5; ++i) engine->Step(0.016);
  EXPECT_FALSE(w->answered);
}

// A redirect from loopback to plain http on another address is refused at
// connection time; needs a non-loopback IPv4 address on this machine.
TEST_F(Loopback, RedirectToPlainHttpElsewhereIsRefused) {
  std::string ip;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (ifaddrs* a = list; a && ip.empty(); a = a->ifa_next) {
      // An interface may have no address at all, and the cast below is valid only for IPv4.
      if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET) continue;
      char buf[INET_ADDRSTRLEN];
      auto* in = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
      inet_ntop(AF_INET, &in->sin_addr, buf, sizeof buf);
      // Copies the text, so the list can be freed; the loop ends at the first address outside
      // 127.x.
      if (std::string(buf).rfind("127.", 0) != 0) ip = buf;
    }
    freeifaddrs(list);
  }
  if (ip.empty()) GTEST_SKIP() << "no non-loopback address";
  httplib::Server outside;
  // Written on the other server's thread and read only after that thread is joined, so it needs no
  // lock.
  bool reached = false;
  outside.Get("/x", [&](const httplib::Request&, httplib::Response& rs) {
    reached = true;
    rs.set_content("outside", "text/plain");
  });
  int outPort = outside.bind_to_any_port(ip);
  ASSERT_GT(outPort, 0);
  std::thread t([&] { outside.listen_after_bind(); });
  while (!outside.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::string target = "http://" + ip + ":" + std::to_string(outPort) + "/x";
  // The target is captured by value because the route stays in the fixture's server after this
  // test's locals are gone.
  http.Get("/leave", [target](const httplib::Request&, httplib::Response& rs) { rs.set_redirect(target); });
  WebResult r = Run([&] { return Web().Get(Url("/leave")); });
  outside.stop();
  t.join();
  EXPECT_TRUE(r.isNetworkError);
  // Sets the refusal apart from an ordinary failure to connect, which would also raise the network
  // flag.
  EXPECT_NE(r.error.find("loopback"), std::string::npos) << r.error;
  EXPECT_FALSE(reached);
}

TEST(UrlPolicy, OnlyHttpsOrLoopbackHttp) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // Schemes compare without regard to case, and the host must match as a whole: 127.0.0.1.evil.com
  // merely begins like a loopback address.
  Case cases[] = {
      {"https://example.com/admin/store/x", true},
      {"HTTPS://example.com/", true},
      {"http://127.0.0.1:8080/x", true},
      {"http://localhost/x", true},
      {"http://[::1]:9/x", true},
      {"http://example.com/x", false},
      {"http://127.0.0.1.evil.com/x", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com/x", false},
      {"market://details?id=x", false},
      {"not a url", false},
  };
  for (auto& c : cases) EXPECT_EQ(UrlAllowed(c.url), c.allowed) << c.url;

  engine::Engine e;
  auto* t = e.AddServiceAs<WebTransport>(std::make_unique<CurlTransport>());
  engine::Future<WebResult> f = Web().Get("http://example.com/x");
  // The refusal is there without a single frame stepped, which is also what lets await_resume be
  // called outside a coroutine.
  ASSERT_TRUE(f.ready());
  EXPECT_TRUE(f.await_resume().isNetworkError);
  EXPECT_EQ(t->activeTransfers(), 0);
}
