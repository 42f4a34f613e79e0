#pragma once
// A StartApp interstitial as its scene starts: initialise, request, show what
// is ready, and request the next one.
#include <string>

#include "engine/Engine.h"

namespace arena {

class StartAppInterstitial : public engine::Component {
 public:
  std::string unit = "startapp_interstitial";
  void Start() override;
};

}  // namespace arena
