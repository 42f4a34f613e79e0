#include <cstdio>
#include <map>

#include "tests/client/games/snake/SnakeFixture.h"

namespace arena::test {
namespace {

TEST_F(SnakeTest, Explore) {
  server().AnswerJson("insert_contest_score", R"({"status":"success","error":"","leaderboard":[]})");
  engine::Random::InitState(3);
  LoadSnake(3, 30);
  ASSERT_TRUE(Tap("Canvas/StartGameUI/BtnStart"));
  SteeringDriver d(3);
  for (int f = 0; f < 60 * 35; ++f) {
    d.Tick();
    Frames(1);
    if (f % 60 == 0)
      std::printf("t=%d balls=%d score=%d head=%.2f,%.2f blocks=%zu items=%zu timer=%s\n", f / 60, chain()->BallCount(),
                  Score(), chain()->MainBall() ? chain()->MainBall()->transform().position().x : -99,
                  chain()->MainBall() ? chain()->MainBall()->transform().position().y : -99,
                  Live<snake::Block>("Blocks").size(), Live<snake::BallItem>("BallItems").size(),
                  Text("Canvas/txt_timer").c_str());
  }
  std::printf("posts %d\n", server().CountTo("insert_contest_score"));
}

}  // namespace
}  // namespace arena::test
