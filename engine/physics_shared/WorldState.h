#pragma once
// What the 2D and 3D worlds keep for every body and collider they hold,
// whatever the physics library underneath; each world adds its own handles.
#include <cstdint>

#include "engine/Math.h"
#include "engine/physics_shared/HandlerCache.h"

namespace engine::physics {

template <class Cache>
struct BodyState {
  int index = -1;  // in the world's body list
  int depth = 0;   // transform depth, for the parents-first write-back
  Vector3 syncedPos;  // transform pose as last synced, to spot moves by code
  Quaternion syncedRot;
  bool hasMove = false, hasMoveRot = false;  // a MovePosition / MoveRotation waits for the step
  bool awakeBefore = false;  // as the step began
  bool rested = false;       // asleep before and after the last step: its contacts were not looked at
  Cache handlers;
};

template <class Body, class Cache>
struct ColliderState {
  bool live = false;
  uint32_t uid = 0;      // new on each enable: contacts of an older life never match
  Body* body = nullptr;  // attached body, null when static
  int index = -1;        // in the world's collider list
  int staticIndex = -1;  // in the world's list of body-less colliders
  int layer = 0;         // as last filtered
  Vector3 syncedPos;     // transform as last synced (body-less colliders)
  Quaternion syncedRot;
  Vector3 syncedScale;
  Cache handlers;
};

}  // namespace engine::physics
