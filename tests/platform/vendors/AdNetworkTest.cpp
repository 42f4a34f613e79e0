/*
 * Tests the scripted ad networks: first the parser that turns timeline words into an AdTimeline,
 * then networks that play such timelines while the engine is stepped. The fixture builds a fresh
 * engine, installs the core services and then the vendor services, and listens to one network,
 * collecting its events in `seen`. A typical test scripts a timeline, calls Load, lets time pass
 * with Run, calls Show, runs again and compares the events. Events are delivered by the engine's
 * loop, so a check made straight after a call still sees the state before it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "platform/vendors/Vendors.h"

using namespace platform;
using Kind = AdEvent::Kind;

namespace {

struct AdFixture : ::testing::Test {
  std::vector<std::string> log;
  std::unique_ptr<engine::Engine> engine;
  TestVendorServices v;
  // Borrowed from v.ads and set anew for each test; the fixture does not own it.
  AdNetwork* net = nullptr;
  std::vector<AdEvent> seen;
  Subscription sub;

  void SetUp() override {
    // The sink is set before the engine exists, so lines logged during its construction are kept
    // too. It captures `this`, so TearDown has to remove it before the fixture goes away.
    engine::Debug::SetSink([this](std::string_view l) { log.emplace_back(l); });
    engine = std::make_unique<engine::Engine>();
    InstallTestCoreServices(*engine);
    v = InstallTestVendorServices(*engine);
    net = &v.ads->mintegral;
    sub = net->Listen([this](const AdEvent& e) { seen.push_back(e); });
  }
  void TearDown() override {
    // The listener writes into `seen`, so it is ended first. The sink goes last, so that whatever
    // the engine logs while it is destroyed still has a place to go.
    sub.Reset();
    engine.reset();
    engine::Debug::SetSink(nullptr);
  }
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest whole step: 1.45 s gives 87 steps and 0.1 s gives 6.
    // Without it a product just under a whole number would lose a step.
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) engine->Step(1.0 / 60);
  }
  std::vector<Kind> Kinds() const {
    std::vector<Kind> k;
    for (auto& e : seen) k.push_back(e.kind);
    return k;
  }
};

TEST(AdTimeline, ParsesTheScriptWordsAndRefusesOthers) {
  struct Case {
    const char* text;
    bool ok;
    // The fields from here on are compared for accepted rows only, so a refused row can stop after
    // `ok`.
    bool loads = true;
    double loadSeconds = 0;
    bool showable = true;
    AdOutcome outcome = AdOutcome::Completed;
    double showSeconds = 0;
  };
  // The rows also pin the defaults: a bare "ready" loads at 0 s, "fails to load" without a time
  // takes 1.5 s, and a show lasts 5 s unless told otherwise. "never ready" keeps `loads` true and
  // is marked by loadSeconds -1, so a written "ready after -1 s" must be refused or the two could
  // not be told apart.
  const Case cases[] = {
      {"ready after 1.5 s", true, true, 1.5, true, AdOutcome::Completed, 5},
      {"ready", true, true, 0, true, AdOutcome::Completed, 5},
      {"fails to load", true, false, 1.5, true, AdOutcome::Completed, 5},
      {"fails to load after 0.25s", true, false, 0.25, true, AdOutcome::Completed, 5},
      {"never ready", true, true, -1, true, AdOutcome::Completed, 5},
      {"ready after 2 seconds; skipped after 2 s", true, true, 2, true, AdOutcome::Skipped, 2},
      {"ready, closed after 3", true, true, 0, true, AdOutcome::Closed, 3},
      {"ready; fails to show", true, true, 0, true, AdOutcome::Failed, 5},
      {"ready; not showable", true, true, 0, false, AdOutcome::Completed, 5},
      {"", true, true, 1.5, true, AdOutcome::Completed, 5},
      {"ready after soon", false},
      {"ready after -1 s", false},
      {"explodes", false},
      {"skipped after 2 minutes", false},
  };
  for (const auto& c : cases) {
    std::string error;
    auto t = AdTimeline::Parse(c.text, &error);
    ASSERT_EQ(t.has_value(), c.ok) << c.text << " " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("unknown ad timeline clause"), std::string::npos) << c.text;
      continue;
    }
    EXPECT_EQ(t->loads, c.loads) << c.text;
    EXPECT_DOUBLE_EQ(t->loadSeconds, c.loadSeconds) << c.text;
    EXPECT_EQ(t->showable, c.showable) << c.text;
    EXPECT_EQ(t->outcome, c.outcome) << c.text;
    EXPECT_DOUBLE_EQ(t->showSeconds, c.showSeconds) << c.text;
  }
}

TEST_F(AdFixture, TimelinesDriveLoadReadinessShowAndOutcome) {
  struct Case {
    const char* timeline;
    bool readyAt2s;
    std::vector<Kind> afterShow;  // every event, the load's included; empty: Show refused
    // Compared with the last event, which for "fails to show" is ShowFailed and not Closed. Rows
    // with an empty afterShow never reach that check.
    AdOutcome closedWith;
  };
  const Case cases[] = {
      {"ready after 1.5 s; completed after 5 s", true, {Kind::Loaded, Kind::Opened, Kind::Rewarded, Kind::Closed}, AdOutcome::Completed},
      {"ready after 1 s; skipped after 2 s", true, {Kind::Loaded, Kind::Opened, Kind::Closed}, AdOutcome::Skipped},
      {"ready after 1 s; closed after 2 s", true, {Kind::Loaded, Kind::Opened, Kind::Closed}, AdOutcome::Closed},
      {"ready after 1 s; fails to show", true, {Kind::Loaded, Kind::ShowFailed}, AdOutcome::Failed},
      {"fails to load after 1 s", false, {}, AdOutcome::Failed},
      {"ready after 3 s", false, {}, AdOutcome::Failed},
      {"never ready", false, {}, AdOutcome::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeline);
    // All rows share one unit and one network. The ad of "ready after 3 s" becomes ready during
    // that row's last Run and is left unshown; the Load of the "never ready" row has to replace
    // it, or IsReady would be true there.
    seen.clear();
    ASSERT_TRUE(net->ScriptText("unit", c.timeline));
    net->Load("unit");
    Run(2);
    EXPECT_EQ(net->IsReady("unit"), c.readyAt2s);
    uint64_t ticket = net->Show("unit");
    EXPECT_EQ(ticket != 0, c.readyAt2s);
    // Six seconds outlast the longest show in the table, which takes 5 s.
    Run(6);
    if (c.afterShow.empty()) {
      EXPECT_EQ(ticket, 0u);
      continue;
    }
    EXPECT_EQ(Kinds(), c.afterShow);
    EXPECT_EQ(seen.back().outcome, c.closedWith);
    EXPECT_EQ(seen.back().ticket, ticket);
    EXPECT_EQ(seen.back().unit, "unit");
    EXPECT_EQ(seen.back().completed(), c.closedWith == AdOutcome::Completed);
    EXPECT_FALSE(net->IsReady("unit"));  // a shown ad is used up
  }
}

TEST_F(AdFixture, ReadinessAndOutcomeComeAtTheScriptedTimeAndNeverInsideTheCall) {
  ASSERT_TRUE(net->ScriptText("", "ready after 1.5 s; completed after 5 s"));
  net->Load("u");
  EXPECT_TRUE(seen.empty());
  // The load is due at 1.5 s, which is step 90. This stops at step 87 and the next Run at step 93,
  // so the check does not hang on the exact step.
  Run(1.45);
  EXPECT_FALSE(net->IsReady("u"));
  Run(0.1);
  EXPECT_TRUE(net->IsReady("u"));
  ASSERT_NE(net->Show("u"), 0u);
  EXPECT_EQ(seen.size(), 1u);  // only Loaded; Opened comes on the loop
  // The same margin around the end of the show: 294 steps, then 306, with the end due at 300.
  Run(4.9);
  EXPECT_EQ(net->CountEvents(Kind::Closed), 0);
  EXPECT_GT(net->remainingSeconds(), 0);
  Run(0.2);
  EXPECT_EQ(net->CountEvents(Kind::Closed), 1);
  EXPECT_EQ(net->showing(), nullptr);

  // A load that "fails to load" reports its error text.
  net->ScriptNext("u", *AdTimeline::Parse("fails to load after 0.5 s"));
  net->Load("u");
  Run(0.6);
  ASSERT_EQ(seen.back().kind, Kind::LoadFailed);
  EXPECT_EQ(seen.back().message, "No fill");
  // The queued timeline was used once; the standing one applies again.
  net->Load("u");
  Run(1.6);
  EXPECT_TRUE(net->IsReady("u"));
}

TEST_F(AdFixture, AReplacementLoadWhileOneShowsKeepsBothAdsApart) {
  ASSERT_TRUE(net->ScriptText("", "ready after 1 s; completed after 3 s"));
  net->Load("reward");
  Run(1.1);
  uint64_t first = net->Show("reward");
  ASSERT_NE(first, 0u);
  uint64_t second = net->Load("reward");  // the next one loads while this one plays
  // Readiness speaks of the ad waiting to be shown, not of the one of the same unit that is
  // playing.
  EXPECT_FALSE(net->IsReady("reward"));
  Run(1.1);
  EXPECT_TRUE(net->IsReady("reward"));
  EXPECT_EQ(net->Show("reward"), 0u) << "one ad of a network at a time";
  // With the 1.1 s above this makes 3.1 s since the first Show, just past its 3 s.
  Run(2);
  ASSERT_EQ(net->CountEvents(Kind::Closed), 1);
  EXPECT_EQ(seen.back().ticket, first);
  // The ad that waited keeps the ticket its Load gave out.
  EXPECT_EQ(net->Show("reward"), second);

  // An unshown ad replaced by a new load never reports.
  seen.clear();
  uint64_t old = net->Load("other");
  net->Load("other");
  Run(1.1);
  // `seen` also holds the opening of the ad shown just above, so tickets are compared here rather
  // than the number of events.
  for (auto& e : seen) EXPECT_NE(e.ticket, old);
  EXPECT_EQ(net->CountEvents(Kind::Loaded, "other"), 1);
}

TEST_F(AdFixture, DisposedAdsStaySilentAndPlayerCloseSkips) {
  ASSERT_TRUE(net->ScriptText("", "ready after 0.5 s; completed after 4 s"));
  uint64_t t = net->Load("u");
  Run(0.6);
  ASSERT_EQ(net->Show("u"), t);
  Run(0.1);
  net->Dispose(t);
  EXPECT_EQ(net->showing(), nullptr);
  size_t before = seen.size();
  // Longer than the 4 s show, so an end still pending for the disposed ad would turn up here.
  Run(5);
  EXPECT_EQ(seen.size(), before);

  net->Load("u");
  Run(0.6);
  uint64_t shown = net->Show("u");
  Run(1);
  net->CloseByPlayer();
  EXPECT_EQ(net->CountEvents(Kind::Closed), 0) << "delivered on the loop, not inside the call";
  Run(0.1);
  ASSERT_EQ(seen.back().kind, Kind::Closed);
  EXPECT_EQ(seen.back().ticket, shown);
  EXPECT_EQ(seen.back().outcome, AdOutcome::Skipped);
  EXPECT_EQ(net->CountEvents(Kind::Rewarded), 0);
  // Brings the time since Show to 5.1 s, past the scripted end at 4 s.
  Run(4);
  EXPECT_EQ(net->CountEvents(Kind::Closed), 1) << "the timeline does not end it a second time";
}

TEST_F(AdFixture, NotShowableContentIsReadyButNeverShown) {
  auto& video = v.ads->videoNetwork;
  ASSERT_TRUE(video.ScriptText("video", "ready; not showable"));
  video.Load("video");
  video.Load("rewardedVideo");
  Run(1.6);
  EXPECT_TRUE(video.IsReady("video"));
  // Ready and showable are separate answers: the content has loaded, yet Show refuses it with
  // ticket 0.
  EXPECT_FALSE(video.IsShowable("video"));
  EXPECT_EQ(video.Show("video"), 0u);
  EXPECT_TRUE(video.IsShowable("rewardedVideo"));  // other placements keep the default
}

TEST_F(AdFixture, SettingsScriptEveryNetworkThenByNetworkAndUnitAndCallsAreRecorded) {
  VendorSettings s;
  s.adTimeline = "ready after 0.5 s";
  // A plain key scripts a whole network and "network/unit" a single unit. Both win over the
  // general adTimeline, which startApp still follows.
  s.adTimelines = {{"AdMob", "fails to load after 0.5 s"}, {"VideoNetwork/video", "never ready"}};
  EXPECT_TRUE(ApplyAdTimelines(*v.ads, s));
  for (AdNetwork* n : v.ads->all()) n->Load("video");
  Run(0.6);
  EXPECT_TRUE(v.ads->audienceNetwork.IsReady("video"));
  EXPECT_FALSE(v.ads->adMob.IsReady("video"));
  EXPECT_EQ(v.ads->adMob.CountEvents(Kind::LoadFailed), 1);
  EXPECT_FALSE(v.ads->videoNetwork.IsReady("video"));
  EXPECT_TRUE(v.ads->startApp.IsReady("video"));

  s.adTimelines = {{"Nowhere", "ready"}, {"AdMob", "ready after"}};
  EXPECT_FALSE(ApplyAdTimelines(*v.ads, s));

  auto& gg = v.ads->greedyGame;
  gg.Initialize({"unit-1"});
  gg.Call("StartEventRefresh");
  gg.Call("ShowEngagementWindow", {"float-123"});
  // "Load" comes first because the loop over all networks above loaded this one too. Scripting its
  // timeline leaves no entry among the calls.
  EXPECT_EQ(gg.CallNames(), (std::vector<std::string>{"Load", "Initialize", "StartEventRefresh", "ShowEngagementWindow"}));
  EXPECT_EQ(gg.LastCall("ShowEngagementWindow")->args, (std::vector<std::string>{"float-123"}));
  EXPECT_TRUE(gg.initialized());
}

}  // namespace
