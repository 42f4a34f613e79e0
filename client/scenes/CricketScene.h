#pragma once
// The cricket scenes: "Cricket" (contests and challenges),
// "CricketMultiplayerBot" (a bot battle, with the bot's replayer) and
// "CricketMultiplayer" (the live battle no flow reaches).
#include <functional>

#include "client/core/AppConfig.h"
#include "client/games/cricket/FloatRange.h"
#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/media/Camera.h"
#include "engine/media/Renderers.h"
#include "engine/physics2d/Physics2D.h"

namespace arena {

class BatControl;

enum class CricketSceneKind { Contest, BotBattle, LiveBattle };

void BuildCricketScene(const AppConfig& config, CricketSceneKind kind);

// The cricket field every cricket scene plays on: camera, scenery, the run
// zones' colliders, the stumps, the batsman with the bat on its hinge and the
// bat's touch area, the machine's place and look, and the ball template
// (inactive, tagged "ball"). Which zone behaviour scores is the scene's own:
// `makeZone` gets each zone object with its runs (0 out, 1, 2, 4, 6; the
// stumps are an out zone) and, for 4 and 6, the boundary banner.
using CricketZoneMaker = std::function<void(engine::GameObject* zone, int runs, engine::GameObject* banner)>;
struct CricketField {
  engine::Camera* camera = nullptr;
  engine::SpriteRenderer* sky = nullptr;
  engine::GameObject* fourBanner = nullptr;
  engine::GameObject* sixBanner = nullptr;
  engine::GameObject* zoneSix = nullptr;     // the boundary wall's six
  engine::GameObject* zoneSixSky = nullptr;  // the six over the stands
  engine::Animator* stumpsAnimator = nullptr;
  engine::GameObject* playerPos = nullptr;
  engine::GameObject* machine = nullptr;  // where the bowling machine component goes
  engine::Rigidbody2D* ball = nullptr;
  engine::GameObject* man = nullptr;  // the batsman, with the bat component
  BatControl* bat = nullptr;
};
// The ground from the batsman's end (x = -6.4) to the far end (6.4): plain
// ground up to `oneFrom`, the one-run zone up to `twoFrom`, then two runs.
// The platform's zones count only after the bat, so its ground scores from
// the batsman's feet; zones that score on any contact start past the bowled
// ball's bounce.
struct CricketGround {
  float oneFrom = -6.4f;
  float twoFrom = 0;
};
CricketField BuildCricketField(const CricketZoneMaker& makeZone, const CricketGround& layout = {});

// The machine's ranges. Speeds far enough apart that a swing timed from the
// release alone misses: the ball takes 0.67 s to 1.3 s to reach the bat, so a
// player who watches it always has time to react.
struct BowlingRanges {
  FloatRange spin, velocity, height, delay;
};
inline constexpr BowlingRanges kBowling{{-720, 720}, {5.5f, 10.5f}, {1.2f, 1.45f}, {3.2f, 4.2f}};
void RegisterCricketScenes(engine::Engine& engine, const AppConfig& config);

// Layers of the field: balls in flight (pass the bat), balls near the
// batsman (meet the bat), the bat, and the bat's touch area (meets nothing).
inline constexpr int kLayerBallInFlight = 8;
inline constexpr int kLayerBallLive = 9;
inline constexpr int kLayerBat = 10;
inline constexpr int kLayerTouch = 11;

}  // namespace arena
