#pragma once
// The racing kit's settings and the racer's shared names: the physics layers,
// the game modes and weather, the near-miss sides and the events the player's
// car raises for the kit's displays.
#include <functional>
#include <vector>

#include "engine/Engine.h"

namespace arena {

// Physics layers of the racer scene.
inline constexpr int kRacerLayerPlayer = 8;
inline constexpr int kRacerLayerTraffic = 12;
inline constexpr int kRacerLayerRoad = 13;

// The settings asset: the values the platform's rules read.
struct RacerSettings {
  float minimumSpeedForNearMiss = 60;       // km/h, points for a near miss above it
  float minimumSpeedForHighSpeed = 200;     // km/h
  float minimumCollisionForGameOver = 7;    // m/s of impact
  int trafficCarsLayer = kRacerLayerTraffic;

  static RacerSettings& Instance();  // the one asset, as the editor would hold it
};

enum class RacerMode { OneWay = 0, TwoWay = 1, TimeAttack = 2, Bomb = 3 };
enum class RacerDayOrNight { Day = 0, Night = 1, Rainy = 2, Snowy = 3 };
enum class NearMissSide { Left = 0, Right = 1 };
// How a race ended, for what the kit's result panel says.
enum class RaceEnd { None, Clock, TooSlow, OffRoad, Crash };

// The kit's events. Listeners belong to a component and drop out when it goes;
// raising one with no live listener does nothing.
class RacerEvents {
 public:
  using NearMiss = std::function<void(engine::GameObject* car, int points, NearMissSide side)>;
  using PlayerDied = std::function<void(engine::GameObject* car)>;

  static void ListenNearMiss(engine::Component* owner, NearMiss fn);
  static void ListenPlayerDied(engine::Component* owner, PlayerDied fn);
  static void Forget(engine::Component* owner);
  static void RaiseNearMiss(engine::GameObject* car, int points, NearMissSide side);
  static void RaisePlayerDied(engine::GameObject* car);
};

}  // namespace arena
