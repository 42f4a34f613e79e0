/*
 * Brings a picture from its address into a raw image. DownloadPicture is a task that tries the
 * cache, then the web, then the decoder, and gives up silently at the first step that fails.
 * RowPictures starts that task for list rows and keeps its handle by image, so a row that is bound
 * again can stop the fetch it no longer wants.
 */
#include "client/core/PictureDownload.h"

#include <algorithm>
#include <cmath>

#include "platform/http/Web.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/PictureCache.h"

namespace arena {

namespace {

void Show(engine::RawImage* img, engine::TexturePtr texture) {
  img->texture = std::move(texture);
  img->color = engine::Color::white();  // a placeholder's tint must not colour the picture
}

// Twice the image's larger side, for the denser screens of phones; 0 when it
// has no size yet (then the picture is not reduced).
int ShownSide(engine::RawImage* img) {
  auto* rect = img->gameObject()->GetComponent<engine::RectTransform>();
  if (!rect) return 0;
  const engine::Rect r = rect->rect();
  // Rounded up to a whole number: a 40.3 by 30 rect gives 80.6, so 81.
  return static_cast<int>(std::ceil(std::max(r.width, r.height) * 2));
}

}  // namespace

engine::Task DownloadPicture(engine::Ref<engine::RawImage> img, std::string url, platform::PictureCache* cache) {
  if (!img) co_return;
  if (cache)
    if (engine::TexturePtr kept = cache->Find(url)) {
      Show(img.get(), std::move(kept));
      co_return;
    }
  const int side = ShownSide(img.get());
  platform::ImageLimits limits = cache ? cache->LimitsFor(side) : platform::ImageLimits{};
  limits.fitSide = side;
  platform::WebResult r = co_await platform::Web().Get(url);
  if (!r.ok()) co_return;
  platform::DecodeResult decoded = co_await platform::DecodeImageAsync(std::move(r.text), "picture", limits);
  // The image may have been destroyed during either wait, so the reference is tested again before
  // it is used.
  if (!decoded || !img) co_return;
  if (cache && !cache->Put(url, decoded.texture)) co_return;
  Show(img.get(), std::move(decoded.texture));
}

void RowPictures::Show(engine::Component& owner, engine::RawImage* img, const std::string& address,
                       engine::TexturePtr blank, platform::PictureCache* cache) {
  if (!img) return;
  const uint64_t key = img->GetInstanceID().Key();
  auto at = std::find_if(tasks_.begin(), tasks_.end(), [key](const auto& p) { return p.first == key; });
  // Without this, a slow answer for the row's former record could arrive late and cover the new
  // picture. It comes before the empty address test, so a row without a picture stops its old
  // fetch too.
  if (at != tasks_.end()) owner.StopTask(at->second);
  img->texture = std::move(blank);
  if (address.empty()) return;
  const engine::Component::TaskHandle h = owner.StartTask(DownloadPicture(img, address, cache));
  // An image keeps one entry, overwritten at each binding, so the list grows with the number of
  // images and not with scrolling.
  if (at != tasks_.end()) at->second = h;
  else tasks_.emplace_back(key, h);
}

}  // namespace arena
