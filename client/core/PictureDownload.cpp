#include "client/core/PictureDownload.h"

#include "platform/http/Web.h"
#include "platform/image/ImageDecoder.h"

namespace arena {

engine::Task DownloadPicture(engine::Ref<engine::RawImage> img, std::string url) {
  platform::WebResult r = co_await platform::Web().Get(url);
  if (!r.ok()) co_return;
  platform::DecodeResult decoded = co_await platform::DecodeImageAsync(std::move(r.text), "picture");
  if (decoded && img) {
    img->texture = decoded.texture;
    img->color = engine::Color::white();  // a placeholder's tint must not colour the picture
  }
}

}  // namespace arena
