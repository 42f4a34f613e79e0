#pragma once
// The snake scene on the scene test harness, entered with a session's
// values, and a steering driver that plays through the pointer like a
// player: it looks at what lies ahead of the head and drags the chain
// towards the best column by its own rule.
#include <random>
#include <string>

#include "client/core/GameManager.h"
#include "client/games/arcade/snake/BallChain.h"
#include "client/games/arcade/snake/FieldObjects.h"
#include "client/games/arcade/snake/SnakeRound.h"
#include "client/games/arcade/snake/Spawner.h"
#include "client/results/GameOver.h"
#include "client/scenes/AppSetup.h"
#include "engine/input/InputDriver.h"
#include "engine/media/Camera.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/SceneTest.h"

namespace arena::test {

class SnakeTest : public SceneTest {
 protected:
  void RegisterScenes(engine::Engine& e) override {
    AppConfig cfg;
    cfg.serverBaseUrl = "https://arena.test/";
    SetupApp(e, cfg);
  }
  // The scene as a join leaves it: the multiplier and the round's seconds.
  void LoadSnake(int multiplier = 3, int seconds = 0) {
    if (seconds) platform::PlayerPrefs::SetInt("InGameTimer", seconds);
    engine().LoadSceneNow("LoginScene");  // the session object the join filled
    GameManager::instance->MULTIPLIER = multiplier;
    GameManager::instance->SELECTED_GAME_ID = 2;
    GameManager::instance->CURRENT_CONTEST_ID = 7;
    GameManager::instance->SALT = "a1b2";
    engine().LoadScene("Snake");
    Frames(2);
  }
  snake::BallSnake* chain() { return snake::BallSnake::Instance(); }
  snake::GameController* round() { return snake::GameController::Instance(); }
  GameOver* gameOver() { return Find("GameOverManager")->GetComponent<GameOver>(); }
  int Score() { return snake::ScoreManager::Instance()->Score(); }
  std::string WorldText(const std::string& path) {
    engine::GameObject* g = Find(path);
    auto* t = g ? g->GetComponent<engine::TextMesh>() : nullptr;
    return t ? t->text : "<missing " + path + ">";
  }
  snake::Ball* head() { return chain()->MainBall(); }
  engine::Vector3 HeadAt() { return head()->transform().position(); }
  // A block or a pickup from the scene's own pools, placed by hand.
  snake::Block* PlaceBlock(engine::Vector3 at, int value) {
    snake::Block* b = snake::BlockFactory::Instance()->CreateBlock();
    b->SetValue(value);
    b->transform().SetPosition(at);
    return b;
  }
  snake::BallItem* PlacePickup(engine::Vector3 at, int value) {
    snake::BallItem* item = snake::BallItemFactory::Instance()->CreateBallItem();
    item->SetValue(value);
    item->transform().SetPosition(at);
    return item;
  }
  // The chain cut down to `n` balls from the tail, the cut ones back in their pool.
  void ShortenChain(int n) {
    while (chain()->BallCount() > n) {
      snake::Ball* tail = chain()->balls.back();
      chain()->balls.pop_back();
      tail->DestroyPoolInstance();
    }
  }
  bool Started() { return engine::Time::timeScale() == 1; }
  void StartRound() { ASSERT_TRUE(Tap("Canvas/StartGameUI/BtnStart")); }
  // The live objects of a factory's root.
  template <class T>
  std::vector<T*> Live(const char* root) {
    std::vector<T*> out;
    for (auto& child : Find(root)->transform().children())
      if (child->activeSelf())
        if (T* t = child->GetComponent<T>()) out.push_back(t);
    return out;
  }
};

// Steers by its own rule: every few frames it picks the column whose next
// block is cheapest for the chain it has (a pickup is worth seeking, a block
// it can afford is worth breaking, an unaffordable one is avoided) with a
// little randomness, then drags the finger towards that column.
class SteeringDriver {
 public:
  explicit SteeringDriver(uint32_t seed) : rng_(seed) {}

  void Tick() {
    snake::BallSnake* chain = snake::BallSnake::Instance();
    if (!chain || !chain->MainBall()) return;
    engine::Camera* cam = engine::Camera::main();
    const engine::Vector3 head = chain->MainBall()->transform().position();
    if (--rethink_ <= 0) {
      rethink_ = 12;
      target_ = Choose(head, chain->BallCount());
    }
    engine::InputDriver in;
    const engine::Vector3 s = cam->WorldToScreenPoint(head);
    if (!pressed_) {
      in.PointerDown(engine::Vector2(s.x, 300));
      finger_ = s.x;
      pressed_ = true;
      return;
    }
    // The finger moves by the gap to the target, a bit at a time.
    const float gap = (cam->WorldToScreenPoint(engine::Vector3(target_, head.y, 0)).x - s.x);
    finger_ += std::clamp(gap * 0.35f, -18.f, 18.f);
    in.PointerMove(engine::Vector2(finger_, 300));
  }

 private:
  float Choose(engine::Vector3 head, int balls) {
    float best = head.x, bestCost = 1e9f;
    std::uniform_real_distribution<float> noise(0, 1.5f);
    for (int c = 0; c < 5; ++c) {
      const float x = c * 2.f - 4;
      float cost = std::fabs(x - head.x) * 0.3f + noise(rng_);
      for (auto& child : engine::GameObject::Find("Blocks")->transform().children()) {
        if (!child->activeSelf()) continue;
        const engine::Vector3 p = child->transform().position();
        if (std::fabs(p.x - x) > 0.5f || p.y < head.y || p.y > head.y + 8) continue;
        const int v = child->GetComponent<snake::Block>()->Value();
        cost += v < balls ? v * 0.5f : 40.f + v;
        break;
      }
      for (auto& child : engine::GameObject::Find("BallItems")->transform().children()) {
        if (!child->activeSelf()) continue;
        const engine::Vector3 p = child->transform().position();
        if (std::fabs(p.x - x) < 0.5f && p.y > head.y && p.y < head.y + 6) cost -= 3;
      }
      if (cost < bestCost) bestCost = cost, best = x;
    }
    return best;
  }

  std::mt19937 rng_;
  int rethink_ = 0;
  float target_ = 0;
  float finger_ = 0;
  bool pressed_ = false;
};

}  // namespace arena::test
