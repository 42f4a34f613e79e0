// The ball chain: steering by drag, the trail and its spacing, losing the
// head on a hit with the cooldown between hits, the number over the head,
// and the camera that keeps 10.8 units across and follows the head.
#include <cmath>

#include "client/games/arcade/snake/SnakeCamera.h"
#include "tests/client/games/snake/SnakeFixture.h"

namespace arena::test {
namespace {

using engine::Vector2;
using engine::Vector3;

TEST_F(SnakeTest, DragWithinOnePhysicsStepSetsTheSidewaysSpeed) {
  LoadSnake();
  snake::BallMovement* m = head()->movementController;
  const struct {
    float dx;
    int speed;
  } cases[] = {{0.1f, 5}, {0.29f, 14}, {1.0f, 15}, {-0.1f, -5}, {-0.29f, -14}, {-1.0f, -15}, {0.019f, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(m->DragToSpeed(c.dx), c.speed) << c.dx;
}

// Through the pointer: a drag moves the head sideways about as far as the
// finger went; a finger held still or lifted leaves a straight climb.
TEST_F(SnakeTest, PointerSteersTheHeadOnly) {
  LoadSnake(3, 60);
  StartRound();
  engine::Camera* cam = engine::Camera::main();
  const Vector3 start = HeadAt();
  const Vector3 from = cam->WorldToScreenPoint(Vector3(0, start.y, 0));
  engine::InputDriver in;
  in.PointerDown(Vector2(from.x, 400));
  Frames(2);
  for (int i = 1; i <= 30; ++i) {  // 3 world units right over half a second
    in.PointerMove(Vector2(from.x + i * 100.f / 15 / 1, 400));
    Frames(1);
  }
  EXPECT_NEAR(HeadAt().x - start.x, 3.0f, 0.5f);
  RunFor(0.3);  // held still
  EXPECT_EQ(head()->movementController->m_Rigidbody->velocity().x, 0);
  EXPECT_EQ(head()->movementController->m_Rigidbody->velocity().y, 5);
  in.PointerUp(Vector2(from.x + 200, 400));
  RunFor(0.3);
  EXPECT_EQ(head()->movementController->m_Rigidbody->velocity(), Vector3(0, 5, 0));
  // Only the head steers and only its collider is on.
  int colliders = 0;
  for (snake::Ball* b : chain()->balls) colliders += b->movementController->SphereCollider->enabled();
  EXPECT_EQ(colliders, 1);
  EXPECT_TRUE(head()->movementController->Active());
}

TEST_F(SnakeTest, BallsFollowTheTrailAtTheirSpacing) {
  engine::Random::InitState(2);
  LoadSnake(3, 60);
  // A pickup of 5 at the start: the new balls wait at the trail's end.
  PlacePickup(HeadAt() + Vector3(0, 1.0f, 0), 5);
  StartRound();
  RunFor(0.3);
  ASSERT_EQ(chain()->BallCount(), 10);
  EXPECT_EQ(WorldText("BallSnake/Text"), "9");
  const Vector3 tail = chain()->balls.back()->transform().position();
  EXPECT_EQ(chain()->balls[9]->transform().position(), chain()->balls[8]->transform().position());
  RunFor(2.5);  // the head has climbed well past ten spacings
  for (size_t i = 1; i < chain()->balls.size(); ++i) {
    const Vector3 a = chain()->balls[i - 1]->transform().position(), b = chain()->balls[i]->transform().position();
    EXPECT_NEAR((a - b).magnitude(), 0.75f, 0.02f) << i;
    EXPECT_EQ(b.z, 0);
  }
  EXPECT_GT(chain()->balls.back()->transform().position().y, tail.y);
  // The trail keeps just the length the chain needs.
  EXPECT_LE(chain()->points.size(), 9u * 0.75f / 0.1f + 3);
}

// A block of 99 right ahead of the head: each hit costs the head, but one
// contact that lasts costs one ball per 0.15 s cooldown, never more.
TEST_F(SnakeTest, OneBallPerCooldownWhileTheContactLasts) {
  LoadSnake(3, 60);
  StartRound();
  snake::Block* block = PlaceBlock(HeadAt() + Vector3(0, 1.6f, 0), 99);
  int firstHit = -1;
  std::vector<int> lostAt;
  int balls = chain()->BallCount();
  for (int f = 0; f < 120 && chain()->BallCount() > 1; ++f) {
    Frames(1);
    if (chain()->BallCount() < balls) {
      lostAt.push_back(f);
      balls = chain()->BallCount();
      if (firstHit < 0) firstHit = f;
    }
  }
  ASSERT_EQ(lostAt.size(), 4u);
  for (size_t i = 1; i < lostAt.size(); ++i) {
    const double gap = (lostAt[i] - lostAt[i - 1]) / 60.0;
    EXPECT_GE(gap, 0.15) << i;
    EXPECT_LE(gap, 0.22) << i;  // the next head is there as the cooldown ends
  }
  EXPECT_EQ(block->Value(), 95);
  EXPECT_EQ(Score(), 4);
  EXPECT_EQ(WorldText("BallSnake/Text"), "0");
  // The new head took over where it stood, below the block.
  EXPECT_LT(HeadAt().y, block->transform().position().y - 1);
}

TEST_F(SnakeTest, CameraKeepsTheFieldWidthAndFollowsTheHead) {
  LoadSnake(3, 60);
  auto* fit = engine::Camera::main()->GetComponent<snake::CameraAdaptSizeToKeepSameWidth>();
  EXPECT_FLOAT_EQ(fit->OrthographicSizeFor(1080, 1920), 9.6f);
  EXPECT_FLOAT_EQ(fit->OrthographicSizeFor(1080, 2400), 12.0f);
  EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 9.6f);
  // The walls stand just outside the view, as tall as it, in the play plane.
  EXPECT_FLOAT_EQ(fit->LeftBoxCollider->transform().position().x, -5.9f);
  EXPECT_FLOAT_EQ(fit->RightBoxCollider->transform().position().x, 5.9f);
  EXPECT_FLOAT_EQ(fit->LeftBoxCollider->size().y, 19.2f);
  EXPECT_FLOAT_EQ(fit->RightBoxCollider->transform().position().z, 0);
  const float offset = engine::Camera::main()->transform().position().y - HeadAt().y;
  StartRound();
  RunFor(4);
  EXPECT_NEAR(engine::Camera::main()->transform().position().y - HeadAt().y, offset, 2.6f);
  EXPECT_GT(engine::Camera::main()->transform().position().y, 15);
  // A push into the wall stops at the edge of the field.
  engine::InputDriver in;
  in.PointerDown(Vector2(360, 400));
  Frames(2);
  for (int i = 1; i <= 40; ++i) {
    in.PointerMove(Vector2(360 + i * 20.f, 400));
    Frames(1);
  }
  EXPECT_LE(HeadAt().x, 5.4f - 0.29f);
}

}  // namespace
}  // namespace arena::test
