#pragma once
// The round around the snake's play: the frozen start screen with its start
// button, the masked session countdown, the score with its shadow advance,
// and the two ends (time up, or an empty chain) with one score post.
#include <cstdint>

#include "client/games/arcade/snake/SceneSingleton.h"
#include "engine/Engine.h"
#include "engine/ui/UI.h"

namespace arena {
class GameOver;
}

namespace arena::snake {

class GameController : public engine::Component, public SceneSingleton<GameController> {
 public:
  static constexpr int kDefaultSeconds = 90;  // when "InGameTimer" is 0 or absent

  engine::Ref<engine::GameObject> StartGameUI;
  engine::Ref<engine::GameObject> BestScoreUI;  // the object of the best-score text
  engine::Ref<engine::GameObject> ContinueGameUI;
  engine::Ref<engine::GameObject> timesUp;
  engine::Ref<engine::Text> timer;
  engine::Ref<GameOver> gameOver;
  int32_t gameTimer = 0;  // the countdown, kept multiplied by the multiplier
  float counter = 0;      // towards the next whole second

  void StartGame();
  void ContinueGame();
  void Delay();
  // The countdown as shown: gameTimer / MULTIPLIER, 0 for a multiplier of 0.
  int32_t ShownSeconds() const;

  void Awake() override { RegisterQuiet(this); }
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

// The score and its text; a block hit is one point.
class ScoreManager : public engine::Component, public SceneSingleton<ScoreManager> {
 public:
  int32_t score = 0;
  engine::Ref<engine::Text> ScoreText;
  engine::Ref<GameOver> gameOver;

  int32_t Score() const { return score; }
  void AddScore(int num);

  void Awake() override { RegisterQuiet(this); }
  void OnDestroy() override { Unregister(this); }
};

// The round's end when the chain has lost its last ball: at once, with the
// best score kept; nothing when time ran out first.
void EndRoundWithEmptyChain(GameOver* gameOver);

// A short grow-and-settle of a UI text each time Pop() is called.
class TextPop : public engine::Component {
 public:
  float duration = 0.25f;
  float scale = 1.35f;
  void Pop() { left_ = duration; }
  void Update() override;

 private:
  float left_ = 0;
};

}  // namespace arena::snake
