#pragma once
// The challenge ladder: ten batting challenges played one per "ChallengeMode"
// scene. The machine bowls until the player is out or the level's win check
// is met; a win advances "level" and opens it in "unlock". The level map
// ("ChallengeSelection") opens a level, the level texts name it.
#include <string>
#include <vector>

#include "client/games/cricket/offline/OfflineInnings.h"
#include "engine/media/Texture2D.h"

namespace arena {

class GameChallenge : public OfflineInnings {
 public:
  struct GameData {
    int runs = 0;
    int fours = 0;  // the current run of consecutive fours
    int sixes = 0;  // the current run of consecutive sixes
    int balls = 0;
  };
  struct GamePanel {
    engine::Ref<engine::TextMesh> runs, balls, fours, sixes;
  };

  static GameChallenge* instance;
  static bool Over();

  GameData data;
  GamePanel gamePanel;
  std::vector<int> consective;  // the current run of fours or sixes (4 or 6 each)
  bool activeBalls = false;
  // Off in quick play ("InfinitPlay"): the same innings without a level's check, until the out.
  bool playsLadder = true;

  static void AddScore(int value);
  static void AddThrownBall(engine::Rigidbody2D* ball, bool reused = false);
  void Restart();

  bool IsOver() const override { return Over(); }
  void Score(int value) override { AddScoreInternal(value); }
  void Thrown(engine::Rigidbody2D* ball, bool reused) override { AddThrownBall(ball, reused); }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void AddScoreInternal(int value);
  void ShowResultPanel();
  void LevelCheck(int level, int value);
  void Run(int value, int of, int& count, engine::TextMesh* text, size_t toWin);
  void Win();
};

// The ten challenges, by level.
const std::vector<std::string>& ChallengeTexts();

// On the win panel: when it first shows, the ladder moves up one level.
class YouWinChallenge : public engine::Component {
 public:
  void OnEnable() override;
  void Win();  // plays the next level

 private:
  bool advanced_ = false;
};

// The level map: level buttons, locked above "unlock"; holding the pointer on an open one plays it.
class LevelUnlock : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> levelArray;
  std::vector<engine::SpritePtr> levelArray_tex;  // the open pictures
  engine::SpritePtr locked;
  static int level;

  void Start() override;
  void Update() override;

 protected:
  virtual bool ResetsLevel() const { return true; }
  virtual void Pick(int i);
};

// A second level map: keeps "level" as stored and records a pick only in its own static.
class LevelUnlock1 : public LevelUnlock {
 public:
  static int level;

 protected:
  bool ResetsLevel() const override { return false; }
  void Pick(int i) override;
};

// The level's texts at scene start: this challenge and the next one.
class ChallengeLogic : public engine::Component {
 public:
  engine::Ref<engine::Text> challengeText, nextTargetText;
  void Start() override;
};

// A clickable that opens the level map.
class Challange : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(engine::PointerEventData&) override;
};

class PauseBallThrow : public engine::Component {};

class BallMachineChallenge : public OfflineBallMachine {
 protected:
  OfflineInnings* innings() const override { return GameChallenge::instance; }
};
class ScoreColliderChallenge : public OfflineRunZone {
 protected:
  OfflineInnings* innings() const override { return GameChallenge::instance; }
};
class SixAnimChallenge : public OfflineSixZone {
 protected:
  OfflineInnings* innings() const override { return GameChallenge::instance; }
};

}  // namespace arena
