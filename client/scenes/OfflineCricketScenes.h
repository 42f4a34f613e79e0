#pragma once
// The offline cricket scenes of the challenge ladder and the world cup:
// "ChallengeSelection" (the level map), "ChallengeMode" (a level's innings),
// "InfinitPlay" (quick play: the same innings with no level's check),
// "Worldcup" (team choice), "WcupScene" (match card and innings) and "WIN"
// (the champion screen). None of them posts, touches the session or shows ads.
#include "client/core/AppConfig.h"
#include "engine/Engine.h"
#include "engine/media/Texture2D.h"

namespace arena {

void RegisterOfflineCricketScenes(engine::Engine& engine, const AppConfig& config);

// A team's flag drawn as colour bands, by team id 0 to 9.
engine::TexturePtr TeamFlag(int id);

}  // namespace arena
