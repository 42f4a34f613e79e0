// The board's rules on fixed boards: which lines match and as how many
// matches, the points of a match and of a cascade step, gravity and refill,
// the best swap, and the fill and reshuffle that leave a playable board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/games/arcade/match3/BoardModel.h"

namespace arena::match3 {
namespace {

// Rows from the top, one letter per tile (R O Y G B P), '.' for empty.
BoardModel Board(const std::vector<std::string>& rows) {
  BoardModel b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t x = 0; x < rows[r].size(); ++x) {
      const auto k = std::string("ROYGBP").find(rows[r][x]);
      b.Set({int(x), int(rows.size() - 1 - r)}, k == std::string::npos ? kEmpty : int(k));
    }
  return b;
}

std::vector<std::string> Rows(const BoardModel& b) {
  std::vector<std::string> out;
  for (int y = b.height() - 1; y >= 0; --y) {
    std::string row;
    for (int x = 0; x < b.width(); ++x) row += b.At({x, y}) == kEmpty ? '.' : "ROYGBP"[b.At({x, y})];
    out.push_back(row);
  }
  return out;
}

std::vector<int> Sizes(const BoardModel& b) {
  std::vector<Match> m;
  b.FindMatches(m);
  std::vector<int> sizes;
  for (const Match& x : m) sizes.push_back(static_cast<int>(x.tiles.size()));
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

TEST(Match3Board, MatchShapesCountAsOneMatchEach) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<int> sizes;  // tiles per match, ascending
  };
  const Case cases[] = {
      {"nothing in line", {"RGB", "GBR", "BRG"}, {}},
      {"two of a kind are no line", {"RRG", "GBR", "BRG"}, {}},
      {"horizontal three", {"RRR", "GBY", "BYG"}, {3}},
      {"vertical three", {"RGB", "RBG", "RYB"}, {3}},
      {"a line of four", {"GGGG", "BRBR", "RBRB"}, {4}},
      {"a line of five", {"BBBBB", "RGRGR", "GRGRG"}, {5}},
      {"T shape", {"RRR", "GRB", "BRG"}, {5}},
      {"L shape", {"RGB", "RBG", "RRR"}, {5}},
      {"plus shape", {"GRG", "RRR", "GRG"}, {5}},
      {"two separate lines", {"RRRB", "GBYG", "YYYB"}, {3, 3}},
      {"two colours crossing", {"RGB", "RGB", "RGB"}, {3, 3, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(Sizes(Board(c.rows)), c.sizes) << c.what;
}

TEST(Match3Board, PointsOfMatchesAndCascadeSteps) {
  const std::pair<int, int> match[] = {{3, 30}, {4, 60}, {5, 100}, {6, 110}, {9, 140}};
  for (auto [tiles, points] : match) EXPECT_EQ(MatchPoints(tiles), points) << tiles;
  std::vector<Match> two(2);
  two[0].tiles.resize(3);
  two[1].tiles.resize(4);
  const std::pair<int, int> steps[] = {{1, 90}, {2, 180}, {3, 270}, {4, 360}, {5, 360}, {12, 360}};
  for (auto [step, points] : steps) EXPECT_EQ(StepPoints(two, step), points) << "step " << step;
}

TEST(Match3Board, SwapsThatMakeALineAndThoseThatDoNot) {
  const BoardModel b = Board({"RGRB",
                              "GBGY",
                              "YRYB"});
  struct Case {
    Pos a, b;
    bool line;
  };
  const Case cases[] = {
      {{1, 2}, {1, 1}, true},   // the top G down makes G G G in the middle row
      {{0, 2}, {1, 2}, false},  // R and G on the top row
      {{3, 2}, {3, 1}, false},  // B and Y at the right
      {{0, 0}, {2, 0}, false},  // not neighbours
      {{0, 0}, {0, 0}, false},  // not neighbours either
      {{3, 0}, {4, 0}, false},  // off the board
  };
  for (const Case& c : cases)
    EXPECT_EQ(b.SwapMakesLine(c.a, c.b), c.line) << c.a.x << "," << c.a.y << " with " << c.b.x << "," << c.b.y;
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"RGRB", "GBGY", "YRYB"}));  // asking changes nothing
}

TEST(Match3Board, ClearedTilesFallAndNewOnesComeFromTheTopInOrder) {
  BoardModel b = Board({"BGY",
                        "RRR",
                        "GBY"});
  std::vector<Match> m;
  b.FindMatches(m);
  ASSERT_EQ(m.size(), 1u);
  b.Clear(m);
  std::vector<Fall> falls;
  int next = 0;
  b.Collapse({0, 1, 2, 3, 4, 5}, [&](int) { return (next++) % 6; }, falls);
  // The top row falls one place; the new row is drawn left to right: R, O, Y.
  EXPECT_EQ(Rows(b), (std::vector<std::string>{"ROY", "BGY", "GBY"}));
  ASSERT_EQ(falls.size(), 6u);
  EXPECT_EQ(falls[0].to, (Pos{0, 1}));
  EXPECT_EQ(falls[0].fromY, 2);
  EXPECT_FALSE(falls[0].fresh);
  EXPECT_EQ(falls[1].to, (Pos{0, 2}));
  EXPECT_EQ(falls[1].fromY, 3);  // from just above the board
  EXPECT_TRUE(falls[1].fresh);
}

TEST(Match3Board, BestSwapIsTheLargestLineAndNoneOnAStuckBoard) {
  // The B above the middle row's R makes four in a row; one other swap makes three.
  const BoardModel b = Board({"RGBYG",
                              "BBRBY",
                              "GRYGR"});
  auto best = b.BestSwap();
  ASSERT_TRUE(best);
  BoardModel played = b;
  played.DoSwap(best->a, best->b);
  EXPECT_EQ(Sizes(played), (std::vector<int>{4}));

  const BoardModel stuck = Board({"RGB", "BRG", "GBR"});
  EXPECT_FALSE(stuck.HasPossibleMove());
}

TEST(Match3Board, FillAndShuffleLeaveAPlayableBoardWithoutLines) {
  uint32_t state = 17;
  auto draw = [&](int n) {
    state = state * 1103515245u + 12345u;
    return int((state >> 16) % uint32_t(n));
  };
  for (int colours : {3, 4, 6}) {
    std::vector<int> palette;
    for (int c = 0; c < colours; ++c) palette.push_back(c);
    for (int round = 0; round < 20; ++round) {
      BoardModel b(8, 9);
      b.Fill(palette, draw);
      EXPECT_FALSE(b.HasMatch()) << colours;
      EXPECT_TRUE(b.HasPossibleMove()) << colours;
      b.Shuffle(palette, draw);
      EXPECT_FALSE(b.HasMatch()) << colours;
      EXPECT_TRUE(b.HasPossibleMove()) << colours;
    }
  }
  // A stuck board is rearranged from its own tiles.
  BoardModel stuck = Board({"RGB", "BRG", "GBR"});
  stuck.Shuffle({0, 3, 4}, draw);
  EXPECT_TRUE(stuck.HasPossibleMove());
  EXPECT_FALSE(stuck.HasMatch());
  std::vector<int> counts(6);
  for (const std::string& row : Rows(stuck))
    for (char c : row) ++counts[std::string("ROYGBP").find(c)];
  EXPECT_EQ(counts, (std::vector<int>{3, 0, 0, 3, 3, 0}));
}

}  // namespace
}  // namespace arena::match3
