// A driver that plays the runner by its own rule through the touch area, the
// way a finger does, over 100 seeded runs: it looks at the nearest barrier in
// its lane and, once that is within its reaction distance, jumps a hurdle,
// rolls under a bar or moves to a lane with no train ahead. Its reaction
// distance and how often it looks away are drawn per run.
#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

#include "engine/input/InputDriver.h"
#include "tests/client/games/runner/RunnerFixture.h"

namespace arena::test {
namespace {

using runner::Barrier;
using runner::HeroController;
using runner::StatusHero;

class LaneDriver {
 public:
  explicit LaneDriver(uint32_t seed) : rng_(seed) {
    reach_ = std::uniform_real_distribution<float>(2.2f, 5.0f)(rng_);
    lapse_ = std::uniform_real_distribution<float>(0.0f, 0.04f)(rng_);
  }

  void Tick(runner::TerrainController* terrain) {
    HeroController* h = HeroController::instance;
    if (!h || Modules::statusGame != StatusGame::play) return;
    if (cooldown_ > 0) {
      --cooldown_;
      return;
    }
    const int lane = h->lane();
    float nearest = 1e9f;
    Barrier* next = nullptr;
    for (auto& p : terrain->pieces)
      for (auto& g : p.barriers) {
        if (!g || !runner::TerrainController::IsPlaced(g.get())) continue;
        auto* b = g->GetComponent<Barrier>();
        const float front = g->transform().position().z - (b->kind == BarrierKind::Block ? 2.5f : 0.2f);
        if (b->lane == lane && front > 0.3f && front < nearest) {
          nearest = front;
          next = b;
        }
      }
    if (!next || nearest > reach_) return;
    if (std::uniform_real_distribution<float>(0, 1)(rng_) < lapse_) {
      cooldown_ = 20;  // looked away for a moment
      return;
    }
    switch (next->kind) {
      case BarrierKind::Low: Swipe({0, 200}); break;
      case BarrierKind::High: Swipe({0, -200}); break;
      case BarrierKind::Block: {
        int best = 0;
        for (int d : {-1, 1}) {
          const int to = lane + d;
          if (to < -1 || to > 1) continue;
          if (!TrainAhead(terrain, to)) best = best == 0 || rng_() % 2 ? d : best;
        }
        if (best == 0) best = lane == 1 ? -1 : 1;  // no way round: try anyway
        Swipe({best * 200.f, 0});
        break;
      }
    }
    cooldown_ = 12;
  }

 private:
  static bool TrainAhead(runner::TerrainController* terrain, int lane) {
    for (auto& p : terrain->pieces)
      for (auto& g : p.barriers) {
        if (!g || !runner::TerrainController::IsPlaced(g.get())) continue;
        auto* b = g->GetComponent<Barrier>();
        const float z = g->transform().position().z;
        if (b->lane == lane && z > -2.5f && z < 9) return true;
      }
    return false;
  }
  void Swipe(engine::Vector2 d) {
    engine::InputDriver in;
    engine::Vector2 c;
    if (engine::InputDriver::Reachable("Canvas/SwipeArea", &c)) in.DragAt(c, d, 0.05f);
  }
  std::mt19937 rng_;
  float reach_ = 3, lapse_ = 0;
  int cooldown_ = 0;
};

TEST_F(RunnerTest, SeededDriverRunsSpreadTheirScores) {
  std::vector<float> scores, lengths;
  std::map<std::string, int> ends;
  int posts = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    Restart();
    TutorialDone();
    server().AnswerJson("insert_contest_score", R"({"status":"success","error":"","leaderboard":[]})");
    engine::Random::InitState(seed);
    StartRun();
    LaneDriver driver(seed);
    double played = 0;
    for (int f = 0; f < 60 * 70 && server().CountTo("insert_contest_score") == 0; ++f) {
      driver.Tick(terrain());
      Frames(1);
      if (Modules::statusGame == StatusGame::play) played += kDt;
    }
    posts += server().CountTo("insert_contest_score");
    scores.push_back(Modules::scorePlayer);
    lengths.push_back(static_cast<float>(played));
    const StatusHero s = hero()->statusHero;
    ends[s == StatusHero::fallC   ? "time out"
         : s == StatusHero::fallA ? "crash"
         : s == StatusHero::fallB ? "crash from a jump"
                                  : "caught"]++;
  }
  EXPECT_EQ(posts, 100);  // one post per run, whatever ended it
  std::vector<float> sorted = scores;
  std::sort(sorted.begin(), sorted.end());
  std::vector<float> len = lengths;
  std::sort(len.begin(), len.end());
  std::printf("runner driver, 100 runs: score min %.0f median %.0f max %.0f; run length min %.1f median %.1f max %.1f s\n",
              sorted.front(), sorted[50], sorted.back(), len.front(), len[50], len.back());
  for (auto& [k, v] : ends) std::printf("  %s: %d\n", k.c_str(), v);
  // Playable and not trivial: some runs reach the time limit, most end earlier or later by a mistake.
  EXPECT_GT(ends["time out"], 5);
  EXPECT_LT(ends["time out"], 95);
  EXPECT_GT(sorted.back(), 2 * sorted.front());
  EXPECT_GT(sorted[50], 100);
}

}  // namespace
}  // namespace arena::test
