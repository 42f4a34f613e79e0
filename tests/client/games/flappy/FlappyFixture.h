#pragma once
// The flappy scene on the scene test harness, and a driver that plays it the
// way a player does: it watches the bird and the next gap and taps the
// screen whenever the bird sinks below its aim under that gap.
#include <random>

#include "client/core/GameManager.h"
#include "client/games/arcade/flappy/BlockFlappy.h"
#include "client/games/arcade/flappy/Hero.h"
#include "client/games/arcade/flappy/UI_Manager.h"
#include "client/results/GameOver.h"
#include "engine/input/InputDriver.h"
#include "engine/physics2d/Physics2D.h"
#include "tests/client/ClientFixtures.h"

namespace arena::test {

class FlappyTest : public LoginSceneTest {
 protected:
  GameManager* gm() { return GameManager::instance; }
  flappy::UI_Manager* ui() { return flappy::UI_Manager::Find(); }
  flappy::Hero* hero() {
    engine::GameObject* b = Find("Bird");
    return b ? b->GetComponent<flappy::Hero>() : nullptr;
  }
  engine::Rigidbody2D* bird() { return hero()->rb2d.get(); }
  GameOver* gameOver() { return Find("GameOverManager")->GetComponent<GameOver>(); }
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& c : engine::AudioListener::playedClips()) n += c == clip;
    return n;
  }
};

// The driver's rule: aim a little below the middle of the next gap ahead of
// the bird; tap when the bird is falling below the aim, at most every
// `gap` seconds. Its aim and reaction vary by seed.
class FlappyDriver {
 public:
  explicit FlappyDriver(uint32_t seed) : rng_(seed) {
    std::uniform_real_distribution<float> u(0, 1);
    below_ = 0.5f + 0.5f * u(rng_);
    spacing_ = 0.16f + 0.12f * u(rng_);
  }

  void Tick() {
    const float now = engine::Time::time();
    flappy::Hero* h = Hero();
    if (!h || !h->rb2d) return;
    const engine::Vector2 p = h->rb2d->position(), v = h->rb2d->velocity();
    if (!h->ui->Bg_Back) {
      if (now > 0.6f && now - last_ > 1) Tap(now);
      return;
    }
    float aim = 0;
    if (NextGap(p.x, aim) && p.y < aim - below_ && v.y <= 0 && now - last_ >= spacing_) Tap(now);
  }

 private:
  static flappy::Hero* Hero() {
    engine::GameObject* b = engine::GameObject::Find("Bird");
    return b ? b->GetComponent<flappy::Hero>() : nullptr;
  }
  // The centre of the nearest gap whose far edge is still ahead of the bird.
  static bool NextGap(float birdX, float& centre) {
    float best = 1e9f;
    bool found = false;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Block")) {
      const engine::Vector3 at = o->transform().position();
      if (at.x + 0.35f < birdX - 0.3f || at.x > best) continue;
      best = at.x;
      centre = at.y - 1.6f;
      found = true;
    }
    return found;
  }
  void Tap(float now) {
    last_ = now;
    in_.TapAt(engine::Vector2(360, 640));
  }
  std::mt19937 rng_;
  engine::InputDriver in_;
  float below_ = 0.4f, spacing_ = 0.2f, last_ = -10;
};

}  // namespace arena::test
