#pragma once
// The scene builders: what a scene editor would hold. Each builds its scene's
// objects under the scene being loaded, with the names the screens look up.
#include <string>
#include <vector>

#include "client/core/AppConfig.h"
#include "engine/Engine.h"

namespace arena {

inline constexpr const char* kStartupSceneName = "StartUp";
inline constexpr const char* kLoginSceneName = "LoginScene";

// The start-up screen: the splash and HariOm, which loads "LoginScene" 2.5 s later.
void BuildStartupScene(const AppConfig& config);
// "LoginScene": the sign-in panels, the lobby with its tab bar and screens,
// the error handler's popups and the loading overlays.
void BuildLoginScene(const AppConfig& config);

// The game scenes by name, with the title the stand-in scene shows.
struct GameSceneInfo {
  std::string scene;
  std::string title;
};
const std::vector<GameSceneInfo>& GameSceneTable();
// A stand-in game scene: the game's name, a play of one button ("BtnScore"
// scores a point, "BtnEnd" ends the round), the "GameOverManager" with its
// GameOver and game-over panels, and the ad managers.
void BuildGameScene(const GameSceneInfo& game, const AppConfig& config);

// The session object as both scenes hold it; a root object named "GameManager".
// The first one of a run also carries the child "PushNotifications" (the
// push-token handler and the notification-channel set-up).
engine::GameObject* MakeGameManagerObject(const AppConfig& config);

}  // namespace arena
