#pragma once
// The snake's field, built line by line just above the view: a grid of
// `column` columns and lines of `cellSize`. A line is an interval line (free
// space, now and then a pickup) or a block line (numbered blocks; every few
// block lines a full barrage); bars may stand between columns above a block
// line; block values near each barrage are capped by the chain's length. The
// field opens with a fixed pattern: pickups, a low first barrage, empty lines.
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "client/games/arcade/snake/SceneSingleton.h"
#include "engine/Engine.h"

namespace arena::snake {

class SpawnManager : public engine::Component, public SceneSingleton<SpawnManager> {
 public:
  struct StartingPhase {
    int ballCount = 3;       // starting pickups
    int intervalHeight = 5;  // starting interval lines
  };
  struct SecondPhase {
    int intervalHeight = 3;  // empty lines after the first barrage
  };

  float barProbability = 0;
  int barragePeriodMin = 2, barragePeriodMax = 4;
  int blockLineCountMin = 1, blockLineCountMax = 3;
  float intervalBallProbability = 0.1f;
  int intervalHeightMin = 1, intervalHeightMax = 3;
  int minBallValue = 1, maxBallValue = 5;
  int minBlockValue = 1, maxBlockValue = 20;
  float minBarrageBlockValueFactor = 0.5f;
  float minFirstAndLastBlockLineValueFactor = 0.25f;
  StartingPhase startingPhase;
  SecondPhase secondPhase;

  void Awake() override;
  void OnDestroy() override { Unregister(this); }
};

class Spawner : public engine::Component, public SceneSingleton<Spawner> {
 public:
  struct Coordinates {
    int i = 0, j = 0;  // line, column
    bool operator==(const Coordinates&) const = default;
    struct Hash {
      size_t operator()(const Coordinates& c) const { return static_cast<size_t>(c.i ^ c.j); }
    };
  };

  int column = 5;
  engine::Vector2 cellSize{2, 2};
  float beginLineBottom = 9.6f;
  float windowTopOffset = 9.6f;
  float windowBottomOffset = -9.6f;
  float startOffset = 0;
  int currentLine = 0;
  int lineRemainingBeforeNextBlockLine = 0;
  int currentIntervalHeight = 0;
  int blockLineRemainingBeforeNextBarrage = 0;
  int currentBlockLineCountBetweenBarrage = 0;
  bool startingPhase = false, secondPhase = false;
  std::unordered_set<Coordinates, Coordinates::Hash> startingPhaseBallCoordinates;

  float Bottom() const { return transform().position().y + windowBottomOffset; }
  float LineBottom(int line) const { return beginLineBottom + startOffset + line * cellSize.y; }

  void SelectNextBarrage();
  void SelectNextIntervalHeight();
  void SelectNextIntervalHeight(int height);
  void OnAwakeEnd() { Unregister(this); }

  // Builds line `currentLine` by the tuning of the scene's SpawnManager.
  void BuildLine();

  void Awake() override { RegisterStrict(this); }
  void Start() override;
  void Update() override;
  void OnDestroy() override { Unregister(this); }

 private:
  void BuildLine(const SpawnManager& tuning);
  void PlaceBlock(const SpawnManager& tuning, engine::Vector3 at, bool capped, float capFactor);
  void PlacePickup(const SpawnManager& tuning, engine::Vector3 at);

  std::vector<int> candidates_;
  std::vector<bool> blockColumn_;
};

}  // namespace arena::snake
