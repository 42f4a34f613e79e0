/*
 * Keeps road under the player by recycling segments. Each frame it takes the car from the gameplay
 * handler and moves segments it has passed to the far end, relying on the list being ordered from
 * back to front.
 */
#include "client/games/arcade/racer/RacerRoadPool.h"

#include "client/games/arcade/racer/RacerGameplayHandler.h"
#include "client/games/arcade/racer/RacerPlayerHandler.h"

namespace arena {

using namespace engine;

float RacerRoadPool::FrontZ() const {
  float front = -1e9f;
  for (const auto& s : segments)
    if (s) front = std::max(front, s->transform().position().z + segmentLength);
  return front;
}

void RacerRoadPool::Update() {
  if (auto* h = RacerGameplayHandler::instance; h && h->player) target = h->player->gameObject();
  if (!target || segments.empty()) return;
  const float carZ = target->transform().position().z;
  // The back segment goes to the front once the car is far enough past it.
  for (size_t guard = 0; guard < segments.size(); ++guard) {
    // With the default sizes, a segment at z 0 moves once the car reaches z 100. The guard allows
    // one full round per frame at most.
    GameObject* back = segments.front();
    if (!back || back->transform().position().z + segmentLength > carZ - keepBehind) break;
    Transform& t = back->transform();
    t.SetPosition(Vector3(0, 0, FrontZ()));
    // Restores the back-to-front order, so the next pass looks at the new rearmost segment.
    std::rotate(segments.begin(), segments.begin() + 1, segments.end());
  }
}

}  // namespace arena
