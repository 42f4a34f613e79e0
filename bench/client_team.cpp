// The Team tab: the frame cost of the tab shown with a team of 10 members and
// N team contests (Arg), and the cost of rebuilding those rows from a parsed
// clan answer, as each new answer does.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "client/core/ErrorHandler.h"
#include "client/core/MainTabHandler.h"
#include "client/scenes/AppSetup.h"
#include "client/social/ClanHandler.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"
#include "platform/Services.h"
#include "platform/http/ScriptedServer.h"
#include "platform/vendors/Vendors.h"

#include "bench/AllocCounter.h"

namespace {

constexpr double kDt = 1.0 / 60;

// The contests differ only in id, counting up from 900: for 10 contests they are 900 to 909.
// Members count from 1 and contests from 0, which is why the two comma tests differ. The completed
// list stays empty, so only active rows are built.
std::string ClanAnswer(int contests) {
  std::string players, rows;
  for (int i = 1; i <= 10; ++i)
    players += std::string(i > 1 ? "," : "") + R"({"id":")" + std::to_string(i) + R"(","name":"Member )" +
               std::to_string(i) + R"(","fb_pic_url":null,"profile_pic":null})";
  for (int i = 0; i < contests; ++i)
    rows += std::string(i ? "," : "") + R"({"id":")" + std::to_string(900 + i) +
            R"(","game_id":"5","no_clan":"2","no_player":"7","clanPlayers_joined":"3","otherClanPlayers_joined":"4",)"
            R"("type_id":"1","players_per_clan":"5","max_clan":"4","min_clan":"3","max_lives":"3","entry_fee":"10",)"
            R"("fee_type":"","total_winnings":"500","coin_winnings":"50","is_result":"0","is_active":"1",)"
            R"("is_cancel":"0","name":"Team Clash","game_name":"Cricket","is_clan_joined":"1",)"
            R"("is_player_joined":"1","lives":"2","start_time":"2026-05-01 10:00:00","duration":"30"})";
  return R"({"status":"success","error":"","is_leader":"1","leader_player_id":"1","clan_id":"4","clan_name":"Tigers",)"
         R"("clan_tag":"TIG4","clan_wins":"3","clan_logoId":"2","players":[)" +
         players + R"(],"current_time":"2026-05-01 12:00:00","active_contests":[)" + rows +
         R"(],"comp_contests":[]})";
}

struct TeamScene {
  engine::Engine e;
  // Declared after e because its initialiser installs services on that engine; swapping the two
  // would use the engine before it is constructed.
  platform::TestCoreServices core = platform::InstallTestCoreServices(e);
  arena::ClanHandler* clan = nullptr;
  explicit TeamScene(int contests) {
    platform::InstallTestVendorServices(e);
    // Scripted before the scene loads, so the team record asked for later has the wanted number of
    // contests.
    core.server->AnswerJson("clan_info", ClanAnswer(contests));
    core.server->AnswerJson("send_player_money",
                            R"({"status":"success","wm":"12.5","own_money":"0","rewarded_money":"0","deposited_money":"0","coins":"40"})");
    core.server->AnswerJson("daily_rewards", R"({"status":"empty"})");
    arena::AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    arena::SetupApp(e, cfg);
    e.LoadSceneNow("LoginScene");
    e.Step(kDt);
    engine::GameObject::Find("Canvas/ErrorHandler")->GetComponent<arena::ErrorHandler>()->tabHandler_panel->SetActive(true);
    engine::GameObject::Find("Canvas/TabHandler")->GetComponent<arena::MainTabHandler>()->ChangeTab(3);
    // Gives the tab time to receive its answer and build its rows before a benchmark uses them.
    for (int i = 0; i < 10; ++i) e.Step(kDt);
    // Points into the scene that e holds, so it is valid only as long as this TeamScene.
    clan = engine::GameObject::Find("Canvas/TabHandler/team_panel")->GetComponent<arena::ClanHandler>();
  }
};

// The timed loop gives the cost of a frame in which no new answer is displayed by the benchmark.
// Allocations are counted afterwards over 1000 frames, when the draw list has already grown to its
// size.
void BM_TeamTabFrame(benchmark::State& state) {
  TeamScene s(static_cast<int>(state.range(0)));
  std::vector<engine::DrawCommand> cmds;
  for (auto _ : state) {
    s.e.Step(kDt);
    engine::CollectUIDraw(cmds);
    benchmark::DoNotOptimize(cmds.data());
  }
  state.counters["draw_commands"] = static_cast<double>(cmds.size());
  uint64_t before = g_allocs;
  for (int i = 0; i < 1000; ++i) {
    s.e.Step(kDt);
    engine::CollectUIDraw(cmds);
  }
  state.counters["allocs_per_frame"] = static_cast<double>(g_allocs - before) / 1000.0;
}
BENCHMARK(BM_TeamTabFrame)->ArgName("contests")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_TeamContestRowsRebuild(benchmark::State& state) {
  TeamScene s(static_cast<int>(state.range(0)));
  // Without a parsed record there would be nothing to rebuild, so the run reports an error instead
  // of a misleadingly short time. The return keeps the timed loop from starting.
  if (!s.clan || !s.clan->clan_data) {
    state.SkipWithError("no clan record");
    return;
  }
  // A copy, so the rows are built from data that stays the same in every pass, whatever happens to
  // the panel's own record.
  const arena::ClanData data = *s.clan->clan_data;
  // A pass is one rebuild plus one engine step. No draw list is collected, so these times are not
  // directly comparable with those of BM_TeamTabFrame.
  for (auto _ : state) {
    s.clan->DisplayActiveLeagueData(data);
    s.e.Step(kDt);  // the destroyed rows go at the frame's end
  }
}
BENCHMARK(BM_TeamContestRowsRebuild)->ArgName("contests")->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
