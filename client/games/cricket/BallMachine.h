#pragma once
#include <vector>
// The bowling machine, the bowled ball, and two scripts that act on balls:
// a trigger that moves a ball to another layer and a surface that sounds when
// a ball strikes it hard enough.
#include "client/games/cricket/BallPool.h"
#include "client/games/cricket/FloatRange.h"
#include "engine/Engine.h"
#include "engine/media/Audio.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/UI.h"

namespace arena {

class Game;

class BallMachine : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> ball;  // the template, kept inactive
  int No_ball = 0;
  int ball_limit = 30;
  FloatRange spin, velocity, height, delay;
  engine::Ref<engine::Text> Remaning_ball;
  float nextShotAt = 0;
  engine::Ref<Game> game;

  void Over();

  void Start() override;
  void Update() override;

  // A bowled ball whose result is in: parked at the next frame for a later
  // delivery instead of destroyed, so steady play creates no objects.
  static void ReturnBall(engine::GameObject* b);

 private:
  void Bowl();
  BallPool pool_;
};

// On each bowled ball: whether the bat has touched it, and whether its one result is still to come.
class ball : public engine::Component, public engine::ICollisionHandler2D {
 public:
  bool isReturned = false;
  bool Score_Accept = true;

  void Start() override { Score_Accept = true; }
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

class BallActivationTrigger : public engine::Component, public engine::ITriggerHandler2D {
 public:
  int targetLayer = 0;  // a layer mask; the highest set bit is the layer
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

class BallSoundEmitter : public engine::Component, public engine::ICollisionHandler2D {
 public:
  engine::AudioClipPtr sound;
  float timeBetweenSounds = 0.1f;
  float relaviteVelocityRequired = 4;
  float nextCanSound = 0;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
};

// "0.0 (5.0)": the balls bowled and the limit, both as overs.
std::string PerBallOversText(int bowled, int limit);
// The same written over `out`, reusing its buffer.
void SetPerBallOversText(std::string& out, int bowled, int limit);

}  // namespace arena
