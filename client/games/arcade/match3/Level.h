#pragma once
// The match-3 level record as the level files hold it, read by field name.
// A level's `tiles` list the board row by row from the top, left to right;
// a tile whose colour is "Random" (or a level with no tiles) is drawn from
// `availableColors` when the board is built.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arena::match3 {

// The candies. Each has a colour and a shape of its own, so players who
// cannot tell the colours apart tell the shapes apart.
enum class CandyColor : int { Red = 0, Orange, Yellow, Green, Blue, Purple, Random = -1 };
inline constexpr int kCandyColorCount = 6;
const char* CandyColorName(CandyColor c);
std::optional<CandyColor> CandyColorFromName(std::string_view name);

enum class LimitType { Moves = 0, Time = 1 };
// Not awarded by this kit; kept so level files read as written.
enum class AwardedSpecialCandyType { Striped = 0, Wrapped = 1 };
enum class BoosterType { Lollipop, Bomb, Switch, ColorBomb };

struct LevelTile {
  std::string type = "Candy";
  CandyColor color = CandyColor::Random;
};

struct Goal {
  enum class Type { CollectCandy, ReachScore } type = Type::ReachScore;
  CandyColor color = CandyColor::Red;  // CollectCandy
  int amount = 0;                      // CollectCandy: tiles to collect
  int score = 0;                       // ReachScore
};

struct Level {
  int id = 0;
  int width = 0;
  int height = 0;
  std::vector<LevelTile> tiles;
  LimitType limitType = LimitType::Time;
  int limit = 0;
  std::vector<Goal> goals;
  std::vector<CandyColor> availableColors;
  int score1 = 0, score2 = 0, score3 = 0;
  bool awardSpecialCandies = false;
  AwardedSpecialCandyType awardedSpecialCandyType = AwardedSpecialCandyType::Striped;
  int collectableChance = 0;
  std::map<BoosterType, bool> availableBoosters;
};

// Parses a level file. Nothing when the text is not JSON, or when the board
// it describes cannot be played (no size, too large, fewer than three colours,
// a tile list of the wrong length); `why` then says which.
std::optional<Level> ParseLevel(std::string_view text, std::string* why = nullptr);

// The kit configuration ("game_configuration").
struct GameConfiguration {
  int maxLives = 5;
  int initialCoins = 0;
};
std::optional<GameConfiguration> ParseGameConfiguration(std::string_view text);

}  // namespace arena::match3
