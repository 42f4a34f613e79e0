// The contest lobby with 1,000 contest rows of every kind: frame cost (engine
// step plus draw list) against a lobby of 10 rows, heap allocations and draw
// commands per steady frame, scrolling from top to bottom, building the list
// from a parsed answer, the process's resident memory with it open, and
// parsing the answer against plain nlohmann-json reading the same fields.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#ifdef ARENA_HAS_WINDOW
#include "app/Window.h"
#endif
#include "client/ads/FacebookAdsManager.h"
#include "client/core/GameManager.h"
#include "client/lobby/ContestRecords.h"
#include "client/lobby/GetAvailableContest.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "platform/Services.h"
#include "platform/http/ScriptedServer.h"
#include "platform/vendors/Vendors.h"

using namespace engine;
using nlohmann::json;

namespace {

constexpr double kDt = 1.0 / 60;

// A lobby answer of `rows` contests: a tenth joined, the rest open in
// categories of ten (with free, coin, cash, full and renewing contests), and
// 20 live contest types.
std::string LobbyAnswer(int rows) {
  json r = json::array();
  for (int i = 0; i < rows; ++i) {
    const bool joined = i % 10 == 0;
    r.push_back({{"id", std::to_string(1000 + i)}, {"name", "Contest " + std::to_string(i)},
                 {"description", i % 3 ? "Cash contest" : "Pay with coins"}, {"type_id", std::to_string(i % 7)},
                 {"no_player", std::to_string(i % 50)}, {"min_players", i % 4 ? "0" : "20"},
                 {"max_players", i % 17 ? "50" : std::to_string(i % 50)}, {"entry_fee", std::to_string(i % 5 * 10)},
                 {"fee_type", i % 3 ? "" : "c"}, {"lives", joined ? "2" : "0"}, {"max_lives", std::to_string(i % 6)},
                 {"winners", "10"}, {"total_winnings", i % 3 ? "250.5" : "0"}, {"coin_winnings", "500"},
                 {"start_time", "2024-05-01 08:00:00"}, {"duration", "24"}, {"auto_renew", i % 23 ? "0" : "1"},
                 {"tab_id", "1"}, {"is_super", "0"}, {"is_instant", i % 20 == 10 ? "1" : "0"},
                 {"category_id", std::to_string(i / 10 + 1)}, {"category_name", "Category " + std::to_string(i / 10)},
                 {"category_description", "Ten contests"}, {"is_player_joined", joined ? "1" : "0"}});
  }
  json live = json::array();
  for (int i = 0; i < std::min(rows, 20); ++i)
    live.push_back({{"type_id", std::to_string(i)}, {"max_players", "2"}, {"max_lives", "1"}, {"game_world", "1"},
                    {"entry_fee", "5"}, {"is_instant", "1"}, {"is_live", "1"}, {"min_players", "2"}, {"winners", "1"},
                    {"duration", "1"}, {"total_winnings", "9"}, {"coin_winnings", "0"}, {"auto_renew", "1"},
                    {"is_super", "0"}, {"tab_id", "1"}, {"category_id", std::to_string(900 + i / 5)},
                    {"start", nullptr}, {"end", nullptr}, {"fee_type", ""}, {"name", "Battle"},
                    {"description", "1 on 1"}, {"category_name", "Live"}, {"category_description", "Now"}});
  return json{{"status", "success"}, {"error", ""}, {"current_time", "2024-05-01 10:00:00"},
              {"tabs", json::array({{{"tab_no", "1"}, {"name", "All"}, {"description", "All"}, {"is_bonus", "1"}}})},
              {"row", r}, {"cosmetics", json::array()}, {"live_contests", live}}
      .dump();
}

// The real "LoginScene" on in-memory services, signed in, with the contest
// lobby open on an answer of `rows` contests.
struct Lobby {
  std::unique_ptr<Engine> e = std::make_unique<Engine>();
  platform::TestCoreServices core;
  arena::GetAvailableContest* screen = nullptr;
  ScrollRect* list = nullptr;

  explicit Lobby(int rows) {
    Debug::SetSink([](std::string_view) {});  // answer bodies would swamp the report
    core = platform::InstallTestCoreServices(*e);
    platform::InstallTestVendorServices(*e);
    arena::AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    arena::SetupApp(*e, cfg);
    core.server->AnswerJson("get_active_contests", LobbyAnswer(rows));
    core.server->AnswerJson("https://arena.test/admin/clan/get_active_contests", R"({"status":"success","row":[]})");
    for (const char* ep : {"send_games", "notify_contest_end", "send_player_money", "daily_rewards", "get_profile"})
      core.server->AnswerJson(ep, R"({"status":"empty"})");
    e->LoadSceneNow(arena::kLoginSceneName);
    e->Step(kDt);
    auto* gm = arena::GameManager::instance;
    gm->PLAYER_ID = 7;
    gm->IS_TUTORIAL = 0;
    gm->SELECTED_GAME_ID = 5;
    GameObject* canvas = GameObject::Find("Canvas");
    canvas->FindChild("RegisterPanel")->SetActive(false);
    canvas->FindChild("TabHandler")->SetActive(true);
    canvas->FindChild("AdsManager")->GetComponent<arena::FacebookAdsManager>()->isRewardLoaded = true;
    GameObject* lobby = canvas->FindChild("TabHandler/availableContest_panel");
    screen = lobby->GetComponent<arena::GetAvailableContest>();
    list = lobby->FindChild("ContestList")->GetComponent<ScrollRect>();
    lobby->SetActive(true);
    for (int i = 0; i < 10; ++i) e->Step(kDt);
  }
  int RowCount() const { return list->content->transform().childCount(); }
};

double ResidentMiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// A steady frame of the open lobby: engine step and draw list.
void BM_LobbyFrame(benchmark::State& state) {
  Lobby l(static_cast<int>(state.range(0)));
  std::vector<DrawCommand> cmds;
  for (int i = 0; i < 5; ++i) {
    l.e->Step(kDt);
    CollectUIDraw(cmds);
  }
  const uint64_t allocs = g_allocs;
  for (auto _ : state) {
    l.e->Step(kDt);
    CollectUIDraw(cmds);
    benchmark::DoNotOptimize(cmds.data());
  }
  state.counters["list_objects"] = l.RowCount();
  state.counters["draw_commands"] = static_cast<double>(cmds.size());
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocs - allocs) / static_cast<double>(state.iterations()));
  state.counters["resident_MiB"] = ResidentMiB();
}
BENCHMARK(BM_LobbyFrame)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Scrolling the lobby from top to bottom, a step each frame: the
// mean frame and the worst one against the 16.7 ms of a 60 Hz frame.
void BM_LobbyScroll(benchmark::State& state) {
  Lobby l(static_cast<int>(state.range(0)));
  std::vector<DrawCommand> cmds;
  double worstMs = 0;
  int over = 0;
  int frame = 0;
  const uint64_t allocs = g_allocs;
  for (auto _ : state) {
    const float pos = 1.f - static_cast<float>(frame++ % 600) / 599.f;  // top to bottom in 10 s
    const auto t0 = std::chrono::steady_clock::now();
    l.list->SetVerticalNormalizedPosition(pos);
    l.e->Step(kDt);
    CollectUIDraw(cmds);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    worstMs = std::max(worstMs, ms);
    over += ms > 1000.0 / 60 ? 1 : 0;
  }
  state.counters["worst_frame_ms"] = worstMs;
  state.counters["frames_over_16.7ms"] = over;
  state.counters["draw_commands"] = static_cast<double>(cmds.size());
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocs - allocs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_LobbyScroll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Building the list from a parsed answer (the row copies and their cells),
// then the frame that removes the old rows; against the build of 10 rows.
void BM_LobbyBuild(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Lobby l(rows);
  auto [c, live] = arena::ParseActiveContests(LobbyAnswer(rows));
  double clearMs = 0;
  for (auto _ : state) {
    l.screen->DisplayData(c, live, arena::GetAvailableContest::kBonusGroup);
    state.PauseTiming();
    const auto t0 = std::chrono::steady_clock::now();
    l.e->Step(kDt);  // the old rows go at the end of the frame
    clearMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.ResumeTiming();
  }
  state.counters["list_objects"] = l.RowCount();
  state.counters["clear_frame_ms"] = clearMs;
}
BENCHMARK(BM_LobbyBuild)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ParseActiveContests(benchmark::State& state) {
  const std::string body = LobbyAnswer(1000);
  for (auto _ : state) {
    auto records = arena::ParseActiveContests(body);
    benchmark::DoNotOptimize(records.first->contest_id.data());
  }
}
BENCHMARK(BM_ParseActiveContests)->Unit(benchmark::kMicrosecond);

// The baseline: plain nlohmann-json reading the same fields into plain lists.
int AsInt(const json& v) {
  if (v.is_number()) return v.get<int>();
  if (v.is_string()) return std::atoi(v.get_ref<const std::string&>().c_str());
  return 0;
}
std::string AsText(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

void BM_ParsePlainNlohmann(benchmark::State& state) {
  const std::string body = LobbyAnswer(1000);
  for (auto _ : state) {
    json root = json::parse(body);
    std::vector<std::vector<int>> ints(17);
    std::vector<std::vector<std::string>> texts(6);
    std::vector<float> money;
    for (const json& r : root["row"]) {
      int k = 0;
      for (const char* key : {"id", "no_player", "type_id", "max_players", "entry_fee", "duration", "coin_winnings",
                              "max_lives", "auto_renew", "min_players", "winners", "tab_id", "is_super",
                              "is_instant", "category_id", "is_player_joined", "lives"})
        ints[k++].push_back(AsInt(r[key]));
      k = 0;
      for (const char* key : {"fee_type", "description", "category_name", "category_description", "name", "start_time"})
        texts[k++].push_back(AsText(r[key]));
      money.push_back(std::stof(AsText(r["total_winnings"])));
    }
    for (const json& r : root["live_contests"]) ints[0].push_back(AsInt(r["type_id"]));
    benchmark::DoNotOptimize(money.data());
  }
}
BENCHMARK(BM_ParsePlainNlohmann)->Unit(benchmark::kMicrosecond);

#ifdef ARENA_HAS_WINDOW
// A field of /proc/self/smaps_rollup (or status), in MiB.
double ProcMiB(const char* file, const char* field) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
  return 0;
}

// The lobby of 1,000 contests drawn in the window: the process's anonymous
// memory (heap, the GL driver's own buffers; not the driver's mapped files),
// its resident memory and its peak.
void BM_LobbyWindowMemory(benchmark::State& state) {
  Lobby l(1000);
  std::string why;
  std::unique_ptr<arena::Window> window = arena::Window::Open(&why);
  if (!window) {
    state.SkipWithError(("no window: " + why).c_str());
    return;
  }
  for (int i = 0; i < 30; ++i) {
    l.e->Step(kDt);
    window->Draw();
  }
  for (auto _ : state) {
    l.e->Step(kDt);
    window->Draw();
  }
  state.counters["anonymous_MiB"] = ProcMiB("/proc/self/smaps_rollup", "Anonymous:");
  state.counters["resident_MiB"] = ProcMiB("/proc/self/status", "VmRSS:");
  state.counters["peak_MiB"] = ProcMiB("/proc/self/status", "VmHWM:");
}
BENCHMARK(BM_LobbyWindowMemory)->Unit(benchmark::kMillisecond)->Iterations(30);
#endif

}  // namespace

BENCHMARK_MAIN();
