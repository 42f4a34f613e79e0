#include <cmath>

#include "engine/physics3d/RaycastVehicle.h"
#include "tests/client/games/racer/RacerFixture.h"

namespace arena::test {
namespace {

// The real vehicle on the real road: it pulls up to its top speed and holds
// it on its four wheels, and a drag of one lane takes it into the next lane.
TEST_F(RacerTest, TheCarReachesAndHoldsSpeedAndSteersIntoTheNextLane) {
  StartRace(1, 120);
  ClearTraffic();
  RunFor(12);
  EXPECT_GT(player()->speed, 180);
  RunFor(20);
  const float top = car()->topSpeed;
  for (int f = 0; f < 120; ++f) {
    Frames(1);
    ASSERT_GT(player()->speed, top - 12) << f;
    ASSERT_LT(player()->speed, top + 2) << f;
    ASSERT_EQ(car()->vehicle->WheelsOnGround(), 4) << f;
  }
  const float lane1 = RacerRoadPool::LaneCentre(1);
  EXPECT_NEAR(player()->transform().position().x, lane1, 0.25f);
  ASSERT_TRUE(Drag("Canvas/TouchPad", engine::Vector2(150, 0), 0.2f));
  RunFor(2.5);
  const float lane2 = RacerRoadPool::LaneCentre(2);
  EXPECT_NEAR(player()->transform().position().x, lane2, 0.3f);
  const engine::Vector3 fwd = player()->transform().forward();
  EXPECT_LT(std::fabs(fwd.x), 0.03f);  // straight again
  EXPECT_GT(player()->speed, top - 20);
  EXPECT_FALSE(gm()->isGameOver);
}

}  // namespace
}  // namespace arena::test
