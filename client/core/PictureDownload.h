#pragma once
// A player's picture fetched into a raw image; a network or HTTP error, or
// bytes that are not a picture, leave the image as it was. The picture is
// decoded reduced to the size the image is shown at, never at full size.
//
//   StartTask(DownloadPicture(img_p1, gm->PLAYER_FB_URL));
//   StartTask(DownloadPicture(row_img, url, &pictures));   // a list's rows share one cache
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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

// The picture fetches of a list's recycled rows, run as tasks of `owner`: a
// row bound to another record stops its last fetch and shows `blank` until
// the new picture is there.
class RowPictures {
 public:
  void Show(engine::Component& owner, engine::RawImage* img, const std::string& address, engine::TexturePtr blank,
            platform::PictureCache* cache);

 private:
  std::vector<std::pair<uint64_t, engine::Component::TaskHandle>> tasks_;  // by image
};

}  // namespace arena
