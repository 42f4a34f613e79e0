#pragma once
// The release of a bowled ball, shared by every bowling machine: the draws of
// release height, spin and speed in that order, a copy of the template (a
// parked spare when there is one, so steady play creates no objects) and its
// throw toward the batsman. A ball whose result is in is handed back and
// parked at the next frame instead of destroyed.
#include <vector>

#include "client/games/cricket/FloatRange.h"
#include "engine/Engine.h"
#include "engine/physics2d/Physics2D.h"

namespace arena {

class BallPool {
 public:
  struct Released {
    engine::Rigidbody2D* body = nullptr;
    bool reused = false;  // a parked ball, bowled before
  };
  // From `machine`: up by `height`, thrown along its left at `velocity` with `spin`.
  Released Release(engine::Component& machine, engine::Rigidbody2D* tmpl, const FloatRange& height,
                   const FloatRange& spin, const FloatRange& velocity);
  // The ball's result is in; from now on it counts as gone.
  void Return(engine::GameObject* b);
  bool Returning(const engine::GameObject* b) const;
  // Once a frame: the returned balls leave the field.
  void Park();

 private:
  engine::GameObject* TakeSpare();
  std::vector<engine::Ref<engine::GameObject>> returning_, spare_;
};

}  // namespace arena
