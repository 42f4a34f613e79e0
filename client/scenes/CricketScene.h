#pragma once
// The cricket scenes: "Cricket" (contests and challenges),
// "CricketMultiplayerBot" (a bot battle, with the bot's replayer) and
// "CricketMultiplayer" (the live battle no flow reaches).
#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

enum class CricketSceneKind { Contest, BotBattle, LiveBattle };

void BuildCricketScene(const AppConfig& config, CricketSceneKind kind);
void RegisterCricketScenes(engine::Engine& engine, const AppConfig& config);

// Layers of the field: balls in flight (pass the bat), balls near the
// batsman (meet the bat), the bat, and the bat's touch area (meets nothing).
inline constexpr int kLayerBallInFlight = 8;
inline constexpr int kLayerBallLive = 9;
inline constexpr int kLayerBat = 10;
inline constexpr int kLayerTouch = 11;

}  // namespace arena
