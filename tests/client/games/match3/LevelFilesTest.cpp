// The level files the app ships, read through its packed resources, and the
// level files the reader refuses.
#include <gtest/gtest.h>

#include <set>

#include "client/core/Resources.h"
#include "client/games/arcade/match3/Level.h"

namespace arena::match3 {
namespace {

// Walks the packed levels upward from id 1 and checks each as it is parsed, collecting board sizes
// and colour counts in sets so that the variety can be judged after the loop.
TEST(Match3Levels, ShippedLevelsAreTimeLimitedAndDiffer) {
  std::set<std::pair<int, int>> sizes;
  std::set<size_t> colourCounts;
  int n = 0;
  // The loop ends at the first id without a text, so a gap in the numbering would leave the files
  // after it unread.
  for (int id = 1; auto text = Resources::LoadText("Levels/" + std::to_string(id)); ++id, ++n) {
    std::string why;
    auto level = ParseLevel(*text, &why);
    ASSERT_TRUE(level) << id << ": " << why;
    EXPECT_EQ(level->id, id);
    EXPECT_EQ(level->limitType, LimitType::Time) << id;
    EXPECT_GT(level->limit, 0) << id;
    EXPECT_FALSE(level->goals.empty()) << id;
    EXPECT_LT(level->score1, level->score2) << id;
    EXPECT_LT(level->score2, level->score3) << id;
    sizes.insert({level->width, level->height});
    colourCounts.insert(level->availableColors.size());
  }
  // Without this floor, a missing "Levels/1" would end the loop at once and no level would have
  // been checked.
  EXPECT_GE(n, 5);
  EXPECT_GE(sizes.size(), 5u);
  EXPECT_GE(colourCounts.size(), 3u);
  // Numbering starts at 1, because game world 0 plays level 1.
  EXPECT_FALSE(Resources::LoadText("Levels/0"));

  auto config = Resources::LoadText("game_configuration");
  ASSERT_TRUE(config);
  auto c = ParseGameConfiguration(*config);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->maxLives, 5);
  EXPECT_EQ(c->initialCoins, 100);
}

TEST(Match3Levels, UnplayableFilesAreRefused) {
  // A valid three-colour list without braces, spliced into cases whose fault lies in another
  // field, so the colours cannot be the reason for the refusal.
  const std::string colours = R"("availableColors":["Red","Blue","Green"])";
  // Red, Blue, Red counts as two colours, and one tile cannot fill a 3 by 3 board, which needs
  // nine.
  const std::pair<std::string, const char*> cases[] = {
      {"not json", "not a JSON object"},
      {R"([1, 2])", "not a JSON object"},
      {R"({"width":2,"height":8,)" + colours + "}", "the board must be 3 to 10 tiles on each side"},
      {R"({"width":8,"height":11,)" + colours + "}", "the board must be 3 to 10 tiles on each side"},
      {R"({"width":8,"height":8,"availableColors":["Red","Blue"]})", "a board needs at least three colours"},
      {R"({"width":8,"height":8,"availableColors":["Red","Blue","Red"]})", "a board needs at least three colours"},
      {R"({"width":8,"height":8,"availableColors":["Red","Blue","Teal"]})", "unknown colour in availableColors"},
      {R"({"width":3,"height":3,"tiles":[{"color":"Red"}],)" + colours + "}", "the tile list does not fill the board"},
      {R"({"width":8,"height":8,"goals":[{"type":"CollectCandy","color":"Random","amount":5}],)" + colours + "}",
       "unknown goal colour"},
  };
  for (const auto& [text, reason] : cases) {
    std::string why;
    EXPECT_FALSE(ParseLevel(text, &why)) << text;
    EXPECT_EQ(why, reason) << text;
  }
}

}  // namespace
}  // namespace arena::match3
