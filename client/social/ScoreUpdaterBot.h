#pragma once
// The bot's innings in a bot battle: replays the per-ball list of the join
// answer in real time, one entry after each random pause, beside the
// player's innings and then in the lobby, where it feeds the battle result
// panel. Its object ("ScoreUpdaterBot") survives scene loads; the result
// panel or the battle's close control removes it.
#include "client/games/cricket/FloatRange.h"
#include "engine/Engine.h"

namespace arena {

class BattleResultBot;
class Game;

inline constexpr int BOT_OUT = -1;

class ScoreUpdaterBot : public engine::Component {
 public:
  int ball_limit = 0;
  int ball_counter = 0;
  engine::Ref<Game> game;
  int p1_score = 0;
  int p2_score = 0;
  bool is_p1Out = false;
  bool is_p2Out = false;
  engine::Ref<BattleResultBot> battleResultBot;
  bool findObject = false;
  FloatRange delay{1.5f, 3.5f};

  void StartBotsSimulation();

  void Awake() override;
  void Start() override;

 private:
  engine::Task StartCountdown();
  void FindResultPanel();
};

}  // namespace arena
