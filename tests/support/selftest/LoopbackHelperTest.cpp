/*
 * Sends a form through the curl transport to an HTTP server inside the test process and steps the
 * engine until the awaited result is in. The handler's answer depends on the form field, so the
 * success text shows that n arrived as 7.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/http/CurlTransport.h"
#include "tests/support/Await.h"
#include "tests/support/Loopback.h"

namespace {

TEST(LoopbackHelper, RealTransportReachesTheInProcessServer) {
  arena::test::LoopbackServer srv;
  // The handler runs on a server thread while the test steps the engine, so the count is atomic.
  std::atomic<int> hits{0};
  srv.http().Post("/api/ping", [&](const httplib::Request& q, httplib::Response& r) {
    ++hits;
    r.set_content(q.get_param_value("n") == "7" ? R"({"status":"success"})" : R"({"status":"failed"})", "application/json");
  });
  ASSERT_TRUE(srv.Start());
  ASSERT_GT(srv.port(), 0);

  engine::Engine e;
  e.AddServiceAs<platform::WebTransport>(std::make_unique<platform::CurlTransport>());
  platform::Form form;
  form.AddField("n", 7);
  auto* w = arena::test::Awaiter<platform::WebResult>::Start(platform::Web().Post(srv.url() + "/api/ping", form));
  ASSERT_TRUE(arena::test::StepUntil(e, [&] { return w->value.has_value(); }, 10));
  EXPECT_TRUE(w->value->ok()) << w->value->error;
  EXPECT_EQ(w->value->text, R"({"status":"success"})");
  EXPECT_EQ(hits.load(), 1);

  srv.Stop();
  EXPECT_FALSE(arena::test::StepUntil(e, [] { return false; }, 0.05)) << "a condition that never holds times out";
}

}  // namespace
