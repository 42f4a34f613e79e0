#pragma once
// A min/max pair set in the scene builder, drawn uniformly with both ends included.
#include "engine/Engine.h"

namespace arena {

struct FloatRange {
  float min = 0;
  float max = 0;
  float GetRandom() const { return engine::Random::Range(min, max); }
};

}  // namespace arena
