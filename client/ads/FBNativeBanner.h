#pragma once
// An empty component kept for the scenes that hold it; it does nothing.
#include "engine/Engine.h"

namespace arena {

class FBNativeBanner : public engine::Component {};

}  // namespace arena
