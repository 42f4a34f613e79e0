#pragma once
// A player's picture fetched into a raw image; a network or HTTP error, or
// bytes that are not a picture, leave the image as it was.
//
//   StartTask(DownloadPicture(img_p1, gm->PLAYER_FB_URL));
#include <string>

#include "engine/Engine.h"
#include "engine/ui/UI.h"

namespace arena {

engine::Task DownloadPicture(engine::Ref<engine::RawImage> img, std::string url);

}  // namespace arena
