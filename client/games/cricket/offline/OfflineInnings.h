#pragma once
// What the offline innings (the challenge ladder's and the world cup's) have
// in common, as differences from the platform innings: no session, no ball
// limit, no ads; the zones score on contact whether or not the bat touched
// the ball, their value is the run count itself (0 out), and a shown win
// panel stops the machine and makes outs harmless.
//
// OfflineBallMachine bowls for one innings; OfflineRunZone and OfflineSixZone
// are the two zone kinds. Each mode names its own classes over these
// (GameChallenge with BallMachineChallenge, ScoreColliderChallenge and
// SixAnimChallenge; GameWorldCup with BallMachineWorldCup,
// ScoreColliderWorldCup and SixAnimCup).
#include <vector>

#include "client/games/cricket/BallPool.h"
#include "client/games/cricket/FloatRange.h"
#include "engine/Engine.h"
#include "engine/media/Audio.h"
#include "engine/media/Renderers.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/UI.h"

namespace arena {

class ScoreVFX;

// The offline machines' min/max pairs: the same draw as FloatRange, a type of their own.
struct FloatRangeWorldCup : FloatRange {};
// A third such pair that no component uses.
struct FloatRangeChallenge : FloatRange {};

class OfflineInnings : public engine::Component {
 public:
  struct GameOverPanel {
    engine::Ref<engine::GameObject> controller;
    engine::Vector3 visiblePosition, invisiblePosition;
    engine::Ref<engine::Text> runs, balls, totalScore;
  };

  GameOverPanel gameOverPanel;
  engine::Ref<engine::GameObject> winMenu;
  engine::AudioClipPtr howzat;
  std::vector<engine::AudioClipPtr> soundForScore;  // indexed by runs
  engine::Ref<ScoreVFX> scoreVFX;                   // the floating score template
  std::vector<engine::Ref<engine::Rigidbody2D>> playballs;
  bool canClickToRestart = false;

  // The innings is over (an out): the machine bowls nothing and results change nothing.
  virtual bool IsOver() const = 0;
  // One ball's result from a zone: the runs, 0 or below for an out.
  virtual void Score(int value) = 0;
  // A ball the machine has just bowled.
  virtual void Thrown(engine::Rigidbody2D* ball, bool reused) = 0;

  bool WinShown() const { return winMenu && winMenu->activeInHierarchy(); }
  BallPool& pool() { return pool_; }
  // The floating score at `at`: "X" for an out, else the runs.
  void ShowFloatingScore(engine::Vector3 at, int value);
  void PlaySound(const engine::AudioClipPtr& clip);

 protected:
  // Scene start: the balls of an earlier innings go, the result panel hides.
  void ClearField();
  void MoveResultPanel(bool visible);
  void KeepBall(engine::Rigidbody2D* ball, bool reused) {
    if (!reused) playballs.emplace_back(ball);
  }

 private:
  BallPool pool_;
  std::vector<engine::Ref<ScoreVFX>> floating_;
};

class OfflineBallMachine : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> ball;  // the template, kept inactive
  engine::Ref<engine::GameObject> subMenu;  // the card over the field: no ball while it shows
  engine::Ref<engine::GameObject> win;      // the win panel: no ball while it shows
  FloatRangeWorldCup spin, velocity, height, delay;
  float nextShotAt = 0;

  void Start() override;
  void Update() override;

 protected:
  virtual OfflineInnings* innings() const = 0;
};

// A ground zone: out (0), or that many runs.
class OfflineRunZone : public engine::Component, public engine::ICollisionHandler2D {
 public:
  int value = 0;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;

 protected:
  virtual OfflineInnings* innings() const = 0;
};

// A boundary zone: its banner for 0.8 s and the sky flickering for 1.4 s.
class OfflineSixZone : public engine::Component, public engine::ICollisionHandler2D {
 public:
  int value = 6;
  engine::Ref<engine::GameObject> sixer;
  // The sky's two looks and what shows them (the scene's sky).
  engine::Color skybox1, skybox2;
  engine::Ref<engine::SpriteRenderer> sky;
  void OnCollisionEnter2D(const engine::Collision2D& c) override;
  void Update() override;

 protected:
  virtual OfflineInnings* innings() const = 0;

 private:
  // Stepped by the frame, so a boundary costs no allocation.
  float bannerOffAt_ = -1;
  int skyStep_ = 8;  // sky looks set so far, of eight
  float nextSkyAt_ = 0;
};

}  // namespace arena
