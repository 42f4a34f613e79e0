#pragma once
// The interstitial readiness poll: after `firstWait` seconds, asks the video
// network four times a second for up to 3 s whether `placementId` is ready;
// shows its ad once it is (nothing when its content is not an ad), otherwise
// runs `fallback`. The waits run on real time, so a game that left the time
// scale at 0 cannot stall it. The task belongs to the screen that starts it:
//
//   StartTask(ShowAdWhenReady("video", 1.0, [this] { FallBack(); }));
#include <functional>
#include <string>

#include "engine/Task.h"

namespace arena {

engine::Task ShowAdWhenReady(std::string placementId, double firstWait, std::function<void()> fallback);

}  // namespace arena
