#pragma once
// The lobby's pictures, drawn by the app (no art ships): one emblem per game
// id, a distinct colour and shape each, the four contest-type icons, the game
// banners and the cosmetics.
#include "client/core/PictureTable.h"

namespace arena::lobbyart {

// Entry g - 1 is game g: 1 flappy bird, 2 snake, 3 candy, 4 racer, 5 cricket,
// 6 helix, 7 jump, 8 runner.
PictureTable GameEmblems();
PictureTable GameBanners();
PictureTable LeagueIcons();
PictureTable Cosmetics(int count, int side);
// The colour of a game's emblem.
engine::Color EmblemColour(int gameId);

}  // namespace arena::lobbyart
