#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/vendors/Vendors.h"
#include "tests/support/Await.h"

using namespace platform;

namespace {

struct VendorFixture : ::testing::Test {
  std::vector<std::string> log;
  std::unique_ptr<engine::Engine> engine;
  TestCoreServices core;
  TestVendorServices v;

  void SetUp() override {
    // Set before the engine is built and removed after it is destroyed, so the lines of both are
    // kept. The lambda captures `this` and must not outlive the fixture.
    engine::Debug::SetSink([this](std::string_view l) { log.emplace_back(l); });
    engine = std::make_unique<engine::Engine>();
    core = InstallTestCoreServices(*engine);
    v = InstallTestVendorServices(*engine);
  }
  void TearDown() override {
    engine.reset();
    engine::Debug::SetSink(nullptr);
  }
  void Run(double seconds) {
    // Rounds to the nearest step of 1/60 s; 0.05 s, for example, runs 3 steps.
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine->Step(1.0 / 60);
  }
  bool LogHas(const std::string& part) const {
    for (auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(VendorFixture, SecretGuardRefusesEventsThatCarryASecretAndOnlyThose) {
  const std::string loginToken = "Lt9f3a7c21e0b44d";
  const std::string salt = "s4lt-91xq";
  core.secrets->Set("login_token", loginToken);  // the protected store counts without registering
  v.guard->Register("session salt", salt);
  v.guard->Register("payout number", "9876543210");
  v.guard->Register("tiny", "42");  // too short to tell from a score

  struct Case {
    const char* what;
    std::string name;
    EventParams params;
    bool accepted;
  };
  // A refusal can come from a parameter's name alone, as with "Mobile No" and the harmless value
  // "x", or from text found in a value, a parameter name or the event name. Payout digits are
  // found even when split by a blank or preceded by "+91-", so the match cannot be a plain
  // comparison of whole values.
  const Case cases[] = {
      {"plain event", "Tab Home", {}, true},
      {"ordinary parameters", "PlayContest", {{"GameName", "Snake"}, {"amount", "100"}, {"user_id", "7"}}, true},
      {"a short secret is not matched", "Score", {{"score", "42"}}, true},
      {"secret-named parameter", "UserInfo", {{"login_token", "x"}}, false},
      {"secret-named parameter, other spelling", "Withdraw", {{"Mobile No", "x"}}, false},
      {"salt named", "Join", {{"salt", "x"}}, false},
      {"value holds the stored login token", "Error Popups", {{"amount", "bad token " + loginToken}}, false},
      {"value holds the salt", "Join", {{"ContestName", salt}}, false},
      {"payout number with blanks", "WithdrawSucceeded", {{"amount", "98765 43210"}}, false},
      {"payout number with a prefix", "WithdrawSucceeded", {{"amount", "+91-9876543210"}}, false},
      {"event name holds a secret", "Login " + loginToken, {}, false},
      {"parameter name holds a secret", "X", {{salt, "1"}}, false},
  };
  for (const auto& c : cases) {
    // Emptied for each row, so the "refused" line looked for below must come from this very event.
    log.clear();
    // The count runs on over all rows, so each one is judged by the difference it makes.
    int before = v.analytics->refusedCount();
    EXPECT_EQ(v.analytics->LogEvent(c.name, c.params), c.accepted) << c.what;
    EXPECT_EQ(v.analytics->refusedCount() - before, c.accepted ? 0 : 1) << c.what;
    // A refusal is logged, and that line must not repeat the secret it was refused for.
    for (auto& line : log) {
      EXPECT_EQ(line.find(loginToken), std::string::npos) << c.what << ": " << line;
      EXPECT_EQ(line.find(salt), std::string::npos) << c.what << ": " << line;
      EXPECT_EQ(line.find("9876543210"), std::string::npos) << c.what << ": " << line;
    }
    if (!c.accepted) {
      EXPECT_TRUE(LogHas("Analytics refused event")) << c.what;
    }
  }
  // Only the accepted ones reached the sink.
  EXPECT_EQ(v.analytics->EventNames(), (std::vector<std::string>{"Tab Home", "PlayContest", "Score"}));
  // The same guard stands before Facebook app events.
  EXPECT_FALSE(v.facebook->LogAppEvent("MoneyDeposite", 100.0, {{"DespositeAmt", "9876543210"}}));
  // The same event with an ordinary amount passes, so it was the value that had it refused above.
  EXPECT_TRUE(v.facebook->LogAppEvent("MoneyDeposite", 100.0, {{"DespositeAmt", "100"}}));
  EXPECT_EQ(v.facebook->appEvents().size(), 1u);
}

TEST_F(VendorFixture, AnalyticsSessionAndTimedEventsAreRecorded) {
  // Logged before StartSession: the event is kept and marked beforeSession instead of being
  // dropped.
  v.analytics->LogEvent("Early");
  v.analytics->StartSession("", "ABCDEFGHIJ0123456789", true);
  v.analytics->SetUserId("7");
  v.analytics->SetAppVersion("12");
  EXPECT_TRUE(v.analytics->sessionStarted());
  EXPECT_EQ(v.analytics->apiKey(), "ABCDEFGHIJ0123456789");
  EXPECT_TRUE(v.analytics->errorReports());
  EXPECT_EQ(v.analytics->userId(), "7");
  EXPECT_EQ(v.analytics->appVersion(), "12");
  // Holds the set-up calls only; the event logged before them appears under events().
  EXPECT_EQ(v.analytics->CallNames(), (std::vector<std::string>{"StartSession", "SetUserId", "SetAppVersion"}));

  // The last argument makes this a timed event. The blank at the end belongs to the name, and
  // EndTimedEvent needs the same text to find it.
  EXPECT_TRUE(v.analytics->LogEvent("Video ad shown In GameOver ", {}, true));
  EXPECT_FALSE(v.analytics->EndTimedEvent("Never started"));
  EXPECT_TRUE(v.analytics->EndTimedEvent("Video ad shown In GameOver ", {{"seconds", "5"}}));
  EXPECT_FALSE(v.analytics->EndTimedEvent("Video ad shown In GameOver ")) << "ended once";
  const auto& e = v.analytics->events();
  // "Early", the timed start and the timed end. The two EndTimedEvent calls that returned false
  // add nothing.
  ASSERT_EQ(e.size(), 3u);
  EXPECT_TRUE(e[0].beforeSession);
  EXPECT_FALSE(e[1].beforeSession);
  EXPECT_EQ(e[1].kind, AnalyticsEvent::Kind::TimedStart);
  EXPECT_EQ(e[2].kind, AnalyticsEvent::Kind::TimedEnd);
  EXPECT_EQ(e[2].Param("seconds"), "5");
  EXPECT_EQ(v.analytics->Last("Video ad shown In GameOver ")->name, "Video ad shown In GameOver ") << "names kept exactly";
}

TEST_F(VendorFixture, FacebookLoginOutcomes) {
  using Outcome = FacebookSdk::LoginScript::Outcome;
  auto* fb = v.facebook;
  // Started before Init on purpose. The failure arrives as a result with an error text, so the
  // awaiter still gets a value.
  auto* notYet = arena::test::Awaiter<FacebookLoginResult>::Start(fb->LogInWithReadPermissions({"public_profile"}));
  auto* init = arena::test::Awaiter<bool>::Start(fb->Init());
  EXPECT_FALSE(fb->IsInitialized()) << "initialisation completes later";
  Run(0.2);
  ASSERT_TRUE(init->value && *init->value);
  ASSERT_TRUE(notYet->value);
  EXPECT_FALSE(notYet->value->error.empty()) << "a log-in before initialisation fails";
  fb->ActivateApp();
  EXPECT_EQ(fb->activations(), 1);

  struct Case {
    Outcome outcome;
    bool loggedIn, cancelled, error;
  };
  for (const Case& c : {Case{Outcome::Success, true, false, false}, Case{Outcome::Cancel, false, true, false},
                        Case{Outcome::Error, false, false, true}}) {
    // Clears the log-in of the row before; otherwise the token from Success would still be there
    // when Cancel and Error expect none.
    fb->LogOut();
    fb->nextLogin.outcome = c.outcome;
    auto* w = arena::test::Awaiter<FacebookLoginResult>::Start(fb->LogInWithReadPermissions({"public_profile", "email"}));
    // The answer falls between 0.4 s and 0.6 s, so there is none after 24 steps and there is one
    // after 36.
    Run(0.4);
    EXPECT_FALSE(w->value) << "answers after the scripted delay";
    Run(0.2);
    ASSERT_TRUE(w->value);
    EXPECT_EQ(fb->IsLoggedIn(), c.loggedIn);
    EXPECT_EQ(w->value->cancelled, c.cancelled);
    EXPECT_EQ(!w->value->error.empty(), c.error);
    EXPECT_EQ(w->value->ok(), c.loggedIn);
    if (c.loggedIn) {
      ASSERT_NE(fb->CurrentAccessToken(), nullptr);
      EXPECT_EQ(fb->CurrentAccessToken()->tokenString, fb->nextLogin.token);
      EXPECT_EQ(fb->CurrentAccessToken()->permissions, (std::vector<std::string>{"public_profile", "email"}));
      // Nothing in this test registers the token, so the log-in itself must have made it known to
      // the guard.
      EXPECT_FALSE(v.analytics->LogEvent("FB", {{"t", fb->nextLogin.token}})) << "the access token is guarded";
    } else {
      EXPECT_EQ(fb->CurrentAccessToken(), nullptr);
    }
  }
  // Three from the loop and the one before initialisation, which is counted although it failed.
  EXPECT_EQ(fb->CountOf("LogInWithReadPermissions"), 4);
}

TEST_F(VendorFixture, PushTokenArrivesLaterReachesLateListenersAndRefreshes) {
  auto* push = v.push;
  std::vector<std::string> first, late;
  auto sub1 = push->OnTokenReceived([&](const std::string& t) { first.push_back(t); });
  // The token comes between 0.9 s and 1.1 s after the start; the two Runs stop on either side of
  // it.
  Run(0.9);
  EXPECT_TRUE(first.empty()) << "registration takes the configured delay";
  Run(0.2);
  EXPECT_EQ(first, (std::vector<std::string>{"test-push-token-0001"}));
  // The token is already known here. A late listener is still told on the loop, and it alone.
  auto sub2 = push->OnTokenReceived([&](const std::string& t) { late.push_back(t); });
  EXPECT_TRUE(late.empty()) << "never inside the subscribe call";
  Run(0.05);
  EXPECT_EQ(late, (std::vector<std::string>{"test-push-token-0001"}));
  EXPECT_EQ(first.size(), 1u) << "earlier listeners are not told again";

  EXPECT_FALSE(v.analytics->LogEvent("Token", {{"value", "test-push-token-0001"}})) << "the push token is guarded";

  // Ended before the refresh, so `late` must stay at one entry while `first` gets the second
  // token.
  sub2.Reset();
  push->RefreshToken("renewed-token-0002", 0.5);
  Run(0.6);
  EXPECT_EQ(first, (std::vector<std::string>{"test-push-token-0001", "renewed-token-0002"}));
  EXPECT_EQ(late.size(), 1u) << "an ended subscription hears nothing";
  EXPECT_EQ(push->token(), "renewed-token-0002");
}

}  // namespace
