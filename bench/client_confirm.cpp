// Frame cost of the confirm page: "LoginScene" with the page shown over the
// lobby and filled from a prize chart of 20 rows, stepped headless with the
// draw list a front end collects each frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "client/core/ErrorHandler.h"
#include "client/core/GameManager.h"
#include "client/lobby/Contest.h"
#include "client/scenes/AppSetup.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "platform/Services.h"
#include "platform/http/ScriptedServer.h"
#include "platform/vendors/Vendors.h"

#include "bench/AllocCounter.h"

namespace {

constexpr double kDt = 1.0 / 60;

// Each row covers a single rank, since lower_bond and upper_bond are both i, and pays 100 - i:
// rank 1 gets 99 and rank 20 gets 80. The 20 prizes add up to 2000 - 210 = 1790, the
// total_winnings given below, so change both together.
std::string Chart() {
  std::string rows;
  for (int i = 1; i <= 20; ++i) {
    if (!rows.empty()) rows += ",";
    rows += R"({"lower_bond":")" + std::to_string(i) + R"(","upper_bond":")" + std::to_string(i) +
            R"(","money":")" + std::to_string(100 - i) + R"(","winnings_type":"cash"})";
  }
  return R"({"status":"success","rankpage_ad":"0","row":[)" + rows +
         R"(],"max_bonus":"4","winnings_text":"Top 20 win","league_text":"Daily","mode":"Solo","lives_text":"3 lives",)"
         R"("entry_fee":"10","fee_type":"","feeType_description":"Bonus pays part","total_winnings":"1790",)"
         R"("coin_winnings":"0","max_players":"100","entry_ad":"0"})";
}

void BM_ConfirmPageFrame(benchmark::State& state) {
  engine::Engine e;
  platform::TestCoreServices core = platform::InstallTestCoreServices(e);
  platform::InstallTestVendorServices(e);
  // The answers are scripted before the scene loads, so a request made while it starts already
  // finds its own.
  core.server->AnswerJson("send_money_chart", Chart());
  core.server->AnswerJson("send_player_money",
                          R"({"status":"success","wm":"12.5","own_money":"0","rewarded_money":"0","deposited_money":"0","coins":"40"})");
  core.server->AnswerJson("daily_rewards", R"({"status":"empty"})");
  arena::AppConfig cfg;
  cfg.serverBaseUrl = "https://arena.test/";
  arena::SetupApp(e, cfg);
  e.LoadSceneNow("LoginScene");
  e.Step(kDt);
  arena::GameManager::instance->SELECTED_GAME_ID = 5;
  engine::GameObject::Find("Canvas/ErrorHandler")->GetComponent<arena::ErrorHandler>()->tabHandler_panel->SetActive(true);
  // With Arg 0 this call is left out and the same lobby is stepped alone, so the difference
  // between the two results is the cost of the page.
  if (state.range(0)) engine::GameObject::Find("Canvas/Contest")->GetComponent<arena::Contest>()->JoinTheBotFightMode("50");
  for (int i = 0; i < 10; ++i) e.Step(kDt);
  std::vector<engine::DrawCommand> cmds;
  for (auto _ : state) {
    e.Step(kDt);
    engine::CollectUIDraw(cmds);
    benchmark::DoNotOptimize(cmds.data());
  }
  state.counters["draw_commands"] = static_cast<double>(cmds.size());
  // Allocations are counted over a fixed 1000 frames, apart from the timed loop, whose length the
  // library picks. The draw list has been through that loop by now, so its first growth is not
  // counted.
  uint64_t before = g_allocs;
  for (int i = 0; i < 1000; ++i) {
    e.Step(kDt);
    engine::CollectUIDraw(cmds);
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs - before) / 1000.0;
}
BENCHMARK(BM_ConfirmPageFrame)->ArgName("confirm_page")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
