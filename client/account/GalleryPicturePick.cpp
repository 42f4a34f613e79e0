/*
 * Pick drives the others: it waits for the picker, loads the chosen file, copies it through
 * DuplicateTexture and hands that copy both to ShowPreview and to the caller. EncodeForUpload is a
 * separate later step that the caller runs on the result. The preview and the caller share one
 * texture, so changing its pixels changes both.
 */
#include "client/account/GalleryPicturePick.h"

#include <algorithm>
#include <string>

#include "engine/media/Camera.h"
#include "platform/device/Gallery.h"
#include "platform/image/Image.h"

namespace arena {

engine::Task GalleryPicturePick::Pick(int maxSide, engine::TexturePtr& out) {
  // Cleared first, so that each early co_return leaves the caller with null and not with an older
  // picture.
  out = nullptr;
  platform::GalleryRequest request;
  request.title = kTitle;
  request.mimeType = kMimeType;
  request.maxSize = maxSide;
  platform::GalleryStart start = platform::Gallery::Pick(request);
  engine::Debug::Log("Permission result: " + platform::ToString(start.permission));
  platform::GalleryPick picked = co_await std::move(start.result);
  if (picked.path.empty()) co_return;  // cancelled, or access refused

  engine::Debug::Log("Image path: " + picked.path);
  std::string reason;
  engine::TexturePtr loaded = platform::LoadPicture(picked.path, maxSide, &reason);
  if (!loaded) {
    engine::Debug::Log("Couldn't load texture from " + picked.path);
    co_return;
  }
  engine::TexturePtr copy = DuplicateTexture(*loaded);
  ShowPreview(copy);
  out = std::move(copy);
}

engine::TexturePtr GalleryPicturePick::DuplicateTexture(const engine::Texture2D& source) {
  auto copy = std::make_shared<engine::Texture2D>(source.width, source.height, source.name);
  // Four bytes a pixel: 256 x 128 needs 131072. A source holding fewer is not read at all, and the
  // copy keeps what its constructor gave it.
  const size_t bytes = size_t(copy->width) * size_t(copy->height) * 4;
  if (source.rgba.size() >= bytes) std::copy_n(source.rgba.begin(), bytes, copy->rgba.begin());
  return copy;
}

std::vector<uint8_t> GalleryPicturePick::EncodeForUpload(const engine::Texture2D& picture, int maxSide) {
  if (picture.width <= 0 || picture.height <= 0) return {};
  // The comparison is strict, so a picture whose longer side equals maxSide is encoded at its own
  // size.
  if (std::max(picture.width, picture.height) > maxSide) {
    engine::TexturePtr scaled = platform::ScaleToLargestSide(picture, maxSide);
    return scaled ? platform::EncodePng(*scaled) : std::vector<uint8_t>{};
  }
  return platform::EncodePng(picture);
}

engine::GameObject* GalleryPicturePick::ShowPreview(engine::TexturePtr picture) {
  engine::GameObject* quad = engine::GameObject::New("PreviewQuad");
  // Without a main camera the quad keeps its default place, but is still built and removed on
  // time.
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Transform& view = cam->gameObject()->transform();
    quad->transform().SetPosition(view.position() + view.forward() * kPreviewDistance);
    quad->transform().SetRotation(view.rotation());
  }
  auto* surface = quad->AddComponent<PreviewQuad>();
  surface->material = std::make_shared<engine::Material>();
  surface->material->name = "Default";
  surface->material->mainTexture = std::move(picture);
  engine::Destroy(quad, kPreviewSeconds);
  return quad;
}

}  // namespace arena
