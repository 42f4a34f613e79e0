// Frame cost of the result screens: the lobby's contest leaderboard with 100
// and 1,000 rows, stepped with the draw list a front end collects, and the
// game-over panel of a game scene over its three rank rows. A long board
// should cost what the rows in view cost (the list machinery's budget) and
// allocate nothing once it is shown.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/core/GameManager.h"
#include "client/results/GameOver.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "platform/Services.h"
#include "platform/http/ScriptedServer.h"
#include "platform/vendors/Vendors.h"

#include "bench/AllocCounter.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

std::string Board(int rows) {
  std::string out =
      R"({"status":"success","leaderboard_ad":"0","error":"","current_time":"2024-01-01 12:00:00","duration":"24",)"
      R"("start_time":"2024-01-01 10:00:00","lives":"2","total_winnings":"2500","coin_winnings":"0",)"
      R"("league_name":"Mega League","max_lives":"3","is_instant":"0","is_add":"0","max_players":"1000",)"
      R"("winners":"3","entry_fee":"10","fee_type":"c","game_id":"1","type_id":"1","is_cancel":"0","row":[)";
  for (int i = 0; i < rows; ++i) {
    if (i) out += ",";
    out += R"({"player_id":")" + std::to_string(100 + i) + R"(","name":"Player )" + std::to_string(i) +
           R"(","highscore":")" + std::to_string(5000 - i) + R"(","rank":")" + std::to_string(i + 1) +
           R"(","money":"0","coins":")" + std::to_string(i < 3 ? 50 : 0) +
           R"(","index":null,"cosmetics_prize":"0","fb_pic_url":null,"profile_pic":null})";
  }
  return out + "]}";
}

GameObject* FindIn(Engine& e, const std::string& root, const std::string& path) {
  GameObject* found = nullptr;
  e.ForEachRoot([&](GameObject* g) {
    if (g->name() == root) found = g->FindChild(path);
    return found == nullptr;
  });
  return found;
}

void Measure(benchmark::State& state, Engine& e) {
  std::vector<DrawCommand> cmds;
  for (auto _ : state) {
    e.Step(kDt);
    CollectUIDraw(cmds);
    benchmark::DoNotOptimize(cmds.data());
  }
  state.counters["draw_commands"] = static_cast<double>(cmds.size());
  uint64_t before = g_allocs;
  for (int i = 0; i < 600; ++i) {
    e.Step(kDt);
    CollectUIDraw(cmds);
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs - before) / 600.0;
}

void BM_LeaderboardFrame(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  Engine e;
  platform::TestCoreServices core = platform::InstallTestCoreServices(e);
  platform::InstallTestVendorServices(e);
  core.server->AnswerJson("get_contest_leaderboard", Board(rows));
  for (const char* quiet : {"daily_rewards", "get_profile", "send_player_money", "get_my_contests"})
    core.server->AnswerJson(quiet, R"({"status":"empty"})");
  arena::AppConfig cfg;
  cfg.serverBaseUrl = "https://arena.test/";
  arena::SetupApp(e, cfg);
  e.LoadSceneNow("LoginScene");
  e.Step(kDt);
  FindIn(e, "Canvas", "RegisterPanel")->SetActive(false);
  FindIn(e, "Canvas", "TabHandler")->SetActive(true);
  FindIn(e, "Canvas", "TabHandler/leaderboard_panel/txt_contestId")->GetComponent<Text>()->text = "101";
  // 0 rows: the lobby alone, the baseline the board adds to.
  if (rows > 0) FindIn(e, "Canvas", "TabHandler/leaderboard_panel")->SetActive(true);
  for (int i = 0; i < 120; ++i) e.Step(kDt);  // the answer, the rows, the spinner gone
  state.counters["rows"] = FindIn(e, "Canvas", "TabHandler/leaderboard_panel/ScrollView/Viewport/Content")
                               ->transform()
                               .childCount();
  Measure(state, e);
}
BENCHMARK(BM_LeaderboardFrame)->ArgName("rows")->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_GameOverPanelFrame(benchmark::State& state) {
  Engine e;
  platform::TestCoreServices core = platform::InstallTestCoreServices(e);
  platform::InstallTestVendorServices(e);
  core.server->AnswerJson("game_start", R"({"status":"success"})");
  std::string answer = Board(5);
  answer.replace(answer.find(R"("row":)"), 6, R"("leaderboard":)");
  core.server->AnswerJson("insert_contest_score", answer);
  arena::AppConfig cfg;
  cfg.serverBaseUrl = "https://arena.test/";
  arena::SetupApp(e, cfg);
  e.LoadSceneNow("FlappyScene");
  e.Step(kDt);
  arena::GameManager::instance->PLAYER_ID = 102;
  // 0: the game scene before the end, the baseline the panel adds to.
  if (state.range(0)) {
    // The session object is a root of its own in the arcade scenes.
    GameObject* session = nullptr;
    e.ForEachRoot([&](GameObject* g) {
      if (g->name() == "GameOverManager") session = g;
      return session == nullptr;
    });
    if (!session) {
      state.SkipWithError("no GameOverManager in FlappyScene");
      return;
    }
    session->GetComponent<arena::GameOver>()->SubmitScore(42);
  }
  for (int i = 0; i < 60; ++i) e.Step(kDt);
  Measure(state, e);
}
BENCHMARK(BM_GameOverPanelFrame)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
