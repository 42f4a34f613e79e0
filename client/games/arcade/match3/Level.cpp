/*
 * Turns level and configuration text into records. ParseLevel first reads the plain fields, then
 * checks the board size, the colours, the tile list and the goals in that order; the first failure
 * stores its reason through Fail and returns nothing, so a caller never gets a half-read level.
 * Colour names go both ways through one table whose index is the enum value.
 */
#include "client/games/arcade/match3/Level.h"

#include "platform/json/JSON.h"

namespace arena::match3 {

namespace {

// The order must follow the values of CandyColor, because both lookups below cast between index
// and colour.
constexpr const char* kColorNames[kCandyColorCount] = {"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
constexpr int kMaxSide = 10;

// The reason is optional: a null why is skipped.
bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

}  // namespace

const char* CandyColorName(CandyColor c) {
  const int i = static_cast<int>(c);
  // Random is -1, so it fails the range test and must not be used as an index.
  return i >= 0 && i < kCandyColorCount ? kColorNames[i] : "Random";
}

std::optional<CandyColor> CandyColorFromName(std::string_view name) {
  for (int i = 0; i < kCandyColorCount; ++i)
    if (name == kColorNames[i]) return static_cast<CandyColor>(i);
  // An empty name counts as Random, while a name outside the table gives nothing, which lets
  // callers tell a free choice from a misspelt colour.
  if (name == "Random" || name.empty()) return CandyColor::Random;
  return std::nullopt;
}

std::optional<Level> ParseLevel(std::string_view text, std::string* why) {
  platform::JSONNode root = platform::JSON::Parse(text);
  if (!root.parsed() || !root.IsObject()) {
    Fail(why, "not a JSON object");
    return std::nullopt;
  }
  Level l;
  l.id = root["id"].AsInt();
  l.width = root["width"].AsInt();
  l.height = root["height"].AsInt();
  // Any value other than 0 means a time limit.
  l.limitType = root["limitType"].AsInt() == 0 ? LimitType::Moves : LimitType::Time;
  l.limit = root["limit"].AsInt();
  l.score1 = root["score1"].AsInt();
  l.score2 = root["score2"].AsInt();
  l.score3 = root["score3"].AsInt();
  l.awardSpecialCandies = root["awardSpecialCandies"].AsBool();
  // The comparison yields 0 or 1, so a number outside the enum can't get in: 1 gives Wrapped, all
  // else Striped.
  l.awardedSpecialCandyType = static_cast<AwardedSpecialCandyType>(root["awardedSpecialCandyType"].AsInt() == 1);
  l.collectableChance = root["collectableChance"].AsInt();
  // The names stand in the order of BoosterType, since the loop index is cast to it; a booster the
  // file doesn't name gets no map entry.
  const char* boosters[] = {"Lollipop", "Bomb", "Switch", "ColorBomb"};
  for (int b = 0; b < 4; ++b)
    if (root["availableBoosters"].HasKey(boosters[b]))
      l.availableBoosters[static_cast<BoosterType>(b)] = root["availableBoosters"][boosters[b]].AsBool();
  // Checked before width * height is used below, which keeps that product between 9 and 100.
  if (l.width < 3 || l.height < 3 || l.width > kMaxSide || l.height > kMaxSide) {
    Fail(why, "the board must be 3 to 10 tiles on each side");
    return std::nullopt;
  }
  for (int i = 0; i < root["availableColors"].Count(); ++i) {
    auto c = CandyColorFromName(root["availableColors"][i].ValueView());
    // Random is refused because this list is what random tiles are drawn from.
    if (!c || *c == CandyColor::Random) {
      Fail(why, "unknown colour in availableColors");
      return std::nullopt;
    }
    bool seen = false;
    // Repeats are dropped before the count is checked: Red, Red, Blue leaves two colours and the
    // level is refused.
    for (CandyColor have : l.availableColors) seen |= have == *c;
    if (!seen) l.availableColors.push_back(*c);
  }
  if (l.availableColors.size() < 3) {
    Fail(why, "a board needs at least three colours");
    return std::nullopt;
  }
  const platform::JSONNode tiles = root["tiles"];
  // An empty list is accepted and leaves every tile to be drawn; otherwise a 7 by 8 board needs
  // exactly 56 entries.
  if (tiles.Count() != 0 && tiles.Count() != l.width * l.height) {
    Fail(why, "the tile list does not fill the board");
    return std::nullopt;
  }
  for (int i = 0; i < tiles.Count(); ++i) {
    LevelTile t;
    // Without a type the tile keeps the default "Candy".
    if (tiles[i].HasKey("type")) t.type = tiles[i]["type"].Value();
    auto c = CandyColorFromName(tiles[i]["color"].ValueView());
    if (!c) {
      Fail(why, "unknown tile colour");
      return std::nullopt;
    }
    t.color = *c;
    l.tiles.push_back(t);
  }
  for (int i = 0; i < root["goals"].Count(); ++i) {
    const platform::JSONNode g = root["goals"][i];
    Goal goal;
    // Any other type, known or not, is read as a ReachScore goal.
    if (g["type"].ValueView() == "CollectCandy") {
      auto c = CandyColorFromName(g["color"].ValueView());
      if (!c || *c == CandyColor::Random) {
        Fail(why, "unknown goal colour");
        return std::nullopt;
      }
      goal.type = Goal::Type::CollectCandy;
      goal.color = *c;
      goal.amount = g["amount"].AsInt();
    } else {
      goal.type = Goal::Type::ReachScore;
      goal.score = g["score"].AsInt();
    }
    l.goals.push_back(goal);
  }
  return l;
}

std::optional<GameConfiguration> ParseGameConfiguration(std::string_view text) {
  platform::JSONNode root = platform::JSON::Parse(text);
  // Returning nothing lets PuzzleMatchManager fall back on its defaults.
  if (!root.parsed() || !root.IsObject()) return std::nullopt;
  GameConfiguration c;
  c.maxLives = root["maxLives"].AsInt();
  c.initialCoins = root["initialCoins"].AsInt();
  return c;
}

}  // namespace arena::match3
