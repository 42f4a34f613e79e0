#pragma once
// The game-over panels every game scene holds, built under the scene's canvas
// and wired to its GameOver: the result panel (score, rank rows, lives, time
// left, replay and leave buttons, the lives panel, the challenge part and the
// partner banner), the loading overlay, the message and resubmit popups, the
// replay loader and the cricket extra-chance offer.
//
//   GameOver* go = gameOverObject->AddComponent<GameOver>();
//   BuildGameOverPanels(canvas->gameObject(), go, MakeAdManagers(root));

#include <string>

#include "client/core/AppConfig.h"
#include "client/scenes/AdObjects.h"
#include "engine/Engine.h"

namespace arena {

class GameOver;

struct GameOverPanels {
  engine::GameObject* gameOverPanel = nullptr;
  engine::GameObject* loadingScreen = nullptr;
  engine::GameObject* extraChancePanel = nullptr;
};

// Laid out on the 720 x 1280 portrait canvas, or with `landscape` on the
// 1280 x 720 one (the cricket and racer scenes). Also points the ad managers'
// grants at the session component and its lives panel.
GameOverPanels BuildGameOverPanels(engine::GameObject* canvas, GameOver* gameOver, const AdManagers& ads,
                                   bool landscape = false);

}  // namespace arena
