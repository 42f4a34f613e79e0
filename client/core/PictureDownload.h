#pragma once
// A player's picture fetched into a raw image; a network or HTTP error, or
// bytes that are not a picture, leave the image as it was. The picture is
// decoded reduced to the size the image is shown at, never at full size.
//
//   StartTask(DownloadPicture(img_p1, gm->PLAYER_FB_URL));
//   StartTask(DownloadPicture(row_img, url, &pictures));   // a list's rows share one cache
#include <string>

#include "engine/Engine.h"
#include "engine/ui/UI.h"

namespace platform {
class PictureCache;
}

namespace arena {

// With `cache` (owned by the component whose task this is), a picture kept
// there is shown at once, and a new one is kept; one the cache could not
// keep is not shown.
engine::Task DownloadPicture(engine::Ref<engine::RawImage> img, std::string url, platform::PictureCache* cache = nullptr);

}  // namespace arena
