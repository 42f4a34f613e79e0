#pragma once
// The bot battle's result panel in "LoginScene" and the lobby object that
// runs the opponent search and the rematch.
#include "engine/Engine.h"

namespace arena {

class ErrorHandler;
class FacebookAdsManager;
class NetworkManagerBot;

// Fills the result panel (an empty screen) with its named parts and puts the
// result component and the opponent-search component on it.
NetworkManagerBot* BuildBattleResultBot(engine::GameObject* panel, engine::GameObject* lobbyPanel,
                                        engine::GameObject* gameLoader, ErrorHandler* errorHandler,
                                        FacebookAdsManager* fbAds);

}  // namespace arena
