#pragma once
// The match-3 kit: the board (GameBoard) with its tiles, swaps, matches,
// cascades, reshuffles and move suggestions; the board UI (GameUi); the level
// state (GameState); the scene controller (GameScene) with the level-goals,
// win and out-of-time popups; and the platform's two components, `fps` (the
// start countdown, the end detection and the score hand-over) and `game_end`.
//
// The session's road through the scene:
//   GameScene::Start -> GameBoard::LoadLevel -> "Popups/LevelGoalsPopup" (2.4 s)
//   -> GameScene::StartGame -> GameBoard::StartGame: the level clock task asks
//   `fps` for the start countdown, whose end calls GameOver::StartTimer; the
//   clock then loses the multiplier each second; at 0 GameScene::CheckEndGame
//   opens the out-of-time popup (tagged "END"), `fps` sees it and hands the
//   final score to GameOver::SubmitScore 2.5 s later.
#include <cstdint>
#include <string>
#include <vector>

#include "client/games/arcade/match3/BoardModel.h"
#include "client/games/arcade/match3/Level.h"
#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/input/PointerEvents.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Renderers.h"
#include "engine/ui/Graphic.h"

namespace arena {
class GameOver;
}

namespace arena::match3 {

class GameBoard;
class GameUi;
class GameScene;

// The unit of the masked level clock: GameManager.MULTIPLIER, or 1 when the
// multiplier is not positive, so a session with multiplier 0 still plays its
// time out in plain seconds and hands its score over.
int32_t ClockUnit();

// The platform side: start countdown, end detection and score hand-over.
class fps : public engine::Component {
 public:
  int32_t length = 0;  // active "GENERATE_CANDY" objects, counted every physics step
  int32_t END = 0;     // active "END" objects, counted while checkGameOver
  bool wait = true;
  bool Timer_count = false;
  float Times = 4;
  engine::Ref<engine::Image> Panel;
  engine::Ref<engine::Text> Timer_Txt;
  bool Game_Over = false;
  engine::Ref<engine::GameObject> End_ui;
  engine::Ref<engine::GameObject> bg;
  bool checkGameOver = false;
  engine::Ref<engine::GameObject> gameOverScreen;
  engine::Ref<GameOver> gameOver_manager;
  int32_t final_score = 0;

  void Game_Start();
  void Pause();
  void Delay();

  void Awake() override;
  void FixedUpdate() override;
};

// One operation, for a control: loads the first scene of the build.
class game_end : public engine::Component {
 public:
  void GAme_Over();
};

struct GameState {
  int32_t score = 0;
  std::vector<int> collected;  // tiles collected per colour
  void Reset() {
    score = 0;
    collected.assign(kCandyColorCount, 0);
  }
};

// Pointer input of one board cell: a drag of more than half a cell toward a
// neighbour swaps the two.
class CellInput : public engine::Component, public engine::IPointerDownHandler, public engine::IDragHandler {
 public:
  engine::Ref<GameBoard> board;
  Pos cell;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

 private:
  bool used_ = false;
};

class GameBoard : public engine::Component {
 public:
  // Editor-set links.
  engine::Ref<fps> Time_Stop;
  engine::Ref<GameOver> gameOver;
  engine::Ref<GameUi> ui;
  engine::Ref<GameScene> scene;
  engine::Ref<engine::GameObject> tileRoot;   // the tiles' parent
  engine::Ref<engine::GameObject> cellRoot;   // the cells' parent (inputs and the checker)
  engine::Ref<engine::GameObject> burstTemplate;  // an inactive burst of sparks
  engine::Ref<engine::GameObject> generateCandy;  // shown while the board reshuffles ("GENERATE_CANDY")
  engine::Ref<engine::GameObject> frame;          // the board's back, sized to the level
  engine::Vector2 centre{0, -1.1f};
  float maxBoardSize = 6.8f;  // world units across
  float maxCellSize = 0.9f;

  // Tuning (seconds, cells per second).
  float swapTime = 0.16f;
  float popTime = 0.22f;
  float fallSpeed = 11;
  float shuffleTime = 0.9f;
  float suggestionDelay = 5;

  int32_t currentLimit = 0;  // the level clock in masked units
  Level level;
  GameState state;
  GameConfiguration configuration;
  bool levelLoaded = false;
  std::string loadError;  // why the level could not be loaded

  // --- the kit's operations
  bool LoadLevel();  // "game_configuration", then ResetLevelData
  bool ResetLevelData();
  void StartGame();
  void EndGame();
  void UpdateLimitText();
  void UpdateScore(int32_t score);

  // --- play
  // Swaps the tile at `a` with its neighbour `b` when the board is still; a
  // swap that makes no line swaps back. False when the swap cannot start.
  bool TrySwap(Pos a, Pos b);
  bool playing() const { return playing_; }
  bool still() const { return phase_ == Phase::Idle; }
  const BoardModel& model() const { return model_; }
  // The suggested swap on show, when there is one.
  const std::optional<Swap>& suggestion() const { return suggested_; }
  engine::Vector2 CellCentre(Pos p) const;
  float cellSize() const { return cell_; }
  engine::GameObject* TileAt(Pos p) const;
  int moves() const { return moves_; }
  int shuffles() const { return shuffles_; }
  // Points of each scoring event so far, in order (for the result screen's figures and tests).
  const std::vector<int32_t>& scoringEvents() const { return events_; }

  void Update() override;
  void OnDestroy() override;

 private:
  enum class Phase { Idle, Swapping, SwappingBack, Popping, Falling, Shuffling };
  struct Tile {
    engine::GameObject* obj = nullptr;
    engine::SpriteRenderer* look = nullptr;
    engine::Vector2 from, to;
    float start = 0, duration = 0;
  };

  engine::Task StartCountdown();
  engine::Task SuggestionTask();
  void BuildTiles();
  void SetColour(Tile& t, int colour);
  void Place(Tile& t, engine::Vector2 at);
  void MoveTile(Tile& t, engine::Vector2 to, float duration);
  void SwapTiles(Pos a, Pos b);  // in the model and on screen
  void BeginPop();
  void BeginFall();
  void Settled();
  void BeginShuffle();
  void Burst(const Match& m);
  void ClearSuggestion();
  std::vector<int> ColourList() const;
  int Draw(int n) const;

  BoardModel model_;
  std::vector<Tile> tiles_;  // by cell index
  std::vector<Tile> spare_;  // popped tiles waiting to fall in again
  std::vector<engine::GameObject*> bursts_;
  size_t nextBurst_ = 0;
  std::vector<Match> matches_;
  std::vector<Fall> falls_;
  std::vector<int> colours_;
  std::vector<int32_t> events_;
  Phase phase_ = Phase::Idle;
  float phaseEnd_ = 0;
  float lastActivity_ = 0;
  Swap swap_;
  int step_ = 0;
  int moves_ = 0;
  int shuffles_ = 0;
  bool playing_ = false;
  std::optional<Swap> suggested_;
  std::string logLine_;
  float cell_ = 1;
  engine::Vector2 origin_;  // centre of cell (0, 0)
  engine::Component::TaskHandle clockTask_, suggestionTask_;
};

class GameUi : public engine::Component {
 public:
  engine::Ref<fps> Time_Stop;
  engine::Ref<engine::Text> End_Scoretxt;
  std::string Timer;             // the last limit text shown
  std::string End_Timer = "00";  // the limit text at which the end check arms

  engine::Ref<engine::Text> limitTitle, limitText, scoreText;
  engine::Ref<engine::Image> progressFill;
  std::vector<engine::Ref<engine::Text>> stars;  // three marks along the bar
  engine::Ref<engine::GameObject> goalsRoot;     // "Goals" with rows "Goal0".. ("img_tile", "txt_amount")
  float scorePop = 0;                            // the score text's pop, 1 at a scoring event

  void SetLimitType(LimitType t);
  void SetLimit(int32_t masked);
  void SetLimit(const std::string& text);
  void SetScore(int32_t score);
  void SetGoals(const Level& level);
  void UpdateGoals(const Level& level, const GameState& state);
  void UpdateProgress(const Level& level, int32_t score);
  int StarsFor(const Level& level, int32_t score) const;

  void Update() override;
};

// Opens with the level's goals and closes itself after 2.4 s, starting the game.
class LevelGoalsPopup : public engine::Component {
 public:
  engine::Ref<GameScene> scene;
  float closeAfter = 2.4f;
  void Awake() override;
  void OnEnable() override;
  void Close();
};

class GameScene : public engine::Component {
 public:
  engine::Ref<GameBoard> board;
  engine::Ref<GameUi> ui;
  engine::Ref<engine::GameObject> levelGoalsPopup;  // "Popups/LevelGoalsPopup"
  engine::Ref<engine::GameObject> winPopup;         // "Popups/WinPopup", tagged "END"
  engine::Ref<engine::GameObject> outOfTimePopup;   // "Popups/OutOfTimePopup", tagged "END"
  engine::Ref<engine::GameObject> messagePopup;     // "Popups/MessagePopup": a level that cannot load
  bool ended = false;

  void StartGame();
  // The level clock ran out: the kit's play ends with the out-of-time popup,
  // or the win popup when every goal is met.
  void CheckEndGame();
  // Every goal met after a settled move, before the time is up.
  void GoalsMet();
  bool GoalsDone() const;

  void Start() override;

 private:
  void OpenEndPopup(engine::GameObject* popup);
};

}  // namespace arena::match3
