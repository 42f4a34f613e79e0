#pragma once
// The cricket innings controller: one batting innings of the platform cricket
// game. It keeps the runs, the scoring hits and the balls bowled, shows them
// with the strike rate, decides when the innings ends (a wicket, the balls
// used up, or in a bot battle a lead over a bot whose innings is over) and
// hands the runs to the scene's session component.
//
// Results come in through the static entry point: Game::AddScore(runs), 0 for
// an out, -1 when the machine has bowled its last ball.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/media/Audio.h"
#include "engine/media/Renderers.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/ui/UI.h"

namespace arena {

class BallMachine;
class GameOver;
class ScoreUpdaterBot;
class ScoreVFX;

class Game : public engine::Component {
 public:
  struct GameData {
    int runs = 0;
    int hits = 0;   // scoring balls
    int balls = 0;  // balls bowled
  };
  struct GamePanel {
    engine::Ref<engine::TextMesh> runs, strikeRate, highScore;
  };
  struct GameOverPanel {
    engine::Ref<engine::GameObject> controller;
    engine::Vector3 visiblePosition, invisiblePosition;
    engine::Ref<engine::Text> runs, strikeRate, totalScore;
  };

  static Game* instance;
  static bool P1_Out();
  static void SetP1_Out(bool v);

  GameData gamedata;
  GamePanel gamePanel;
  GameOverPanel gameOverPanel;
  engine::Ref<BallMachine> balMach;
  std::vector<engine::Ref<engine::Rigidbody2D>> playballs;
  engine::Ref<GameOver> gameOver;
  engine::Ref<ScoreUpdaterBot> scoreUpdaterBot;
  engine::Ref<engine::GameObject> man;
  engine::Ref<engine::GameObject> tutorial;
  engine::Ref<engine::GameObject> gameOverScreen;
  engine::Ref<engine::Animator> AM;
  std::vector<engine::Ref<engine::GameObject>> players;
  engine::Ref<engine::GameObject> Main_Player;
  engine::Ref<engine::GameObject> player_pos, balMachine_pos;
  engine::AudioClipPtr howzat;
  std::vector<engine::AudioClipPtr> soundForScore;  // indexed by runs: 1, 2, 4, 6
  engine::Ref<engine::GameObject> obj_scoreVFX_3;
  engine::Ref<ScoreVFX> scoreVFX_1, scoreVFX_2, scoreVFX_3;
  engine::Ref<engine::Text> txt_players_runs, txt_players_ball, txt_totalOvers, txt_p1Name, txt_p2Name;
  engine::Ref<engine::RawImage> img_p1, img_p2;
  engine::Ref<engine::Text> txt_opponents_runs, txt_opponents_ball;

  static void AddScore(int value);
  static void AddThrownBall(engine::Rigidbody2D* ball, bool reused = false);  // reused: bowled before, listed

  void ShowGameOverPanel(bool p1_wasDisconnected, bool p2_wasDisconnected);
  void GameOverDelay();
  void ContinueGame();
  void GoToLeaderboardBattle();
  void Restart();

  // Where the scene's one-shot sounds play (the world origin).
  void PlaySound(const engine::AudioClipPtr& clip);
  bool innings_ended() const { return panelShown_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AddScoreInternal(int value);
  void BotBattleTest();
  void ShowResultPanel();
  void Delay();
  void ActivateStump();
  void DisableTutorial();
  bool BotBattle() const;

  bool panelShown_ = false;
  bool submitted_ = false;
};

// Overs as the scoreboard writes them: whole overs, ".", balls of the unfinished over (20 -> "3.2").
std::string OversText(int balls);
// The same appended to `out`, for texts rewritten every ball without allocating.
void AppendOversText(std::string& out, int balls);

}  // namespace arena
