#pragma once
// The candies' look: round sweets of six clearly different colours, each with
// a white emblem of its own shape (dot, star, diamond, bar, triangle, plus),
// all from one texture so a full board is drawn in one batch.
#include "client/games/arcade/match3/Level.h"
#include "engine/media/Texture2D.h"

namespace arena::match3 {

engine::SpritePtr CandySprite(CandyColor c);
engine::Color CandyTint(CandyColor c);  // the candy's main colour, for bursts

}  // namespace arena::match3
