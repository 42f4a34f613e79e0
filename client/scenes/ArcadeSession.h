#pragma once
// What an arcade game scene ends with: the end screen that shows while the
// score goes out, the "GameOverManager" with its session component and ad
// managers, and the game-over panels on the portrait canvas.
#include "engine/Engine.h"

namespace arena {

class GameOver;

struct ArcadeSession {
  engine::GameObject* endScreen = nullptr;  // "GameOverScreen", hidden
  GameOver* gameOver = nullptr;
};

ArcadeSession BuildArcadeSession(engine::GameObject* canvasRoot);

}  // namespace arena
