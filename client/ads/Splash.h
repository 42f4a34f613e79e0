#pragma once
// The StartApp splash of its own scene: initialises StartApp, then asks for
// the splash ad at the first redraw (the network shows it once per start).
#include "engine/Engine.h"

namespace arena {

class Splash : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  bool asked_ = false;
};

}  // namespace arena
