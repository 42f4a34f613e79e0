#pragma once
// The start-up scene's script: 2.5 s after the scene starts, load "LoginScene".
#include "engine/Engine.h"

namespace arena {

class HariOm : public engine::Component {
 public:
  static constexpr float kDelay = 2.5f;
  void Awake() override;
  void Start() override;
  void ChangeScene();
};

// A marker on the start-up screens; no behaviour.
class SplashManager : public engine::Component {};

}  // namespace arena
