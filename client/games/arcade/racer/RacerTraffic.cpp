/*
 * Drives the traffic ahead of the player with a fixed set of cars. The pool spreads them out at
 * the start, moves them on each physics step and places those left behind ahead again. A car asked
 * to change lanes only picks a target lane; the pool slides it across. Until it arrives, lane and
 * targetLane differ, and the lane checks treat both as taken.
 */
#include "client/games/arcade/racer/RacerTraffic.h"

#include <cmath>

#include "client/games/arcade/racer/RacerGameplayHandler.h"
#include "client/games/arcade/racer/RacerPlayerHandler.h"
#include "client/games/arcade/racer/RacerRoadPool.h"

namespace arena {

using namespace engine;

void RacerTrafficCar::Awake() {
  RegisterMethod("ChangeLines", [this] { ChangeLines(); });
}

void RacerTrafficCar::ChangeLines() {
  if (changingLanes() || !pool) return;
  // Either neighbour, in a random order; only into a lane with room.
  const int first = Random::value() < 0.5f ? -1 : 1;
  for (int d : {first, -first}) {
    const int to = lane + d;
    if (to < 0 || to >= RacerRoadPool::kLanes) continue;
    // Needs 14 m clear both ahead and behind; passing this leaves the car itself out of the check.
    if (!pool->LaneFree(to, z, 14, this)) continue;
    targetLane = to;
    return;
  }
}

void RacerTrafficCar::Update() {
  // Lit for the first quarter of each half second, on shared game time, so all the blinkers flash
  // together.
  const bool on = changingLanes() && std::fmod(Time::time(), 0.5f) < 0.25f;
  if (blinkerLeft && blinkerLeft->activeSelf() != (on && targetLane < lane)) blinkerLeft->SetActive(on && targetLane < lane);
  if (blinkerRight && blinkerRight->activeSelf() != (on && targetLane > lane))
    blinkerRight->SetActive(on && targetLane > lane);
}

bool RacerTrafficPool::LaneFree(int lane, float z, float room, const RacerTrafficCar* self) const {
  for (const auto& c : cars) {
    if (!c || c.get() == self) continue;
    if ((c->lane == lane || c->targetLane == lane) && std::fabs(c->z - z) < room) return false;
  }
  return true;
}

int RacerTrafficPool::PickLane(float z) const {
  int free[RacerRoadPool::kLanes];
  int n = 0;
  int blocked = 0;
  for (int l = 0; l < RacerRoadPool::kLanes; ++l) {
    if (LaneFree(l, z, laneGap, nullptr)) free[n++] = l;
    // Counts lanes with a car less than 16 m away. One such lane is fine; with two the spot is
    // refused, as another car could leave a single lane open.
    if (!LaneFree(l, z, 16, nullptr)) ++blocked;
  }
  // Never a wall: at least two lanes stay open across any 16 m.
  if (n == 0 || blocked >= RacerRoadPool::kLanes - 2) return -1;
  return free[Random::RangeMaxExclusive(0, n)];
}

float RacerTrafficPool::PlayerZ() const {
  auto* h = RacerGameplayHandler::instance;
  if (h && h->player) return h->player->transform().position().z;
  // Before the car has registered, the spawn point stands in, so Start can already place traffic
  // ahead of it.
  if (h && h->spawnLocation) return h->spawnLocation->transform().position().z;
  return 0;
}

void RacerTrafficPool::Place(RacerTrafficCar* car, float z) {
  car->lane = car->targetLane = -1;  // out of the lane checks while it looks
  const int lane = PickLane(z);
  if (lane < 0) {
    // This is beyond the 1000 m limit in FixedUpdate, so the next physics step draws a new spot
    // for it.
    car->z = z + 1e4f;  // parked far ahead, tried again when the player nears
    car->x = RacerRoadPool::LaneCentre(0);
    car->lane = car->targetLane = 0;
  } else {
    car->lane = car->targetLane = lane;
    car->x = RacerRoadPool::LaneCentre(lane);
    car->z = z;
  }
  car->speed = Random::Range(minSpeed, maxSpeed);
  // A direct jump to the new spot, unlike the MovePosition used for ordinary driving.
  if (car->body) car->body->SetPosition(Vector3(car->x, 0, car->z));
}

void RacerTrafficPool::Start() {
  const float z0 = PlayerZ();
  const float span = aheadMax - startGap;
  for (size_t i = 0; i < cars.size(); ++i) {
    if (!cars[i]) continue;
    cars[i]->pool = this;
    // Each car gets an equal slice of the span and a random shift of up to half a slice. With 10
    // cars over 200 m, car 3 lands 60 to 70 m past startGap.
    Place(cars[i], z0 + startGap + span * (static_cast<float>(i) + Random::value() * 0.5f) / cars.size());
  }
}

void RacerTrafficPool::FixedUpdate() {
  auto* h = RacerGameplayHandler::instance;
  if (h && h->paused) return;
  const float dt = Time::fixedDeltaTime();
  const float pz = PlayerZ();
  for (const auto& ref : cars) {
    RacerTrafficCar* c = ref.get();
    if (!c || !c->body) continue;
    if (c->z < pz - behind || c->z > pz + 1e3f) {
      Place(c, pz + Random::Range(aheadMin, aheadMax));
      continue;
    }
    // Keep behind the car ahead in the lane rather than through it.
    float v = c->speed;
    // Takes the lowest speed among cars less than 18 m ahead that share its lane or target lane: a
    // car set to 20 behind one set to 15 drives at 15.
    for (const auto& o : cars)
      if (o && o.get() != c && (o->lane == c->lane || o->targetLane == c->targetLane) && o->z > c->z &&
          o->z - c->z < 18)
        v = std::min(v, o->speed);
    c->z += v * dt;
    if (c->changingLanes()) {
      const float goal = RacerRoadPool::LaneCentre(c->targetLane);
      c->x = Mathf::MoveTowards(c->x, goal, laneChangeSpeed * dt);
      // MoveTowards stops exactly on the goal, so the equality is met; only then is the old lane
      // released.
      if (c->x == goal) c->lane = c->targetLane;
    }
    c->body->MovePosition(Vector3(c->x, 0, c->z));
  }
}

}  // namespace arena
