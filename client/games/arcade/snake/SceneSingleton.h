#pragma once
// The scene-wide singletons of the snake game. Each kind keeps the one live
// copy in a static pointer, read through T::Instance(). Two rules:
//   Strict  a second copy writes "A singleton can only be instantiated once!"
//           and removes its own scene object (the chain, the managers, the
//           factories, the spawner and its tuning);
//   Quiet   a copy registers only when none is registered (the round
//           controller and the score).
// Either way the registered copy clears itself when it is destroyed, so a
// replay's fresh scene finds no pointer left from the last one.
#include "engine/Engine.h"

namespace arena::snake {

inline constexpr const char* kSingletonWarning = "A singleton can only be instantiated once!";

template <class T>
class SceneSingleton {
 public:
  static T* Instance() { return instance_; }

 protected:
  // True when `self` is now the registered copy.
  static bool RegisterStrict(T* self) {
    if (instance_ && instance_ != self) {
      engine::Debug::LogWarning(kSingletonWarning);
      engine::Destroy(self->gameObject());
      return false;
    }
    instance_ = self;
    return true;
  }
  static bool RegisterQuiet(T* self) {
    if (!instance_) instance_ = self;
    return instance_ == self;
  }
  static void Unregister(T* self) {
    if (instance_ == self) instance_ = nullptr;
  }

 private:
  static inline T* instance_ = nullptr;
};

}  // namespace arena::snake
