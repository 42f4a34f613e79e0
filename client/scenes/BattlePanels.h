#pragma once
// The bot battle's result panel in "LoginScene" and the lobby object that
// runs the opponent search and the rematch.
#include "engine/Engine.h"
#include "engine/media/Texture2D.h"

namespace arena {

class ErrorHandler;
class FacebookAdsManager;
class NetworkManagerBot;

// The battle's round portraits: 0 the player's stand-in until a picture
// loads, 1 to kSearchFaces the faces the opponent search shows in turn.
inline constexpr int kSearchFaces = 6;
engine::TexturePtr BattleFace(int i);

// Fills the result panel (an empty screen) with its named parts and puts the
// result component and the opponent-search component on it.
NetworkManagerBot* BuildBattleResultBot(engine::GameObject* panel, engine::GameObject* lobbyPanel,
                                        engine::GameObject* gameLoader, ErrorHandler* errorHandler,
                                        FacebookAdsManager* fbAds);

}  // namespace arena
