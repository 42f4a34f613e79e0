#pragma once
// A pop of a HUD number: whenever the text on its object changes, the font
// swells and settles back within a quarter second, so every point scored
// shows in the frame it lands.
#include <string>

#include "engine/Engine.h"

namespace arena {

class TextPop : public engine::Component {
 public:
  float duration = 0.25f;
  float grow = 0.35f;  // the swell at its largest, as a share of the size

  void Start() override;
  void LateUpdate() override;

 private:
  std::string last_;
  int baseSize_ = 0;
  float left_ = 0;
};

}  // namespace arena
