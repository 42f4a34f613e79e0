#pragma once
// One picture from the device gallery, for the profile picture and the two
// identity-document photos: ask the picker, load the picked file scaled so
// neither side exceeds the largest side, copy it into a readable picture and
// show the short preview quad.
//
//   engine::TexturePtr picture;
//   co_await GalleryPicturePick::Pick(256, picture);   // inside a screen's task
//   if (!picture) co_return;                             // cancelled or unreadable
//   std::vector<uint8_t> png = GalleryPicturePick::EncodeForUpload(*picture, 256);
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/media/Material.h"
#include "engine/media/Texture2D.h"

namespace arena {

class GalleryPicturePick {
 public:
  static constexpr const char* kTitle = "Select a PNG image";
  static constexpr const char* kMimeType = "image/png";
  static constexpr float kPreviewDistance = 2.5f;
  static constexpr float kPreviewSeconds = 5;

  // Sets `out` to the readable copy of the picked picture, or leaves it null
  // when the pick was cancelled or the file could not be loaded (logged).
  static engine::Task Pick(int maxSide, engine::TexturePtr& out);
  // A new picture of the same size whose pixels can be read back.
  static engine::TexturePtr DuplicateTexture(const engine::Texture2D& source);
  // PNG bytes of the picture, scaled down first when a side exceeds `maxSide`;
  // empty when it cannot be encoded.
  static std::vector<uint8_t> EncodeForUpload(const engine::Texture2D& picture, int maxSide);
  // The unit quad in front of the main camera showing `picture`, removed
  // after kPreviewSeconds.
  static engine::GameObject* ShowPreview(engine::TexturePtr picture);
};

// The preview quad's surface.
class PreviewQuad : public engine::Component {
 public:
  engine::MaterialPtr material;
};

}  // namespace arena
