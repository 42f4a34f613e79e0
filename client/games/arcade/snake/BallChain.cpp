/*
 * Steers the head of a ball chain, lays the other balls along its trail and passes the lead on
 * when the head is lost. The head moves in FixedUpdate through its body's velocity, while
 * BallSnake::LateUpdate records where it went and places the followers by distance along that
 * path. A block hit enters through Ball::Hit, which scores and lets BallSnake remove the ball
 * before it returns to the pool. BallSnake owns the order of the chain, BallMovementManager the
 * pause between hits, and BallManager holds the current head for other code.
 */
#include "client/games/arcade/snake/BallChain.h"

#include <algorithm>
#include <cmath>

#include "client/core/GameManager.h"
#include "client/results/GameOver.h"
#include "client/games/arcade/snake/FieldObjects.h"
#include "client/games/arcade/snake/SnakeRound.h"
#include "engine/input/Input.h"
#include "engine/media/Camera.h"
#include "platform/text/Fmt.h"

namespace arena::snake {

using namespace engine;

namespace {
// With no GameManager the round counts as still running.
bool RoundOver() { return GameManager::instance && GameManager::instance->isGameOver; }
}  // namespace

// ---------------------------------------------------------------- BallMovement

void BallMovement::SetActive(bool active) {
  bActive = active;
  if (SphereCollider) SphereCollider->SetEnabled(active);
}

void BallMovement::SetPosition_Physical(Vector3 p) {
  if (m_Rigidbody) m_Rigidbody->SetPosition(p);
  else transform().SetPosition(p);
}

// With the default DragSpeed of 50, a drag of 0.13 gives 6.5 and so 6, and one of -0.5 gives -25,
// held to -15. Drags shorter than 0.02 give no sideways speed.
int BallMovement::DragToSpeed(float dx) const {
  // Truncated towards zero first, then clamped as an integer.
  const int speed = static_cast<int>(dx * DragSpeed);
  return std::clamp(speed, MinHorizontalSpeed, MaxHorizontalSpeed);
}

void BallMovement::FixedUpdate() {
  if (!m_Rigidbody) return;
  if (RoundOver()) {
    m_Rigidbody->SetVelocity(Vector3::zero());
    m_Rigidbody->SetIsKinematic(true);
    return;
  }
  if (!bActive) return;
  auto pointer = [] {
    Camera* cam = Camera::main();
    const Vector3 m = Input::mousePosition();
    const Vector3 w = cam ? cam->ScreenToWorldPoint(Vector3(m.x, m.y, 0)) : m;
    return Vector2(w.x, w.y);
  };
  // A press only records where the drag starts. Without this, the first step would measure from
  // the end of the previous drag and throw the head sideways.
  if (Input::GetMouseButtonDownSinceFixedStep(0)) {
    mousePreviousPos = pointer();
  } else if (Input::GetMouseButton(0)) {
    mouseCurrentPos = pointer();
    const int speed = DragToSpeed(mouseCurrentPos.x - mousePreviousPos.x);
    m_Rigidbody->SetVelocity(Vector3(static_cast<float>(speed), static_cast<float>(VerticalSpeed), 0));
    // Moving the reference on makes each drag cover one step only, so a pointer held still gives a
    // sideways speed of 0.
    mousePreviousPos = mouseCurrentPos;
  } else {
    m_Rigidbody->SetVelocity(Vector3(0, static_cast<float>(VerticalSpeed), 0));
  }
}

// ---------------------------------------------------------------- Ball

bool Ball::CanHit() const {
  // Without a BallMovementManager there is no pause, and only the head test counts.
  BallMovementManager* m = BallMovementManager::Instance();
  if (m && !m->CanHit()) return false;
  return ballSnake && ballSnake->CanHit(this);
}

// The burst takes the ball's position first, while the ball is still in place. The chain then
// drops its pointer before DestroyPoolInstance, so balls never keeps a parked ball from this path.
void Ball::Hit(Block* block) {
  if (ScoreManager* score = ScoreManager::Instance()) score->AddScore(1);
  if (BallFxFactory* fx = BallFxFactory::Instance())
    if (BallFx* burst = fx->CreateBallFx()) burst->transform().SetPosition(transform().position());
  if (ballSnake) ballSnake->Hit(this, block);
  DestroyPoolInstance();
}

// ---------------------------------------------------------------- BallMovementManager

void BallMovementManager::NotifyBallHitBlock(Block*) {
  isHitting = true;
  remainingTimeBeforeCanHitAgain = currentDelayBetweenHits;
}

void BallMovementManager::FixedUpdate() {
  if (!isHitting) return;
  // Counted in physics time: with steps of 0.02 s, the default 0.15 s ends on the eighth step.
  remainingTimeBeforeCanHitAgain -= Time::fixedDeltaTime();
  if (remainingTimeBeforeCanHitAgain <= 0) {
    remainingTimeBeforeCanHitAgain = 0;
    isHitting = false;
  }
}

// ---------------------------------------------------------------- BallManager

void BallManager::SetMainBall(Ball* ball) {
  if (ball == mainBall) return;
  // The old head must let go of its callback, or its later return to the pool would clear mainBall
  // after another ball has taken over.
  if (mainBall) mainBall->onDestroyPoolInstance = nullptr;
  mainBall = ball;
  if (ball) {
    ball->onDestroyPoolInstance = [this] {
      if (mainBall) mainBall->onDestroyPoolInstance = nullptr;
      mainBall = nullptr;
    };
  }
}

// A head already back in the pool is reported as null, so callers must be ready for no ball.
Ball* BallManager::MainBall() const { return mainBall && !mainBall->PoolInstanceIsDestroyed() ? mainBall : nullptr; }

void BallManager::OnDestroy() {
  // The balls may outlive the manager while the scene is torn down.
  mainBall = nullptr;
  Unregister(this);
}

// ---------------------------------------------------------------- BallSnake

void BallSnake::Awake() {
  if (!RegisterStrict(this)) return;
  balls.reserve(256);
  points.reserve(512);
}

void BallSnake::Start() { LaunchSnake(transform().position()); }

// The balls must exist before SetMainBall, which takes the front one. The trail starts as a single
// point, so the followers sit on the head until it has moved.
void BallSnake::LaunchSnake(Vector3 position) {
  points.clear();
  balls.clear();
  CreateBalls(startBallCount);
  SetMainBall();
  if (mainBall) mainBall->movementController->SetPosition_Physical(position);
  points.push_back(position);
}

// New balls join the tail with steering and collider off; only SetMainBall switches one on. They
// get their place at the next UpdateSnake. Without a factory the chain stays as it is.
void BallSnake::CreateBalls(int ballCount) {
  BallFactory* factory = BallFactory::Instance();
  if (!factory) return;
  for (int i = 0; i < ballCount; ++i) {
    Ball* ball = factory->CreateBall();
    ball->SetBallSnake(this);
    ball->movementController->SetActive(false);
    // A ball used before comes back still carrying the speed it had as a head.
    if (ball->movementController->m_Rigidbody) ball->movementController->m_Rigidbody->SetVelocity(Vector3::zero());
    balls.push_back(ball);
  }
}

void BallSnake::SetMainBall() {
  mainBall = balls.empty() ? nullptr : balls.front();
  if (BallManager* m = BallManager::Instance()) m->SetMainBall(mainBall);
  if (mainBall) mainBall->movementController->SetActive(true);
}

// points[0] follows the head live, and a fixed point is added behind it once it is trailResolution
// away from the last one. The walk then goes down the trail, with remaining holding the distance
// left to the next ball. With spacing 0.75 and segments of 0.5 and 0.6, ball 1 lies 0.25 into the
// second segment, and 0.35 of it counts towards ball 2.
void BallSnake::UpdateSnake() {
  if (points.empty() || !mainBall) return;
  points[0] = mainBall->transform().position();
  if (points.size() == 1) {
    points.push_back(points[0]);
  } else if ((points[0] - points[1]).sqrMagnitude() >= trailResolution * trailResolution) {
    points.insert(points.begin() + 1, points[0]);
  }
  float remaining = spacing;
  size_t i = 0, b = 1;
  const size_t count = balls.size();
  while (i + 1 < points.size() && b < count) {
    Vector3 p = points[i];
    const Vector3 q = points[i + 1];
    ++i;
    float len = (q - p).magnitude();
    // A point just inserted equals points[0], so the first segment can have no length; dividing by
    // it would give no valid direction.
    if (len > 0) {
      const Vector3 dir = (q - p) / len;
      while (remaining <= len && b < count) {
        p = p + dir * remaining;
        len -= remaining;
        balls[b]->movementController->SetPosition_Visual(p);
        ++b;
        remaining = spacing;
      }
      remaining -= len;
    }
  }
  // When the trail is shorter than the chain, as after a launch or a pickup, the balls left over
  // share its last point and spread out as the head moves on.
  for (; b < count; ++b) balls[b]->movementController->SetPosition_Visual(points.back());
  // i is the end of the last segment walked. Points behind it are no longer needed, and dropping
  // them keeps the trail from growing without end.
  points.erase(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, points.end());
}

void BallSnake::UpdateText() {
  if (valueTextComponent) {
    const bool show = !balls.empty();
    valueTextComponent->gameObject()->SetActive(show);
    // The head is not counted: a chain of five shows 4.
    if (show) valueTextComponent->text = platform::Fmt::Int(BallCount() - 1);
  }
  if (mainBall && !balls.empty()) transform().SetPosition(mainBall->transform().position());
}

void BallSnake::LateUpdate() {
  if (mainBall && !balls.empty()) transform().SetPosition(mainBall->transform().position());
  UpdateText();
  UpdateSnake();
}

bool BallSnake::Hit(Ball* ball, Block*) {
  // Only the head test is repeated here, not the pause, because Block::Contact has already started
  // the pause for this very hit.
  if (!CanHit(ball)) return false;
  // Brings the followers and the trail up to the head's present position, as both are read below.
  UpdateSnake();
  Vector3 oldHead = Vector3::zero();
  if (!balls.empty()) {
    oldHead = balls.front()->transform().position();
    balls.erase(balls.begin());
  }
  // The return also protects the front() below, which needs at least one ball.
  if (balls.empty()) {
    EndRoundWithEmptyChain(gameOver_manager);
    return true;
  }
  const Vector3 newHead = balls.front()->transform().position();
  const Vector3 dir = (oldHead - newHead).normalized();
  // A negative product means the point lies beyond the next ball, towards the lost head. The last
  // such point is kept as the slot for points[0]: with k at 4, three points go and the fourth
  // moves to the front.
  size_t k = 0;
  while (k < points.size() && Vector3::Dot(newHead - points[k], dir) < 0) ++k;
  if (k > 1) points.erase(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(k) - 1);
  const Vector3 at(oldHead.x, newHead.y, newHead.z);
  mainBall->movementController->SetPosition_Visual(at);
  if (points.empty()) points.push_back(at);
  else points[0] = at;
  UpdateSnake();
  // Also moves BallManager's callback to the next ball, before Ball::Hit returns the struck one to
  // the pool.
  SetMainBall();
  return true;
}

}  // namespace arena::snake
