// The app's long lists on their real screens ("LoginScene", in-memory
// services): team contests (active and completed), my contests, challenges
// and invitations, each filled from a parsed answer of 10, 1,000 and 10,000
// records. Per list and size: the worst frame of opening it and of clearing
// it, a steady frame and a scrolling frame (engine step and draw list, a
// 4-unit step every other frame as a slow drag), the heap allocations of
// both, and the row objects the list holds.
//
// The program uses only the screens' public calls, so the same file measures
// a build of the stacked lists they replaced.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/core/MainTabHandler.h"
#include "client/results/GetMyContest.h"
#include "client/scenes/AppSetup.h"
#include "client/social/Challenges.h"
#include "client/social/ClanData.h"
#include "client/social/ClanHandler.h"
#include "client/social/NotificationPanel.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "platform/Services.h"
#include "platform/http/ScriptedServer.h"
#include "platform/vendors/Vendors.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

// Puts a comma before each element but the first. For n = 0 the result is empty, which leaves a
// valid empty array between the callers' brackets.
std::string Join(int n, const std::function<std::string(int)>& one) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? "," : "") + one(i);
  return out;
}

// The index varies the rows so that a list mixes several kinds: every third contest has clan
// winnings of 100, every seventh is cancelled and the odd ones are joined by the player. Contest 0
// has id 900, winnings of 100, is cancelled and not joined; contest 1 has id 901, no clan
// winnings, runs and is joined.
std::string TeamContest(int i, bool completed) {
  return R"({"id":")" + std::to_string(900 + i) +
         R"(","game_id":"5","no_clan":"2","no_player":"7","clanPlayers_joined":"3","otherClanPlayers_joined":"4",)"
         R"("type_id":"1","players_per_clan":"5","max_clan":"4","min_clan":"3","max_lives":"3","entry_fee":"10",)"
         R"("fee_type":"","total_winnings":"500","coin_winnings":"50","clan_winnings":")" +
         (i % 3 ? "0" : "100") + R"(","is_result":")" + (completed ? "1" : "0") +
         R"(","is_active":"1","is_cancel":")" + (i % 7 ? "0" : "1") +
         R"(","name":"Team Clash )" + std::to_string(i) + R"(","game_name":"Cricket","is_clan_joined":"1",)"
         R"("is_player_joined":")" + (i % 2 ? "1" : "0") +
         R"(","lives":"2","start_time":"2026-05-01 10:00:00","duration":"30"})";
}

// The two counts are independent and either may be 0, which lets a caller fill one list and leave
// the other empty. The ten members have ids 1 to 10, and the leader is member 1, the id that App
// gives the signed-in player.
std::string ClanAnswer(int active, int completed) {
  const std::string players = Join(10, [](int i) {
    return R"({"id":")" + std::to_string(i + 1) + R"(","name":"Member )" + std::to_string(i + 1) +
           R"(","fb_pic_url":null,"profile_pic":null})";
  });
  return R"({"status":"success","error":"","is_leader":"1","leader_player_id":"1","clan_id":"4","clan_name":"Tigers",)"
         R"("clan_tag":"TIG4","clan_wins":"3","clan_logoId":"2","players":[)" +
         players + R"(],"current_time":"2026-05-01 12:00:00","active_contests":[)" +
         Join(active, [](int i) { return TeamContest(i, false); }) + R"(],"comp_contests":[)" +
         Join(completed, [](int i) { return TeamContest(i, true); }) + "]}";
}

// The rows differ only in id and name, so each costs about the same to build. The answer's
// current_time is one hour after the start_time that the rows share.
std::string MyContests(int n) {
  return R"({"status":"success","error":"","current_time":"2024-05-01 11:00:00","index":"5","row":[)" +
         Join(n, [](int i) {
           return R"({"id":")" + std::to_string(1000 + i) +
                  R"(","no_player":"3","type_id":"1","max_players":"50","entry_fee":"10","fee_type":"c",)"
                  R"("max_lives":"5","lives":"-1","rank":"2","my_winnings":"0","my_coin_winnings":"0",)"
                  R"("min_players":"5","is_cancel":"0","duration":"2","total_winnings":"250","coin_winnings":"0",)"
                  R"("name":"League )" + std::to_string(i) +
                  R"(","game_name":"Flappy","game_id":"1","start_time":"2024-05-01 10:00:00","is_active":"1",)"
                  R"("is_result":"0"})";
         }) +
         "]}";
}

// The index goes into the id and the description, so no two rows show the same text. Here winnings
// is a bare number, while the other row values are quoted strings.
std::string ChallengeAnswer(int n) {
  return R"({"status":"success","error":"","current_time":"2026-05-01 12:00:00","row":[)" +
         Join(n, [](int i) {
           return R"({"id":")" + std::to_string(300 + i) +
                  R"(","group_id":"1","game_id":"5","max_lives":"5","max_times":"5","score":"30","level":"1",)"
                  R"("timer":"12","is_player_joined":"1","times":"2","lives":"3","is_unlock":"1",)"
                  R"("name":"Boundary Hunter","game_name":"Cricket","winnings_type":"wm",)"
                  R"("description":"Score 30 runs in challenge )" + std::to_string(i) + R"(","winnings":50})";
         }) +
         "]}";
}

std::string InviteAnswer(int n) {
  return R"({"status":"success","row":[)" + Join(n, [](int i) {
           return R"({"invitation_id":")" + std::to_string(70 + i) + R"(","inviter_name":"Player )" +
                  std::to_string(i) + R"(","clan_name":"Strikers"})";
         }) +
         "]}";
}

// The signed-in lobby of "LoginScene", the team tab shown on a small team.
struct App {
  // Must stay above core: members are initialised in the order they are declared, and core's
  // initialiser installs its services on this engine.
  Engine e;
  platform::TestCoreServices core = platform::InstallTestCoreServices(e);
  App() {
    Debug::SetSink([](std::string_view) {});  // answer bodies would swamp the report
    platform::InstallTestVendorServices(e);
    // Three contests of each kind keep the screen small while it opens, so the large lists come
    // only from a ListCase's fill.
    core.server->AnswerJson("clan_info", ClanAnswer(3, 3));
    core.server->AnswerJson("send_player_money",
                            R"({"status":"success","wm":"12.5","own_money":"0","rewarded_money":"0","deposited_money":"0","coins":"40"})");
    // These endpoints answer without any records, so what the measured lists hold is what fill
    // hands them.
    for (const char* ep : {"daily_rewards", "get_my_contests", "get_my_contests_comp", "get_active_challenges",
                           "my_invites", "send_games", "notify_contest_end", "get_profile"})
      core.server->AnswerJson(ep, R"({"status":"empty"})");
    arena::AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    arena::SetupApp(e, cfg);
    e.LoadSceneNow("LoginScene");
    e.Step(kDt);
    // The id matches leader_player_id in ClanAnswer, which makes the signed-in player the team's
    // leader. It is set only after the scene has loaded and run a frame.
    arena::GameManager::instance->PLAYER_ID = 1;
    GameObject::Find("Canvas/ErrorHandler")->GetComponent<arena::ErrorHandler>()->tabHandler_panel->SetActive(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Step(kDt);
  }
};

// One list on its screen: fills it with n records (0 clears it).
struct ListCase {
  // Held by pointer because a ListCase is returned and passed by value: the engine stays at its
  // address when the case moves. Both content and the pointers captured in fill lead into this
  // app's scene, so they must not be used after it is gone.
  std::unique_ptr<App> app = std::make_unique<App>();
  GameObject* content = nullptr;
  // Accepts only 0, 10, 1000 and 10000, the sizes parsed in advance. Every other number falls
  // through to the 10000-record set, so a new benchmark Arg also needs an entry in each list's
  // records and in its index choice.
  std::function<void(int)> fill;
};

ListCase TeamList(bool completed) {
  ListCase c;
  App& a = *c.app;
  GameObject::Find("Canvas/TabHandler")->GetComponent<arena::MainTabHandler>()->ChangeTab(3);
  // Twenty frames let the tab finish opening, so that this work does not count towards the first
  // fill.
  a.Frames(20);
  auto* clan = GameObject::Find("Canvas/TabHandler/team_panel")->GetComponent<arena::ClanHandler>();
  GameObject* in = GameObject::Find("Canvas/TabHandler/team_panel/panel_inClan");
  // Just one of the two lists is active, so the frames measured carry the rows of the list under
  // test and not those of its neighbour.
  in->FindChild("ActiveContests")->SetActive(!completed);
  in->FindChild("CompletedContests")->SetActive(completed);
  c.content = in->FindChild(completed ? "CompletedContests/Viewport/Content" : "ActiveContests/Viewport/Content");
  // The answers are parsed here, before any clock starts, so the opening time leaves out JSON
  // parsing. The shared pointer lets copies of the std::function use one set of records instead of
  // duplicating 10,000 of them.
  auto records = std::make_shared<std::vector<arena::ClanData>>();
  for (int n : {0, 10, 1000, 10000})
    records->push_back(*arena::ClanData::Parse(completed ? ClanAnswer(0, n) : ClanAnswer(n, 0)));
  c.fill = [clan, completed, records](int n) {
    // Turns a size into its place in the order parsed above: 0 gives 0, 10 gives 1, 1000 gives 2
    // and 10000 gives 3.
    const arena::ClanData& d = (*records)[n == 0 ? 0 : n == 10 ? 1 : n == 1000 ? 2 : 3];
    if (completed) clan->DisplayCompletedLeagueData(d);
    else clan->DisplayActiveLeagueData(d);
  };
  return c;
}

ListCase MyContestList() {
  ListCase c;
  App& a = *c.app;
  GameObject* panel = GameObject::Find("Canvas/TabHandler")->FindChild("myContest_panel");
  auto* my = panel->GetComponent<arena::GetMyContest>();
  panel->SetActive(true);
  a.Frames(20);
  c.content = panel->FindChild("active_panel/Panel/scrolRect/Viewport/Content");
  auto records = std::make_shared<std::vector<arena::MyContestData>>();
  for (int n : {0, 10, 1000, 10000}) records->push_back(my->ProcessJson(MyContests(n), 1));
  c.fill = [my, records](int n) {
    // This panel shows its own field instead of taking the records as an argument, so the data and
    // the loaded flag are set before ShowActive. The assignment is part of the fill and counts in
    // the first frame's time.
    my->activeContestData = (*records)[n == 0 ? 0 : n == 10 ? 1 : n == 1000 ? 2 : 3];
    my->isActiveLoaded = true;
    my->ShowActive();  // the list is built 0.1 s later
  };
  return c;
}

ListCase ChallengeList() {
  ListCase c;
  App& a = *c.app;
  GameObject* panel = GameObject::Find("Canvas/TabHandler")->FindChild("panel_challanges");
  auto* ch = panel->GetComponent<arena::Challenges>();
  // The panel is opened through its own component, where the other lists switch a panel or a tab
  // on directly.
  ch->OpenChallenges();
  a.Frames(20);
  c.content = panel->FindChild("ScrollView/Viewport/Content");
  auto records = std::make_shared<std::vector<arena::Challenges::ChallengesData>>();
  for (int n : {0, 10, 1000, 10000}) records->push_back(ch->ProcessJson(ChallengeAnswer(n)));
  c.fill = [ch, records](int n) { ch->DisplayData((*records)[n == 0 ? 0 : n == 10 ? 1 : n == 1000 ? 2 : 3]); };
  return c;
}

ListCase InviteList() {
  ListCase c;
  App& a = *c.app;
  GameObject* panel = GameObject::Find("Canvas/TabHandler")->FindChild("availableGames_panel/notification_panel");
  auto* inv = panel->GetComponent<arena::NotificationPanel>();
  // The panel has to be active before the frames below, which give it time to settle before its
  // first fill.
  panel->SetActive(true);
  a.Frames(20);
  c.content = panel->FindChild("ScrollView/Viewport/Content");
  auto records = std::make_shared<std::vector<arena::NotificationData>>();
  for (int n : {0, 10, 1000, 10000}) records->push_back(inv->ProcessJson(InviteAnswer(n)));
  c.fill = [inv, records](int n) { inv->DisplayData((*records)[n == 0 ? 0 : n == 10 ? 1 : n == 1000 ? 2 : 3]); };
  return c;
}

double Ms(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The worst of the frames from the fill to the list settled (the fill counts in the first).
double WorstFrameOf(ListCase& c, int n, std::vector<DrawCommand>& cmds) {
  // The clock starts before the fill, so the first frame's time is fill, step and draw list
  // together. It restarts after each frame, so the later ones are timed singly.
  auto t0 = std::chrono::steady_clock::now();
  c.fill(n);
  double worst = 0;
  // Ten frames are 10/60 s, about 0.167 s of engine time. That covers the 0.1 s, or six frames,
  // after which My Contests builds its rows; a longer delay there would need more frames here.
  for (int i = 0; i < 10; ++i) {
    c.app->e.Step(kDt);
    CollectUIDraw(cmds);
    worst = std::max(worst, Ms(t0));
    t0 = std::chrono::steady_clock::now();
  }
  return worst;
}

// Takes the case by value, so the app lives until the counters are written. The order matters:
// open, settle, steady frames, scrolling, row count, clear. Only scrolling runs in the benchmark's
// own loop, so the time the library reports is that of a scrolling frame; the rest is timed by
// hand and goes out as counters.
void Measure(benchmark::State& state, ListCase c) {
  const int rows = static_cast<int>(state.range(0));
  std::vector<DrawCommand> cmds;
  const double openMs = WorstFrameOf(c, rows, cmds);
  // Content sits in a Viewport, whose parent carries the ScrollRect, hence two steps up. A list
  // with another nesting would break this lookup.
  ScrollRect* scroll = c.content->parent()->parent()->GetComponent<ScrollRect>();
  // These uncounted frames let leftovers of the opening pass before the steady figures are taken.
  for (int i = 0; i < 5; ++i) {
    c.app->e.Step(kDt);
    CollectUIDraw(cmds);
  }
  uint64_t before = g_allocs;
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 200; ++i) {
    c.app->e.Step(kDt);
    CollectUIDraw(cmds);
  }
  // Milliseconds for 200 frames become microseconds for one: 40 ms in all gives 40 * 1000 / 200 =
  // 200 us.
  const double steadyUs = Ms(t0) * 1000 / 200;
  const double steadyAllocs = static_cast<double>(g_allocs - before) / 200.0;
  // Saved now because scrolling and clearing refill cmds, and the counter should describe the list
  // at rest.
  const size_t steadyCommands = cmds.size();
  int frame = 0;
  double worstScrollMs = 0;
  uint64_t scrollAllocs = 0;
  for (auto _ : state) {
    const auto s0 = std::chrono::steady_clock::now();
    const uint64_t a0 = g_allocs;
    // Moves on the second, fourth and later even frames, 2 units a frame on average. The frames
    // between are counted too, so the scroll allocations are a mean over moving and still frames.
    if (frame++ % 2) scroll->ScrollBy({0, 4});
    c.app->e.Step(kDt);
    CollectUIDraw(cmds);
    scrollAllocs += g_allocs - a0;
    worstScrollMs = std::max(worstScrollMs, Ms(s0));
    benchmark::DoNotOptimize(cmds.data());
  }
  // Must be read before the clear on the next line, which empties the list. It counts Content's
  // direct children, not the records filled in.
  const int rowObjects = c.content->transform().childCount();
  const double clearMs = WorstFrameOf(c, 0, cmds);
  state.counters["open_worst_frame_ms"] = openMs;
  state.counters["clear_worst_frame_ms"] = clearMs;
  state.counters["steady_frame_us"] = steadyUs;
  state.counters["steady_allocs_per_frame"] = steadyAllocs;
  state.counters["scroll_allocs_per_frame"] = static_cast<double>(scrollAllocs) / static_cast<double>(state.iterations());
  state.counters["scroll_worst_frame_ms"] = worstScrollMs;
  state.counters["row_objects"] = rowObjects;
  state.counters["draw_commands"] = static_cast<double>(steadyCommands);
}

// Each call builds a fresh app and parses all four sizes before the timed loop, so set-up costs
// running time but is not in the results.
void BM_TeamActive(benchmark::State& s) { Measure(s, TeamList(false)); }
void BM_TeamCompleted(benchmark::State& s) { Measure(s, TeamList(true)); }
void BM_MyContests(benchmark::State& s) { Measure(s, MyContestList()); }
void BM_Challenges(benchmark::State& s) { Measure(s, ChallengeList()); }
void BM_Invitations(benchmark::State& s) { Measure(s, InviteList()); }
BENCHMARK(BM_TeamActive)->ArgName("rows")->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeamCompleted)->ArgName("rows")->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MyContests)->ArgName("rows")->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Challenges)->ArgName("rows")->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Invitations)->ArgName("rows")->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
