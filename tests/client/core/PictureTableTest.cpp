/*
 * Checks the four picture lookups against a four-entry table and an empty one. They differ in how
 * a key becomes an index, but a key that leads outside the table must give an empty picture.
 */
#include <gtest/gtest.h>

#include <climits>

#include "client/core/PictureTable.h"

namespace arena {
namespace {

// Names each sprite after its index, so a result's name tells which slot was read.
PictureTable Table(int n) {
  PictureTable t;
  for (int i = 0; i < n; ++i)
    t.push_back(engine::Sprite::Create(std::make_shared<engine::Texture2D>(1, 1, "p" + std::to_string(i))));
  return t;
}

std::string NameOf(const engine::SpritePtr& s) { return s ? s->name : "<empty>"; }

TEST(PictureTable, LookupsStayInsideTheTable) {
  const PictureTable four = Table(4);
  const PictureTable none;
  enum Kind { At, Game, Logo, ContestType };
  struct Case {
    Kind kind;
    int64_t key;
    const PictureTable* table;
    std::string expect;
  };
  // At uses the key as the index; Game and Logo subtract 1; ContestType takes the remainder, so 6
  // % 4 gives p2. C++ keeps the sign, so -6 % 4 is -2 and finds nothing. The empty table must be
  // caught before the remainder, as dividing by zero is undefined, and INT64_MIN - 1 would
  // overflow.
  const std::vector<Case> cases = {
      {At, 0, &four, "p0"},          {At, 3, &four, "p3"},           {At, 4, &four, "<empty>"},
      {At, -1, &four, "<empty>"},    {At, 0, &none, "<empty>"},      {At, INT64_MIN, &four, "<empty>"},
      {Game, 1, &four, "p0"},        {Game, 4, &four, "p3"},         {Game, 5, &four, "<empty>"},
      {Game, 0, &four, "<empty>"},   {Game, -3, &four, "<empty>"},   {Game, INT64_MIN, &four, "<empty>"},
      {Logo, 1, &four, "p0"},        {Logo, 0, &four, "<empty>"},    {Logo, 99, &four, "<empty>"},
      {ContestType, 0, &four, "p0"}, {ContestType, 6, &four, "p2"},  {ContestType, 7, &four, "p3"},
      {ContestType, -1, &four, "<empty>"}, {ContestType, -4, &four, "p0"},  // -4 % 4 is 0
      {ContestType, -6, &four, "<empty>"}, {ContestType, 5, &none, "<empty>"},
  };
  for (const Case& c : cases) {
    engine::SpritePtr got;
    switch (c.kind) {
      case At: got = PictureAt(*c.table, c.key); break;
      case Game: got = PictureForGame(*c.table, c.key); break;
      case Logo: got = PictureForLogo(*c.table, c.key); break;
      case ContestType: got = PictureForContestType(*c.table, c.key); break;
    }
    EXPECT_EQ(NameOf(got), c.expect) << "kind " << c.kind << " key " << c.key;
  }
}

}  // namespace
}  // namespace arena
