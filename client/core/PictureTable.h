#pragma once
// Every lookup into a picture table goes through here: an index outside the
// table (a negative id, an id past the end, a negative contest type) gives an
// empty sprite instead of a crash.
#include <cstdint>
#include <vector>

#include "engine/media/Texture2D.h"

namespace arena {

using PictureTable = std::vector<engine::SpritePtr>;

// The entry at `index`, or an empty sprite.
engine::SpritePtr PictureAt(const PictureTable& table, int64_t index);

// Game icons and banners: game id g is entry g - 1.
engine::SpritePtr PictureForGame(const PictureTable& table, int64_t gameId);
// Clan logos: logo number n is entry n - 1.
engine::SpritePtr PictureForLogo(const PictureTable& table, int64_t logoId);
// Contest-type icons: type t is entry t modulo 4 (a negative type stays
// negative, so it finds no entry).
engine::SpritePtr PictureForContestType(const PictureTable& table, int64_t typeId);

}  // namespace arena
