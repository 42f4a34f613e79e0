/*
 * Builds the snake's field one line at a time as the spawner's window moves up. Start() resets the
 * counters and draws the opening pickups; Update() then calls BuildLine() until the lines reach
 * past the window's top. Two nested countdowns decide each line's kind: one counts lines to the
 * next block line, the other counts block lines to the next barrage. PlaceBlock() and
 * PlacePickup() fill the cells through the factories, and SpawnManager supplies the tuning,
 * without which nothing is built.
 */
#include "client/games/arcade/snake/Spawner.h"

#include <algorithm>

#include "client/games/arcade/snake/BallChain.h"
#include "client/games/arcade/snake/FieldObjects.h"

namespace arena::snake {

using namespace engine;

void SpawnManager::Awake() {
  if (RegisterStrict(this)) Application::SetTargetFrameRate(60);
}

void Spawner::SelectNextBarrage() {
  const SpawnManager* t = SpawnManager::Instance();
  const int n = t ? Random::RangeInclusive(t->barragePeriodMin, t->barragePeriodMax) : 0;
  currentBlockLineCountBetweenBarrage = n;
  // One more than the gap, because BuildLine() decrements before it tests: with n = 3 the next
  // three block lines leave 3, 2 and 1, and the fourth reaches 0 and becomes the barrage.
  blockLineRemainingBeforeNextBarrage = n + 1;
}

void Spawner::SelectNextIntervalHeight() {
  const SpawnManager* t = SpawnManager::Instance();
  SelectNextIntervalHeight(t ? Random::RangeInclusive(t->intervalHeightMin, t->intervalHeightMax) : 0);
}

void Spawner::SelectNextIntervalHeight(int height) {
  currentIntervalHeight = height;
  lineRemainingBeforeNextBlockLine = height + 1;
}

void Spawner::Start() {
  currentLine = 0;
  startOffset = transform().position().y;
  startingPhase = true;
  secondPhase = false;
  blockLineRemainingBeforeNextBarrage = 0;
  currentBlockLineCountBetweenBarrage = 0;
  const SpawnManager* t = SpawnManager::Instance();
  const SpawnManager::StartingPhase start = t ? t->startingPhase : SpawnManager::StartingPhase{};
  currentIntervalHeight = start.intervalHeight;
  lineRemainingBeforeNextBlockLine = currentIntervalHeight + 1;
  candidates_.reserve(static_cast<size_t>(std::max(column, 1)));
  // BuildLine() indexes this by column, so Start() must run before any line is built and column
  // must not grow afterwards.
  blockColumn_.assign(static_cast<size_t>(std::max(column, 0)), false);
  // The starting pickups: distinct cells, each uniform among those still free.
  startingPhaseBallCoordinates.clear();
  std::vector<Coordinates> free;
  for (int i = 0; i < start.intervalHeight; ++i)
    for (int j = 0; j < column; ++j) free.push_back({i, j});
  for (int k = 0; k < start.ballCount && !free.empty(); ++k) {
    const int pick = Random::RangeInclusive(0, static_cast<int>(free.size()) - 1);
    startingPhaseBallCoordinates.insert(free[static_cast<size_t>(pick)]);
    // Removing the drawn cell keeps the draws distinct; if ballCount exceeds the cells, the loop
    // ends when none are free.
    free.erase(free.begin() + pick);
  }
}

void Spawner::Update() {
  const SpawnManager* tuning = SpawnManager::Instance();
  if (!tuning) return;
  const float windowTop = transform().position().y + windowTopOffset;
  // A loop rather than a single test, so a window that moves more than one line in a frame leaves
  // no gap in the field.
  while (LineBottom(currentLine) <= windowTop) {
    BuildLine(*tuning);
    ++currentLine;
  }
}

void Spawner::BuildLine() {
  if (const SpawnManager* tuning = SpawnManager::Instance()) BuildLine(*tuning);
}

void Spawner::BuildLine(const SpawnManager& t) {
  // 1. The line's kind.
  bool blockLine = false, barrage = false;
  if (--lineRemainingBeforeNextBlockLine < 1) {
    blockLine = true;
    // Chosen before the cells are placed, because bars on this line take their height from the
    // interval that follows it.
    SelectNextIntervalHeight();
    if (--blockLineRemainingBeforeNextBarrage < 1) {
      barrage = true;
      SelectNextBarrage();
    }
  }
  const bool ordinary = blockLine && !barrage;

  // 2. The block columns of an ordinary block line, never side by side.
  std::fill(blockColumn_.begin(), blockColumn_.end(), false);
  if (ordinary) {
    const int count = Random::RangeInclusive(t.blockLineCountMin, t.blockLineCountMax);
    candidates_.clear();
    for (int c = 0; c < column; ++c) candidates_.push_back(c);
    for (int k = 0; k < count && !candidates_.empty(); ++k) {
      const int pick = candidates_[static_cast<size_t>(Random::RangeInclusive(0, static_cast<int>(candidates_.size()) - 1))];
      blockColumn_[static_cast<size_t>(pick)] = true;
      // Drops the picked column and its neighbours: of columns 0 to 4, picking 2 leaves 0 and 4.
      // Picking 1 and then 3 leaves none, so a line may get fewer blocks than count.
      std::erase_if(candidates_, [pick](int c) { return c >= pick - 1 && c <= pick + 1; });
    }
  }

  // 3. Capped cells: the barrage's soft cell (every cell of the starting
  // phase's closing barrage), and whole block lines next to a barrage.
  const int softCell = barrage ? Random::RangeInclusive(0, column - 1) : -1;
  // The counter equals the whole gap on the first block line after a barrage and 1 on the last one
  // before the next; with a gap of 3 those are the values 3 and 1.
  const bool nextToBarrage = ordinary && (blockLineRemainingBeforeNextBarrage == currentBlockLineCountBetweenBarrage ||
                                          blockLineRemainingBeforeNextBarrage == 1);

  // 4. The cells, left to right.
  const float bottom = LineBottom(currentLine);
  for (int c = 0; c < column; ++c) {
    // Centres the columns on x = 0: five columns of width 2 stand at -4, -2, 0, 2 and 4.
    const Vector3 at(c * cellSize.x - (column - 1) * cellSize.x / 2, bottom + cellSize.y / 2, 0);
    if (barrage) {
      if (startingPhase) PlaceBlock(t, at, true, t.minBarrageBlockValueFactor);
      else PlaceBlock(t, at, c == softCell, t.minBarrageBlockValueFactor);
    } else if (startingPhase) {
      if (startingPhaseBallCoordinates.count({currentLine, c})) PlacePickup(t, at);
    } else if (secondPhase) {
      // the empty lines after the first barrage
    } else if (ordinary && blockColumn_[static_cast<size_t>(c)]) {
      PlaceBlock(t, at, nextToBarrage, t.minFirstAndLastBlockLineValueFactor);
    } else if (Random::value() <= t.intervalBallProbability && t.intervalBallProbability > 0) {
      PlacePickup(t, at);
    }
    // Bars between this column and the next, standing on the block line as tall as the interval after it.
    if (blockLine && !startingPhase && !secondPhase && c < column - 1) {
      if (Random::value() <= t.barProbability && t.barProbability > 0)
        if (BarFactory* bars = BarFactory::Instance()) {
          Bar* bar = bars->CreateBar();
          bar->SetHeight(currentIntervalHeight * cellSize.y);
          // Puts the bar's left face on the cell's right edge and its foot on the top of the block
          // line.
          bar->transform().SetPosition(
              at + Vector3((cellSize.x + bar->Width()) / 2, (cellSize.y + bar->Height()) / 2, 0));
        }
    }
  }

  // 5. The phase after the line.
  if (startingPhase) {
    if (barrage) {
      startingPhase = false;
      secondPhase = true;
      // Replaces the random height already picked for this line, so it has to run after the
      // countdown step above.
      SelectNextIntervalHeight(t.secondPhase.intervalHeight);
    }
  } else if (blockLine) {
    secondPhase = false;
  }
}

void Spawner::PlaceBlock(const SpawnManager& t, Vector3 at, bool capped, float capFactor) {
  int low = t.minBlockValue, high = t.maxBlockValue;
  if (capped) {
    const BallSnake* chain = BallSnake::Instance();
    // The cast drops the fraction: a factor of 0.25 with 10 balls gives a cap of 2, turning a
    // range of 1 to 20 into 1 to 2. With 3 balls the cap is 0 and no block is placed. Lowering low
    // as well keeps the range in order.
    const int cap = static_cast<int>(capFactor * static_cast<float>(chain ? chain->BallCount() : 0));
    low = std::min(low, cap);
    high = std::min(high, cap);
  }
  if (high < 1) return;  // capped away: the cell stays open
  BlockFactory* blocks = BlockFactory::Instance();
  if (!blocks) return;
  const int value = Random::RangeInclusive(low, high);
  Block* block = blocks->CreateBlock();
  block->SetValue(value);
  block->Refresh();
  block->transform().SetPosition(at);
}

void Spawner::PlacePickup(const SpawnManager& t, Vector3 at) {
  BallItemFactory* items = BallItemFactory::Instance();
  if (!items) return;
  BallItem* item = items->CreateBallItem();
  item->SetValue(Random::RangeInclusive(t.minBallValue, t.maxBallValue));
  item->transform().SetPosition(at);
}

}  // namespace arena::snake
