/*
 * Moves a pool of road pieces towards negative z and lays each one again at the far end once it is
 * well behind. Start lays the first row of pieces; LateUpdate then raises the speed factor, moves
 * the pieces, recycles them and turns the distance moved into score. Speed, state and score live
 * in Modules, shared with the rest of the runner. Layout only switches existing slots on or off,
 * so a piece can be reused without creating objects.
 */
#include "client/games/arcade/runner/TerrainController.h"

#include <cmath>
#include <cstdio>

#include "client/core/GameManager.h"
#include "client/games/arcade/runner/HeroController.h"
#include "client/games/arcade/runner/Modules.h"
#include "client/results/GameOver.h"

namespace arena::runner {

using namespace engine;

TerrainController* TerrainController::instance = nullptr;

void TerrainController::ShowScore(Text* label) {
  if (!label) return;
  char buf[16];
  const long v = std::lround(Modules::scorePlayer);
  std::snprintf(buf, sizeof buf, "%07ld", v);
  // The text is assigned only when the seven digits differ, so frames without a whole new point
  // leave the label untouched.
  if (label->text != buf) label->text.assign(buf);
}

void TerrainController::Place(GameObject* slot, bool on) {
  if (auto* s = slot ? slot->GetComponent<RoadSlot>() : nullptr) s->Place(on);
}

bool TerrainController::IsPlaced(const GameObject* slot) {
  const auto* s = slot ? slot->GetComponent<RoadSlot>() : nullptr;
  return s && s->placed;
}

void TerrainController::Layout(TerrainPiece& p, float z, bool clear) {
  if (!p.root) return;
  Vector3 at = p.root->transform().localPosition;
  at.z = z;
  p.root->transform().localPosition = at;
  // A recycled piece still carries its last layout, and the loop below only switches barriers on,
  // so all of them go off first.
  for (auto& b : p.barriers)
    if (b) Place(b.get(), false);
  int coinLane = Random::RangeInclusive(0, 2);
  if (!clear) {
    // Each row blocks one or two of its three lanes, so at least one stays open. With blocked 2
    // and skip 1, lanes 0 and 2 get a barrier.
    for (int row = 0; row < 2; ++row) {
      const int blocked = Random::RangeInclusive(1, 2);
      const int skip = Random::RangeInclusive(0, 2);  // the lane left open when two are blocked
      const int only = Random::RangeInclusive(0, 2);  // the lane blocked when one is
      for (int lane = 0; lane < 3; ++lane) {
        const bool on = blocked == 2 ? lane != skip : lane == only;
        if (!on) continue;
        const int kind = Random::RangeInclusive(0, 2);
        // Flattens [row][lane][kind]: row 1, lane 2, kind 0 gives (1 * 3 + 2) * 3 + 0 = 15, and
        // the highest index is 17. A shorter list or an empty slot just leaves that lane open.
        const size_t i = static_cast<size_t>((row * 3 + lane) * 3 + kind);
        if (i < p.barriers.size() && p.barriers[i]) Place(p.barriers[i].get(), true);
      }
    }
  }
  for (int lane = 0; lane < 3; ++lane)
    for (int c = 0; c < kCoinsPerLine; ++c) {
      const size_t i = static_cast<size_t>(lane * kCoinsPerLine + c);
      // Every coin slot is set, on or off, so no earlier line survives. Clear pieces get their
      // coin line too.
      if (i < p.coins.size() && p.coins[i]) Place(p.coins[i].get(), lane == coinLane);
    }
}

void TerrainController::Start() {
  instance = this;
  // The first pieces lie at -24, 0 and 24 and carry no barriers, so the run opens on a free
  // stretch.
  float z = -kPieceLength;
  for (size_t i = 0; i < pieces.size(); ++i, z += kPieceLength) Layout(pieces[i], z, i < 3 || Modules::gameGuide == "YES");
}

void TerrainController::LateUpdate() {
  ShowScore(txt_score.get());
  const StatusGame s = Modules::statusGame;
  if ((s != StatusGame::play && s != StatusGame::bonusEffect) || pieces.empty()) return;
  const float dt = Time::deltaTime();
  // At the default ramp of 0.01 per second, a rise from 1 to the cap of 1.6 takes 60 seconds.
  Modules::speedAddMoreUse = std::min(maxSpeedAddMoreUse, Modules::speedAddMoreUse + speedRamp * dt);
  const float move = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * dt;
  float front = -1e9f;
  for (auto& p : pieces)
    if (p.root) {
      Vector3 at = p.root->transform().localPosition;
      at.z -= move;
      p.root->transform().localPosition = at;
      front = std::max(front, at.z);
    }
  // Runs after every piece has moved, so front is the up-to-date far end. A piece behind -48 is
  // laid one length beyond it: with front at 95.5 it goes to 119.5. Raising front each time lets
  // several pieces recycle in one frame without overlapping.
  for (auto& p : pieces)
    if (p.root && p.root->transform().localPosition.z < -2 * kPieceLength) {
      front += kPieceLength;
      Layout(p, front, Modules::gameGuide == "YES");
    }
  // Distance earns nothing during the guide or while runFront is negative, though the road still
  // moves.
  if (Modules::gameGuide != "YES" && runFront >= 0) {
    const float points = move * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
    Modules::scorePlayer += points;
    if (GameOver* go = gameOver_manager.get()) {
      const GameManager* gm = GameManager::instance;
      const float m = static_cast<float>(gm ? gm->MULTIPLIER : 0);
      go->frame_counter += go->randomNumber;
      go->frame1 += static_cast<double>((points + m) * m);
    }
  }
  // Shown again so the label includes this frame's points; the call at the top serves the states
  // that return early.
  ShowScore(txt_score.get());
}

}  // namespace arena::runner
