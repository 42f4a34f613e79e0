/*
 * Holds the match-three grid and its rules: finding and scoring lines, trying swaps, letting tiles
 * fall and dealing playable boards. Row 0 is the bottom and kEmpty marks a hole. A turn's data
 * runs from FindMatches through Clear to Collapse, whose new tiles can form lines again, so the
 * board needs another search afterwards. Searches and swap trials are const but use shared scratch
 * buffers or briefly alter the cells, so one board must not be used from two threads at once.
 */
#include "client/games/arcade/match3/BoardModel.h"

#include <algorithm>
#include <cstdlib>

namespace arena::match3 {

// Ten points a tile plus a bonus for size: 3 tiles give 30, 4 give 60, 5 give 100 and 6 give 110.
int MatchPoints(int tiles) { return tiles * 10 + (tiles == 4 ? 20 : tiles >= 5 ? 50 : 0); }

int StepPoints(const std::vector<Match>& matches, int step) {
  int points = 0;
  for (const Match& m : matches) points += MatchPoints(static_cast<int>(m.tiles.size()));
  // Steps count from 1, and the factor stops growing at kMaxCascadeFactor. Matches of 3 and 4
  // tiles in the first step give 30 + 60 = 90.
  return points * std::clamp(step, 1, kMaxCascadeFactor);
}

void BoardModel::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  cells_.assign(static_cast<size_t>(width * height), static_cast<int8_t>(kEmpty));
  // Marks share the cells' indices, so both must always have the same size. The stack never holds
  // more than one entry per cell, so the space reserved below is enough.
  mark_.assign(cells_.size(), 0);
  stack_.reserve(cells_.size());
}

// A diagonal neighbour has distance 2 and the cell itself 0, so both are refused.
bool BoardModel::Neighbours(Pos a, Pos b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1; }

void BoardModel::FindMatches(std::vector<Match>& out) const {
  out.clear();
  std::fill(mark_.begin(), mark_.end(), 0);
  // 1: in a line of three or more.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const int c = At({x, y});
      if (c == kEmpty) continue;
      // Looking only right and up is enough, because longer runs are covered by overlapping
      // threes: a run of five is marked from its first, second and third tile.
      if (x + 2 < width_ && At({x + 1, y}) == c && At({x + 2, y}) == c)
        for (int k = 0; k < 3; ++k) mark_[Index({x + k, y})] = 1;
      if (y + 2 < height_ && At({x, y + 1}) == c && At({x, y + 2}) == c)
        for (int k = 0; k < 3; ++k) mark_[Index({x, y + k})] = 1;
    }
  // 2: lines that share or touch tiles of their colour are one match.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (mark_[Index({x, y})] != 1) continue;
      Match m;
      m.color = At({x, y});
      stack_.clear();
      stack_.push_back({x, y});
      // Marked when pushed, not when popped; otherwise a tile reachable from two neighbours would
      // be listed twice.
      mark_[Index({x, y})] = 2;
      while (!stack_.empty()) {
        const Pos p = stack_.back();
        stack_.pop_back();
        m.tiles.push_back(p);
        const Pos next[4] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
        for (Pos q : next)
          if (Inside(q) && mark_[Index(q)] == 1 && At(q) == m.color) {
            // Touching lines of another colour stay separate matches. Two lines of three crossing
            // in one tile become a single match of 5, worth 100 points and not 60.
            mark_[Index(q)] = 2;
            stack_.push_back(q);
          }
      }
      // Orders tiles by row, then column, so the result does not depend on the path of the flood
      // fill.
      std::sort(m.tiles.begin(), m.tiles.end(), [](Pos a, Pos b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
      out.push_back(std::move(m));
    }
}

bool BoardModel::HasMatch() const {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      if (LineSizeAt({x, y})) return true;
  return false;
}

int BoardModel::RunThrough(Pos p, int color, int dx, int dy) const {
  // Counts p itself without reading its cell, then walks both ways until the colour changes or the
  // board ends.
  int n = 1;
  for (Pos q{p.x + dx, p.y + dy}; Inside(q) && At(q) == color; q = {q.x + dx, q.y + dy}) ++n;
  for (Pos q{p.x - dx, p.y - dy}; Inside(q) && At(q) == color; q = {q.x - dx, q.y - dy}) ++n;
  return n;
}

int BoardModel::LineSizeAt(Pos p) const {
  const int c = At(p);
  if (c == kEmpty) return 0;
  const int h = RunThrough(p, c, 1, 0), v = RunThrough(p, c, 0, 1);
  // Runs shorter than three count as nothing, and the tile shared by two lines is counted once: 3
  // across and 4 up give 6, 3 across and 2 up give 3.
  return (h >= 3 ? h : 0) + (v >= 3 ? v : 0) - (h >= 3 && v >= 3 ? 1 : 0);
}

bool BoardModel::SwapMakesLine(Pos a, Pos b) const {
  if (!Inside(a) || !Inside(b) || !Neighbours(a, b) || At(a) == At(b)) return false;
  auto* self = const_cast<BoardModel*>(this);
  // The swap is tried on the real cells and must be undone before any return, since callers rely
  // on the board being unchanged.
  self->DoSwap(a, b);
  const bool line = LineSizeAt(a) > 0 || LineSizeAt(b) > 0;
  self->DoSwap(a, b);
  return line;
}

void BoardModel::DoSwap(Pos a, Pos b) { std::swap(cells_[Index(a)], cells_[Index(b)]); }

std::optional<Swap> BoardModel::BestSwap() const {
  std::optional<Swap> best;
  int bestSize = 0;
  auto* self = const_cast<BoardModel*>(this);
  // Pairing each cell with its right and upper neighbour tests every adjacent pair once. Only a
  // strictly larger line replaces the best, so ties go to the first found, and a board without a
  // useful swap returns no value.
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      for (Pos b : {Pos{x + 1, y}, Pos{x, y + 1}}) {
        const Pos a{x, y};
        if (!Inside(b) || At(a) == At(b)) continue;
        self->DoSwap(a, b);
        const int size = LineSizeAt(a) + LineSizeAt(b);
        self->DoSwap(a, b);
        if (size > bestSize) {
          bestSize = size;
          best = Swap{a, b};
        }
      }
  return best;
}

void BoardModel::Clear(const std::vector<Match>& matches) {
  for (const Match& m : matches)
    for (Pos p : m.tiles) Set(p, kEmpty);
}

void BoardModel::Collapse(const std::vector<int>& colors, const Draw& draw, std::vector<Fall>& falls) {
  falls.clear();
  for (int x = 0; x < width_; ++x) {
    // The lowest row not yet filled. In a column of tile, hole, tile, the upper tile drops from
    // row 2 to row 1 and is reported as a fall; the bottom one stays put and is not.
    int to = 0;
    for (int y = 0; y < height_; ++y) {
      const int c = At({x, y});
      if (c == kEmpty) continue;
      if (y != to) {
        Set({x, to}, c);
        Set({x, y}, kEmpty);
        falls.push_back({{x, to}, y, false});
      }
      ++to;
    }
    // New tiles start stacked above the board. With height 3 and two rows to fill, they come from
    // rows 3 and 4, so both fall the same distance. The colour list must not be empty, and draw(n)
    // must return 0 to n - 1.
    for (int k = 0; to < height_; ++to, ++k) {
      Set({x, to}, colors[static_cast<size_t>(draw(static_cast<int>(colors.size())))]);
      falls.push_back({{x, to}, height_ + k, true});
    }
  }
}

void BoardModel::Fill(const std::vector<int>& colors, const Draw& draw, const std::vector<int>& fixed) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const size_t i = Index({x, y});
        // Fixed cells are kept as given; empty ones, and those beyond the end of the list, are
        // drawn.
        if (i < fixed.size() && fixed[i] != kEmpty) {
          cells_[i] = static_cast<int8_t>(fixed[i]);
          continue;
        }
        // Draw until the tile makes no line with those below and left of it.
        int c = kEmpty;
        // Bounded, because with few colours no fitting one may exist; the last draw then stays and
        // the check after the loops decides.
        for (int tries = 0; tries < 20; ++tries) {
          c = colors[static_cast<size_t>(draw(static_cast<int>(colors.size())))];
          const bool left = x >= 2 && At({x - 1, y}) == c && At({x - 2, y}) == c;
          const bool down = y >= 2 && At({x, y - 1}) == c && At({x, y - 2}) == c;
          if (!left && !down) break;
        }
        cells_[i] = static_cast<int8_t>(c);
      }
    // A board with fixed cells is accepted as dealt, whatever lines it holds. A random one is
    // dealt again until it has no line and at least one move; after 100 attempts the last deal
    // stays.
    if (!fixed.empty() || (!HasMatch() && HasPossibleMove())) return;
  }
}

void BoardModel::Shuffle(const std::vector<int>& colors, const Draw& draw) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    // Each position swaps with one at or below it, so the board keeps the same tiles in a new
    // order. If 300 orders yield no playable board, Fill deals new tiles instead.
    for (size_t i = cells_.size(); i > 1; --i)
      std::swap(cells_[i - 1], cells_[static_cast<size_t>(draw(static_cast<int>(i)))]);
    if (!HasMatch() && HasPossibleMove()) return;
  }
  Fill(colors, draw);
}

}  // namespace arena::match3
