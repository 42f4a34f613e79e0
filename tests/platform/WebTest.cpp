// Forms, the scripted transport and how answers reach tasks.
#include <gtest/gtest.h>

#include "platform/Services.h"

using namespace platform;

namespace {

// Its task posts the form to the address and suspends. The lines after co_await run when an answer
// arrives, so ran equal to 0 means the task was not resumed, and ran equal to 1 makes answers[0]
// readable.
struct Poster : engine::Component {
  std::string url = "http://127.0.0.1/admin/store/get_profile";
  Form form;
  std::vector<WebResult> answers;
  int ran = 0;
  engine::Task Request() {
    auto r = co_await Web().Post(url, form);
    ++ran;
    answers.push_back(std::move(r));
  }
};

// Member order matters: core is built from engine, and server refers to what core holds, so engine
// has to be declared first. GoogleTest builds a new fixture for each test, so scripted answers and
// log lines do not carry over.
struct WebFixture : ::testing::Test {
  engine::Engine engine;
  TestCoreServices core = InstallTestCoreServices(engine);
  ScriptedServer& server = *core.server;
  std::vector<std::string> log;
  void SetUp() override {
    // The sink writes into this fixture's log through the captured pointer, so TearDown has to
    // remove it before the fixture is destroyed.
    engine::Debug::SetSink([this](std::string_view l) { log.emplace_back(l); });
  }
  void TearDown() override { engine::Debug::SetSink(nullptr); }
  // One frame advances engine time by 0.1 s, so a delay of 1.0 s needs about ten of them.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(0.1);
  }
  Poster* MakePoster() { return engine::GameObject::New("panel")->AddComponent<Poster>(); }
};

}  // namespace

TEST(Form, UrlEncodingKeepsOrderAndEscapesEveryReservedByte) {
  struct Case {
    const char* value;
    const char* encoded;
  };
  // A space must become %20 and a plus sign %2B, so the two stay distinct. The rupee sign is three
  // UTF-8 bytes, each escaped on its own, while the digits after it stay as they are. The last row
  // holds punctuation that needs no escape.
  Case cases[] = {
      {"a&b", "a%26b"},
      {"x=1", "x%3D1"},
      {"1+1", "1%2B1"},
      {"two words", "two%20words"},
      {"₹10", "%E2%82%B910"},
      {"naïve", "na%C3%AFve"},
      {"a&login_token=forged", "a%26login_token%3Dforged"},
      {"-._~", "-._~"},
  };
  for (auto& c : cases) {
    Form f;
    f.AddField("player_id", 7);
    // The tested value sits between two other fields, so an unescaped & or = in it would show up
    // as an extra or altered field in the whole-body comparison.
    f.AddField("name", c.value);
    f.AddField("version_no", 46);
    auto e = f.Encode();
    EXPECT_EQ(e.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(e.body, std::string("player_id=7&name=") + c.encoded + "&version_no=46") << c.value;
    EXPECT_EQ(PercentDecode(c.encoded), c.value);
  }
  Form neg;
  neg.AddField("amount", -15);
  EXPECT_EQ(neg.Encode().body, "amount=-15");
}

TEST(Form, MultipartCarriesTextAndFilePartsInOrder) {
  Form f;
  f.AddField("player_id", 3);
  f.AddBinaryData("file", {0x89, 'P', 'N', 'G'}, "profile_pic.png");
  // A raw quote would end the quoted name in the part header early, so it has to come out as %22.
  f.AddField("na\"me", "v");
  auto e = f.Encode("BOUNDARY");
  EXPECT_EQ(e.contentType, "multipart/form-data; boundary=BOUNDARY");
  std::string png = "\x89PNG";
  EXPECT_EQ(e.body,
            "--BOUNDARY\r\nContent-Disposition: form-data; name=\"player_id\"\r\n\r\n3\r\n"
            "--BOUNDARY\r\nContent-Disposition: form-data; name=\"file\"; filename=\"profile_pic.png\"\r\n"
            "Content-Type: image/png\r\n\r\n" + png + "\r\n"
            "--BOUNDARY\r\nContent-Disposition: form-data; name=\"na%22me\"\r\n\r\nv\r\n"
            "--BOUNDARY--\r\n");
  // a random boundary never occurs inside a part
  Form g;
  // A payload made of nothing but hyphens is a hard case for a delimiter that itself starts with
  // two hyphens.
  g.AddBinaryData("f", std::vector<uint8_t>(4096, '-'), "x.png");
  auto ge = g.Encode();
  std::string b = ge.contentType.substr(ge.contentType.find('=') + 1);
  // The body opens with two hyphens and the boundary, so searching from 2 + b.size() skips that
  // first occurrence. With a single part, the next hit must be the closing delimiter; the + 2
  // steps over the hyphens in front of it.
  EXPECT_EQ(ge.body.find(b, 2 + b.size()), ge.body.rfind("--" + b + "--") + 2);
}

// The query is not part of the endpoint, a trailing slash is ignored, and an address without a
// path gives an empty string instead of the host.
TEST(Web, EndpointIsTheLastPathSegment) {
  EXPECT_EQ(EndpointOf("https://h/admin/store/get_profile"), "get_profile");
  EXPECT_EQ(EndpointOf("https://h/admin/paytm_controller/wm_withdraw?x=1"), "wm_withdraw");
  EXPECT_EQ(EndpointOf("https://h/a/b/"), "b");
  EXPECT_EQ(EndpointOf("https://h"), "");
}

TEST_F(WebFixture, AnswersArriveInTheFrameTheyFinishWithTheirFlags) {
  struct Case {
    const char* what;
    ScriptedAnswer answer;
    bool network, http;
    long status;
  };
  Case cases[] = {
      {"json", ScriptedAnswer::Json(R"({"status":"success"})"), false, false, 200},
      {"http error", ScriptedAnswer::Status(500, "oops"), false, true, 500},
      {"network failure", ScriptedAnswer::Network(), true, false, 0},
  };
  for (auto& c : cases) {
    // Each pass sets the answer for the same endpoint again, and the new one replaces the one
    // before it.
    server.Answer("get_profile", c.answer);
    auto* p = MakePoster();
    p->form.AddField("player_id", 1);
    p->StartTask(p->Request());
    EXPECT_EQ(p->ran, 0) << c.what;  // never inside the post
    Frames(1);
    ASSERT_EQ(p->ran, 1) << c.what;
    const WebResult& r = p->answers[0];
    EXPECT_EQ(r.isNetworkError, c.network) << c.what;
    EXPECT_EQ(r.isHttpError, c.http) << c.what;
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.ok(), !c.network && !c.http) << c.what;
    // The error text and ok() must agree: a 500 fills it just as a failed connection does.
    EXPECT_EQ(r.error.empty(), r.ok()) << c.what;
    // A 500 still carries the server's body, so the text is compared for it too; a network failure
    // has no server answer to compare.
    if (!c.network) {
      EXPECT_EQ(r.text, c.answer.body);
    }
  }
}

TEST_F(WebFixture, DelayQueueAndUnscriptedRequests) {
  server.AnswerJson("get_profile", "standing", 1.0);
  // A queued answer goes before the standing one and is used up by one request. The first request
  // therefore gets "first" in the next frame, and the second falls back to "standing" with its 1.0
  // s delay.
  server.Enqueue("get_profile", ScriptedAnswer::Json("first"));
  auto* p = MakePoster();
  p->StartTask(p->Request());
  Frames(1);
  ASSERT_EQ(p->ran, 1);
  EXPECT_EQ(p->answers[0].text, "first");
  p->StartTask(p->Request());
  Frames(9);  // 0.9 s
  EXPECT_EQ(p->ran, 1);
  // Ten additions of 0.1 in doubles end just below 1.0, so two more frames, 1.1 s in total, leave
  // room for rounding.
  Frames(2);
  ASSERT_EQ(p->ran, 2);
  EXPECT_EQ(p->answers[1].text, "standing");

  // An endpoint with no scripted answer is answered with a 404 in the next frame, so the waiting
  // task still resumes.
  p->url = "http://127.0.0.1/admin/store/unknown";
  p->StartTask(p->Request());
  Frames(1);
  ASSERT_EQ(p->ran, 3);
  EXPECT_EQ(p->answers[2].status, 404);
}

TEST_F(WebFixture, RecordsEveryRequestWithOrderedFieldsAndFiles) {
  server.AnswerJson("upload_profile_pic", "{}");
  auto* p = MakePoster();
  p->url = "http://127.0.0.1/admin/store/upload_profile_pic";
  p->form.AddField("player_id", 9);
  p->form.AddField("login_token", "t");
  // The file is added between text fields on purpose: the record keeps files in their own list,
  // and FieldNames() must give the text fields in the order they were added, without a gap.
  p->form.AddBinaryData("file", {1, 2}, "profile_pic.png");
  p->form.AddField("version_no", 46);
  p->StartTask(p->Request());
  Frames(1);
  const RecordedRequest* r = server.LastTo("upload_profile_pic");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->method, "POST");
  EXPECT_EQ(r->FieldNames(), (std::vector<std::string>{"player_id", "login_token", "version_no"}));
  EXPECT_EQ(r->Field("player_id"), "9");
  ASSERT_EQ(r->files.size(), 1u);
  EXPECT_EQ(r->files[0].fileName, "profile_pic.png");
  EXPECT_EQ(r->files[0].mimeType, "image/png");
  EXPECT_TRUE(r->answered);
  // This compares pointers, so both forms of the key must find the very same record entry.
  EXPECT_EQ(server.LastTo(p->url), r);  // by whole URL as well
}

TEST_F(WebFixture, EndedTaskNeverSeesItsAnswer) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to plain function pointers, which lets the end of the loop
    // compare them to tell which case ran.
    void (*end)(Poster*);
  };
  Case cases[] = {
      {"panel hidden", [](Poster* p) { p->gameObject()->SetActive(false); }},
      {"task stopped", [](Poster* p) { p->StopAllTasks(); }},
      {"object destroyed", [](Poster* p) { engine::Destroy(p->gameObject()); }},
  };
  for (auto& c : cases) {
    server.Hold("get_profile", R"({"status":"success"})");
    // The record is emptied so that requests()[0] is this case's request and not one from an
    // earlier pass.
    server.ClearRecord();
    auto* p = MakePoster();
    p->StartTask(p->Request());
    Frames(1);
    EXPECT_EQ(server.heldCount("get_profile"), 1) << c.what;
    c.end(p);
    Frames(1);
    EXPECT_EQ(server.heldCount(), 0) << c.what;  // the transfer was dropped
    EXPECT_TRUE(server.requests()[0].cancelled) << c.what;
    EXPECT_EQ(server.Release("get_profile"), 0) << c.what;
    Frames(2);
    // In the third case the component went with its game object, so p must not be read any more.
    if (c.end != cases[2].end) {
      EXPECT_EQ(p->ran, 0) << c.what;
    }
  }
}

TEST_F(WebFixture, HeldAnswerReleasedLaterReachesALiveTask) {
  server.Hold("get_profile", "late");
  auto* p = MakePoster();
  p->StartTask(p->Request());
  Frames(5);
  EXPECT_EQ(p->ran, 0);
  // The answer given to Release() takes the place of the held text "late". The returned 1 counts
  // the requests let go, and the task sees the result in the following frame.
  EXPECT_EQ(server.Release("get_profile", ScriptedAnswer::Json("replaced")), 1);
  Frames(1);
  ASSERT_EQ(p->ran, 1);
  EXPECT_EQ(p->answers[0].text, "replaced");
}

TEST_F(WebFixture, FormsAreNeverLoggedAndSecretAnswersNeither) {
  server.AnswerJson("login_with_otp", R"({"token":"SECRET-ANSWER"})");
  server.AnswerJson("get_profile", R"({"status":"shown"})");
  struct Secret : engine::Component {
    engine::Task Run() {
      Form f;
      f.AddField("login_token", "SECRET-FORM");
      co_await Web().Post("http://127.0.0.1/admin/store/login_with_otp", std::move(f), {.secret = true});
      Form g;
      g.AddField("login_token", "SECRET-FORM");
      // Sent without the secret option: its answer may be logged, but its form still may not.
      co_await Web().Post("http://127.0.0.1/admin/store/get_profile", std::move(g));
      // a page address that carries the token in its query
      co_await Web().Get("http://127.0.0.1/admin/page?login_token=SECRET-QUERY&amount=2", {.secret = true});
    }
  };
  auto* s = engine::GameObject::New("s")->AddComponent<Secret>();
  s->StartTask(s->Run());
  Frames(4);
  std::string all;
  for (auto& l : log) all += l + "\n";
  EXPECT_EQ(all.find("SECRET"), std::string::npos) << all;
  // Finding this text proves that answers reach the log at all; without it, the search for SECRET
  // would also pass on an empty log.
  EXPECT_NE(all.find("shown"), std::string::npos) << all;
  EXPECT_NE(all.find("GET http://127.0.0.1/admin/page -> "), std::string::npos) << all;
}

TEST_F(WebFixture, PersonalFieldsAreMaskedAndLongAnswersCut) {
  server.AnswerJson("get_profile",
                    R"({"status":"success","name":"Asha","mobile":"9876543210",)"
                    R"("row":[{"paytm_number":"9123456789","id_number":"ABCDE1234F","dob":"1990-01-01"}]})");
  // Blanks between JSON tokens are dropped, so this logs as [1], while the size counts the raw
  // answer: 1 + 3000 + 2 = 3003 bytes.
  server.AnswerJson("send_games", "[" + std::string(3000, ' ') + "1]");
  server.AnswerJson("notes", std::string(5000, 'n'));
  struct Asker : engine::Component {
    engine::Task Run() {
      // Each request is awaited before the next is sent, which fixes the order of the log lines
      // checked by index below.
      for (const char* e : {"get_profile", "send_games", "notes"})
        co_await Web().Post(std::string("http://127.0.0.1/admin/store/") + e, Form());
    }
  };
  auto* a = engine::GameObject::New("a")->AddComponent<Asker>();
  a->StartTask(a->Run());
  Frames(6);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0],
            R"(POST http://127.0.0.1/admin/store/get_profile -> 200 {"status":"success","name":"Asha","mobile":"***",)"
            R"("row":[{"paytm_number":"***","id_number":"***","dob":"***"}]})");
  EXPECT_EQ(log[1], "POST http://127.0.0.1/admin/store/send_games -> 200 [1] (3003 bytes)");
  EXPECT_EQ(log[2], "POST http://127.0.0.1/admin/store/notes -> 200 " + std::string(1024, 'n') + "... (5000 bytes)");
}

TEST(Web, LoggedAnswersAreMaskedAndCutInOnePassAtAnyDepth) {
  // At this depth, code that called itself once per level could exhaust the call stack, so
  // LoggedBody has to cope with nesting without relying on it.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string deepObject = [] {
    std::string s;
    // Each level adds five bytes in front and one brace behind, so the body is 500000 + 1 + 100000
    // = 600001 bytes.
    for (int i = 0; i < 100000; ++i) s += R"({"a":)";
    return s + "1" + std::string(100000, '}');
  }();
  struct Case {
    std::string name, body, logged;
  };
  const std::vector<Case> cases = {
      {"100,000 levels of arrays", deep, std::string(1024, '[') + "... (200000 bytes)"},
      {"100,000 levels of objects", deepObject,
       [] {
         // 205 copies of five bytes make 1025, and the cut to 1024 drops the last colon, so the
         // expected text ends in the middle of a key.
         std::string s;
         while (s.size() < 1024) s += R"({"a":)";
         return s.substr(0, 1024) + "... (600001 bytes)";
       }()},
      {"a personal value nested 100,000 deep is skipped whole", R"({"mobile":)" + deep + R"(,"name":"Asha"})",
       R"({"mobile":"***","name":"Asha"} (200025 bytes))"},
      {"values of every kind and escaped keys",
       R"({ "otp" : 123456, "dob":null, "mob\u0069le":"98", "login_token":{"a":["}"]}, "email":"a\"b", "n":"x y"})",
       R"({"otp":"***","dob":"***","mob\u0069le":"***","login_token":"***","email":"***","n":"x y"})"},
      {"a key's name as a value is not masked", R"(["mobile","otp"])", R"(["mobile","otp"])"},
      {"plain text keeps its blanks", "server is down", "server is down"},
      {"a multibyte cut", std::string(1023, 'x') + "₹", std::string(1023, 'x') + "... (1026 bytes)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LoggedBody(c.body), c.logged);
  }
}

TEST(Web, WithoutATransportARequestFailsAsANetworkError) {
  engine::Engine e;
  engine::Future<WebResult> f = Web().Get("https://example.com/x");
  ASSERT_TRUE(f.ready());
  // Calling await_resume() outside a coroutine works here because the future is already ready; no
  // frame is stepped.
  WebResult r = f.await_resume();
  EXPECT_TRUE(r.isNetworkError);
}

// Some endpoints exist on the main and the clan address alike, so a bare key
// must stand for the main address only: a clan request sent to the main host
// (or the other way round) gets no answer and is marked misaddressed.
TEST_F(WebFixture, ABareKeyIsTheMainAddressAndAWholeUrlOnlyItself) {
  const std::string main = "http://127.0.0.1/admin/store/";
  const std::string clan = "http://127.0.0.1/admin/clan/";
  server.SetMainAddress(main);
  server.AnswerJson("join_contest", "main join");
  server.AnswerJson(clan + "left_clan", "clan leave");
  server.Hold(clan + "join_contest", "clan join");
  // An address is misaddressed when its endpoint is scripted, but for another address. The uploads
  // row shares the host with the main address and still fails, so the path counts as well. The
  // get_profile row has no script anywhere, so it gets a plain 404.
  struct Case {
    std::string url;
    std::string answer;  // empty: the 404 of an unscripted request
    bool held, misaddressed;
  } cases[] = {
      {main + "join_contest", "main join", false, false},
      {clan + "left_clan", "clan leave", false, false},
      {clan + "join_contest", "clan join", true, false},
      {main + "left_clan", "", false, true},
      {"http://127.0.0.1/admin/uploads/join_contest", "", false, true},
      {main + "get_profile", "", false, false},  // answered nowhere: only unscripted
  };
  auto* p = MakePoster();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // One poster serves all rows and ran keeps growing, so each row checks for one more answer
    // than before.
    const int before = p->ran;
    p->url = c.url;
    p->StartTask(p->Request());
    Frames(1);
    EXPECT_EQ(server.heldCount(clan + "join_contest"), c.held ? 1 : 0);
    if (c.held) {
      EXPECT_EQ(server.Release(clan + "join_contest"), 1);
    }
    Frames(1);
    ASSERT_EQ(p->ran, before + 1);
    EXPECT_EQ(p->answers.back().text, c.answer.empty() ? "no scripted answer for " + c.url : c.answer);
    EXPECT_EQ(server.requests().back().misaddressed, c.misaddressed);
  }
  // The record is read by the same rule.
  EXPECT_EQ(server.CountTo("join_contest"), 1);
  EXPECT_EQ(server.CountTo(clan + "join_contest"), 1);
  EXPECT_EQ(server.CountTo("left_clan"), 1);  // the one sent to the main host
  EXPECT_EQ(server.CountTo(clan + "left_clan"), 1);
  EXPECT_EQ(server.LastTo(clan + "left_clan")->url, clan + "left_clan");
  // The two are left_clan on the main address and join_contest under uploads; taking them empties
  // the list.
  EXPECT_EQ(server.TakeMisaddressed().size(), 2u);
  EXPECT_TRUE(server.TakeMisaddressed().empty());  // each is reported once
}

TEST_F(WebFixture, WithoutAMainAddressABareKeyMatchesOnAnyHost) {
  server.AnswerJson("left_clan", "any host");
  auto* p = MakePoster();
  p->url = "http://127.0.0.1/admin/clan/left_clan";
  p->StartTask(p->Request());
  Frames(1);
  ASSERT_EQ(p->ran, 1);
  EXPECT_EQ(p->answers[0].text, "any host");
  EXPECT_EQ(server.CountTo("left_clan"), 1);
}
