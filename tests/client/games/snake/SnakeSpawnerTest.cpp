// The line spawner: the opening pattern, block lines never side by side,
// the capped values near barrages, bars, and lines built as the view rises
// (also while the round waits, at time scale 0).
#include <cmath>
#include <map>
#include <set>

#include "tests/client/games/snake/SnakeFixture.h"

namespace arena::test {
namespace {

using engine::Vector3;

class SnakeSpawnerTest : public SnakeTest {
 protected:
  snake::Spawner* spawner() { return snake::Spawner::Instance(); }
  snake::SpawnManager* tuning() { return snake::SpawnManager::Instance(); }
  int LineOf(float y) { return static_cast<int>(std::lround((y - 1 - spawner()->LineBottom(0)) / 2)); }
  int ColumnOf(float x) { return static_cast<int>(std::lround((x + 4) / 2)); }
  // Block values by line and column, of the blocks on the field now.
  std::map<int, std::map<int, int>> Blocks() {
    std::map<int, std::map<int, int>> out;
    for (snake::Block* b : Live<snake::Block>("Blocks"))
      out[LineOf(b->transform().position().y)][ColumnOf(b->transform().position().x)] = b->Value();
    return out;
  }
  std::map<int, int> PickupsByLine() {
    std::map<int, int> out;
    for (snake::BallItem* i : Live<snake::BallItem>("BallItems")) ++out[LineOf(i->transform().position().y)];
    return out;
  }
  // The next built line is a barrage, or an ordinary block line that leaves
  // `remaining` block lines to the next barrage (1: the last before it).
  void NextLineIs(bool barrage, int remaining, int betweenBarrages) {
    snake::Spawner* s = spawner();
    s->startingPhase = s->secondPhase = false;
    s->lineRemainingBeforeNextBlockLine = 1;
    s->blockLineRemainingBeforeNextBarrage = barrage ? 1 : remaining + 1;
    s->currentBlockLineCountBetweenBarrage = betweenBarrages;
  }
  void BuildNext() {
    spawner()->BuildLine();
    ++spawner()->currentLine;
  }
};

TEST_F(SnakeSpawnerTest, FieldOpensWithPickupsALowBarrageAndEmptyLines) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    TearDown();
    SetUp();
    engine::Random::InitState(seed);
    LoadSnake(3, 60);
    EXPECT_EQ(spawner()->currentLine, 1);  // line 0 stands just above the view before the start
    EXPECT_FLOAT_EQ(spawner()->LineBottom(0), 9.6f);
    // The view rises while the round still waits: lines come, nothing is collected.
    engine::Transform& cam = engine::Camera::main()->transform();
    while (spawner()->currentLine < 10) {
      cam.SetPosition(cam.position() + Vector3(0, 0.5f, 0));
      Frames(1);
    }
    int pickups = 0;
    for (auto [line, n] : PickupsByLine()) {
      EXPECT_LT(line, 5);
      pickups += n;
    }
    EXPECT_EQ(pickups, 3);
    auto blocks = Blocks();
    ASSERT_EQ(blocks[5].size(), 5u);  // the barrage, capped at half the five balls
    for (auto [column, value] : blocks[5]) EXPECT_TRUE(value == 1 || value == 2) << value;
    for (int line = 6; line <= 9; ++line) EXPECT_TRUE(blocks[line].empty()) << line;
    EXPECT_FALSE(spawner()->startingPhase);
    EXPECT_FALSE(spawner()->secondPhase);  // the empty block line 9 ended it
  }
}

// Blocks of one line never stand side by side: three of them on five
// columns stand in 0, 2 and 4; a first pick of 1 or 3 leaves room for two.
TEST_F(SnakeSpawnerTest, BlocksOfALineNeverStandSideBySide) {
  LoadSnake();
  tuning()->blockLineCountMin = tuning()->blockLineCountMax = 3;
  tuning()->intervalBallProbability = 0;
  std::map<size_t, int> counts;
  for (int i = 0; i < 60; ++i) {
    NextLineIs(false, 2, 4);
    const int line = spawner()->currentLine;
    BuildNext();
    std::set<int> columns;
    const auto blocks = Blocks();
    for (auto [column, value] : blocks.at(line)) columns.insert(column);
    ++counts[columns.size()];
    if (columns.size() == 3) {
      EXPECT_EQ(columns, (std::set<int>{0, 2, 4})) << line;
    }
    for (int c : columns) EXPECT_FALSE(columns.count(c + 1)) << line;
  }
  EXPECT_GT(counts[3], 0);
  EXPECT_GT(counts[2], 0);
  EXPECT_EQ(counts[3] + counts[2], 60);
}

// Values near a barrage are capped by the chain's length when the line is
// built: L = factor x balls, truncated; the range becomes [min(lo, L), min(hi, L)].
TEST_F(SnakeSpawnerTest, CappedValuesFollowTheChainLength) {
  struct Case {
    const char* name;
    bool barrage;
    int remaining;  // block lines before the next barrage, this one excluded
    int balls;
    size_t blocks;
    int low, high;  // the capped cells' values
  };
  const Case cases[] = {
      {"barrage, 3 balls: soft cell of 1", true, 0, 3, 5, 1, 1},
      {"barrage, 1 ball: soft cell empty", true, 0, 1, 4, 0, 0},
      {"first after a barrage, 3 balls: empty", false, 3, 3, 0, 0, 0},
      {"last before a barrage, 3 balls: empty", false, 1, 3, 0, 0, 0},
      {"last before a barrage, 13 balls: all 3", false, 1, 13, 2, 3, 3},
      {"in between, 3 balls: uncapped", false, 2, 3, 2, 5, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    LoadSnake();
    if (c.balls > 5) chain()->CreateBalls(c.balls - 5);
    ShortenChain(c.balls);
    ASSERT_EQ(chain()->BallCount(), c.balls);
    tuning()->minBlockValue = 5;  // uncapped cells stand out from capped ones
    tuning()->blockLineCountMin = tuning()->blockLineCountMax = 2;
    tuning()->intervalBallProbability = 0;
    NextLineIs(c.barrage, c.remaining, 3);
    const int line = spawner()->currentLine;
    BuildNext();
    std::map<int, int> row = Blocks()[line];
    EXPECT_EQ(row.size(), c.blocks);
    int capped = 0;
    for (auto [column, value] : row) {
      if (value < 5 || !c.barrage) {
        EXPECT_GE(value, c.low);
        EXPECT_LE(value, c.high);
      }
      capped += value < 5;
    }
    if (c.barrage) {
      EXPECT_EQ(capped, c.blocks == 5 ? 1 : 0);
    }
  }
}

TEST_F(SnakeSpawnerTest, BarsStandBetweenColumnsAsTallAsTheInterval) {
  LoadSnake();
  tuning()->barProbability = 1;
  tuning()->intervalBallProbability = 0;
  tuning()->intervalHeightMin = tuning()->intervalHeightMax = 2;
  NextLineIs(false, 1, 3);
  const int line = spawner()->currentLine;
  BuildNext();
  std::vector<snake::Bar*> bars = Live<snake::Bar>("Bars");
  ASSERT_EQ(bars.size(), 4u);
  const float lineTop = spawner()->LineBottom(line) + 2;
  std::set<float> xs;
  for (snake::Bar* b : bars) {
    EXPECT_FLOAT_EQ(b->Height(), 4);
    EXPECT_FLOAT_EQ(b->transform().position().y, lineTop + 2);  // standing on the line's top
    EXPECT_FLOAT_EQ(b->boxCollider->size().y, 4);
    xs.insert(b->transform().position().x);
  }
  EXPECT_EQ(xs, (std::set<float>{-4 + 1.08f, -2 + 1.08f, 0 + 1.08f, 2 + 1.08f}));
}

TEST_F(SnakeSpawnerTest, ARiseOfFiveUnitsBuildsEveryLineItPassed) {
  LoadSnake(3, 60);
  StartRound();
  RunFor(1);
  engine::Transform& cam = engine::Camera::main()->transform();
  for (int i = 0; i < 6; ++i) {
    const int before = spawner()->currentLine;
    cam.SetPosition(cam.position() + Vector3(0, 5, 0));
    Frames(1);
    const int built = spawner()->currentLine - before;
    EXPECT_TRUE(built == 2 || built == 3) << built;
    // The window's top is below the next line's bottom again: nothing skipped or doubled.
    const float top = spawner()->transform().position().y + 9.6f;
    EXPECT_GT(spawner()->LineBottom(spawner()->currentLine), top);
    EXPECT_LE(spawner()->LineBottom(spawner()->currentLine - 1), top);
  }
}

}  // namespace
}  // namespace arena::test
