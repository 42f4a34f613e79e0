#pragma once
// Small pieces the ad managers share.
#include <string_view>

#include "engine/Engine.h"

namespace arena::ads {

// Outside "LoginScene", shows the child `name` of the game-over panel: the
// reward button of a network whose rewarded video has just loaded.
void ShowGameOverButton(engine::GameObject* gameOverPanel, std::string_view name);

}  // namespace arena::ads
