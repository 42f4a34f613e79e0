#pragma once
// The rules of the board, apart from how it is drawn: a grid of candy colours
// (x to the right, y up, row 0 at the bottom), lines of three or more,
// gravity and refill from the top, the search for a possible swap and the
// reshuffle of a board that has none.
//
// Lines: a horizontal or vertical run of three or more of one colour. Runs
// that share or touch tiles of their colour form one match, so a T or an L
// (and a line of five) counts once.
//
// Points of a match of n tiles: 10 per tile, plus 20 for four and 50 for five
// or more. A move's cascade is scored step by step: step k (the swap's own
// matches are step 1) is worth its matches' points times min(k, 4).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace arena::match3 {

struct Pos {
  int x = 0, y = 0;
  bool operator==(const Pos&) const = default;
};

struct Swap {
  Pos a, b;
};

struct Match {
  int color = 0;
  std::vector<Pos> tiles;
};

// A tile's fall: from `fromY` (at or above the board's top for a new tile) to its cell.
struct Fall {
  Pos to;
  int fromY = 0;
  bool fresh = false;  // a new tile from above the board
};

inline constexpr int kEmpty = -1;
inline constexpr int kMaxCascadeFactor = 4;

int MatchPoints(int tiles);
int StepPoints(const std::vector<Match>& matches, int step);

class BoardModel {
 public:
  // Uniform draw in [0, n).
  using Draw = std::function<int(int n)>;

  BoardModel() = default;
  BoardModel(int width, int height) { Resize(width, height); }
  void Resize(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Inside(Pos p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }
  int At(Pos p) const { return cells_[Index(p)]; }
  void Set(Pos p, int color) { cells_[Index(p)] = static_cast<int8_t>(color); }
  static bool Neighbours(Pos a, Pos b);

  // The board's current matches, each tile in exactly one.
  void FindMatches(std::vector<Match>& out) const;
  bool HasMatch() const;
  // Whether swapping a and b (neighbours) would make a line.
  bool SwapMakesLine(Pos a, Pos b) const;
  void DoSwap(Pos a, Pos b);
  // The swap that clears the most tiles at once (the first such, scanning
  // from the bottom-left, right before up), or nothing when no swap makes a line.
  std::optional<Swap> BestSwap() const;
  bool HasPossibleMove() const { return BestSwap().has_value(); }

  // Empties the matched tiles.
  void Clear(const std::vector<Match>& matches);
  // Lets tiles fall into the empty cells below them and fills the top with
  // new tiles drawn from `colors`; `falls` gets every tile that moved.
  void Collapse(const std::vector<int>& colors, const Draw& draw, std::vector<Fall>& falls);

  // Fills every cell with colours drawn from `colors` so that no line stands
  // and a move exists; cells given a colour in `fixed` (kEmpty = draw) keep it.
  void Fill(const std::vector<int>& colors, const Draw& draw, const std::vector<int>& fixed = {});
  // Moves the tiles around until no line stands and a move exists (a
  // fresh fill when no arrangement of these tiles is found in a few hundred tries).
  void Shuffle(const std::vector<int>& colors, const Draw& draw);

 private:
  size_t Index(Pos p) const { return static_cast<size_t>(p.y * width_ + p.x); }
  int RunThrough(Pos p, int color, int dx, int dy) const;  // same-colour tiles in a line through p, p included
  int LineSizeAt(Pos p) const;  // tiles a line through p would clear (0 when under three)
  int width_ = 0, height_ = 0;
  std::vector<int8_t> cells_;
  mutable std::vector<uint8_t> mark_;
  mutable std::vector<Pos> stack_;
};

}  // namespace arena::match3
