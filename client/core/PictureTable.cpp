/*
 * Turns ids of several kinds into entries of a sprite table, with PictureAt making the range check
 * for them all.
 */
#include "client/core/PictureTable.h"

namespace arena {

engine::SpritePtr PictureAt(const PictureTable& table, int64_t index) {
  if (index < 0 || index >= static_cast<int64_t>(table.size())) return nullptr;
  return table[static_cast<size_t>(index)];
}

engine::SpritePtr PictureForGame(const PictureTable& table, int64_t gameId) {
  // Testing the id before subtracting also keeps the lowest int64 from overflowing. Id 1 gives
  // entry 0.
  return gameId < 1 ? nullptr : PictureAt(table, gameId - 1);
}

engine::SpritePtr PictureForLogo(const PictureTable& table, int64_t logoId) {
  return logoId < 1 ? nullptr : PictureAt(table, logoId - 1);
}

engine::SpritePtr PictureForContestType(const PictureTable& table, int64_t typeId) {
  // Type 6 gives entry 2.
  return PictureAt(table, typeId % 4);
}

}  // namespace arena
