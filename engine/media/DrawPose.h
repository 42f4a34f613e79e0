#pragma once
// Poses drawn between physics steps. A physics body marked for interpolation
// records where each fixed step took it from and to; the world draw list then
// places the body's renderers (and those of its children) between the two,
// by how far the frame's time has run into the next step. So a game drawn at
// 60 frames a second on a 50 Hz step moves smoothly instead of juddering.
// The transforms themselves keep the stepped pose that game code reads.
#include "engine/Engine.h"

namespace engine {

struct DrawPoses {
  // Around one fixed step of an interpolated body.
  static void StepFrom(const GameObject* body, Vector3 position, Quaternion rotation);
  static void StepTo(const GameObject* body, Vector3 position, Quaternion rotation);
  // The body is gone or no longer interpolated.
  static void Forget(const GameObject* body);

  // The world pose to draw for an object whose transform says `position` and
  // `rotation`: moved with the nearest interpolated body at or above it.
  // Unchanged when there is none, or when code moved the body since its step.
  static void Adjust(const GameObject* object, Vector3& position, Quaternion& rotation);
};

}  // namespace engine
