#pragma once
// The player's snake: a chain of balls. Only the head is a physical body (a
// sphere on the 3D world kept in the plane z = 0, driven only through the
// velocities of the steering rule); it climbs at a constant speed, the drag
// sets its sideways speed, and it alone meets blocks and pickups. The other
// balls are laid along the head's trail at a fixed spacing. A block hit takes
// the head away and the next ball takes over; an empty chain ends the round.
#include <vector>

#include "client/games/arcade/snake/Pool.h"
#include "client/games/arcade/snake/SceneSingleton.h"
#include "engine/Engine.h"
#include "engine/media/Renderers.h"
#include "engine/physics3d/Physics3D.h"

namespace arena {
class GameOver;
}

namespace arena::snake {

class Ball;
class BallSnake;
class Block;

// A ball's body and steering.
class BallMovement : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody> m_Rigidbody;
  engine::Ref<engine::SphereCollider> SphereCollider;
  bool bActive = false;
  float DragSpeed = 50;  // horizontal speed per world unit of drag per physics step
  int MinHorizontalSpeed = -15;
  int MaxHorizontalSpeed = 15;
  int VerticalSpeed = 5;
  // The last two pointer positions in world units, shared by every ball so a
  // drag goes on unbroken when another ball becomes the head.
  static inline engine::Vector2 mousePreviousPos, mouseCurrentPos;

  bool Active() const { return bActive; }
  void SetActive(bool active);  // steering, and the collider with it
  engine::Vector3 Position_Visual() const { return transform().position(); }
  void SetPosition_Visual(engine::Vector3 p) { transform().SetPosition(p); }
  void SetPosition_Physical(engine::Vector3 p);

  // The horizontal speed of a drag of `dx` world units in one physics step.
  int DragToSpeed(float dx) const;

  void FixedUpdate() override;
};

// One ball of the chain (pooled).
class Ball : public PoolInstance {
 public:
  engine::Ref<BallSnake> ballSnake;
  engine::Ref<BallMovement> movementController;

  BallSnake* GetBallSnake() const { return ballSnake.get(); }
  void SetBallSnake(BallSnake* s) { ballSnake = s; }
  // No cooldown running and this ball is the head.
  bool CanHit() const;
  // A block the head struck: a point, a burst, the chain loses this ball.
  void Hit(Block* block);
};

// The hit cooldown: one ball per 0.15 s however long a contact lasts.
class BallMovementManager : public engine::Component, public SceneSingleton<BallMovementManager> {
 public:
  bool isHitting = true;  // clears at the first physics step
  float remainingTimeBeforeCanHitAgain = 0;
  float currentDelayBetweenHits = 0.15f;

  bool CanHit() const { return !isHitting; }
  void NotifyBallHitBlock(Block* block);

  void Awake() override { RegisterStrict(this); }
  void OnDestroy() override { Unregister(this); }
  void FixedUpdate() override;
};

// Which ball is the head, for others (the camera).
class BallManager : public engine::Component, public SceneSingleton<BallManager> {
 public:
  Ball* mainBall = nullptr;

  void SetMainBall(Ball* ball);
  Ball* MainBall() const;

  void Awake() override { RegisterStrict(this); }
  void OnDestroy() override;
};

class BallSnake : public engine::Component, public SceneSingleton<BallSnake> {
 public:
  std::vector<Ball*> balls;  // head first
  Ball* mainBall = nullptr;
  std::vector<engine::Vector3> points;  // the trail, head first
  float spacing = 0.75f;
  int startBallCount = 5;
  float trailResolution = 0.1f;
  engine::Ref<engine::TextMesh> valueTextComponent;
  engine::Ref<GameOver> gameOver_manager;

  int BallCount() const { return static_cast<int>(balls.size()); }
  Ball* MainBall() const { return mainBall; }

  void LaunchSnake(engine::Vector3 position);
  void CreateBalls() { CreateBalls(startBallCount); }
  void CreateBalls(int ballCount);
  void Give(int ballCount) { CreateBalls(ballCount); }
  void SetMainBall();
  bool CanHit(const Ball* ball) const { return ball && ball == mainBall; }
  bool Hit(Ball* ball, Block* block);
  void UpdateSnake();
  void UpdateText();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override { Unregister(this); }
};

}  // namespace arena::snake
