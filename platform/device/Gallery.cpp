/*
 * Hands out picture picks and turns a picked file into a texture. Gallery::Pick forwards the
 * request to the picker service of the current engine, adding a desktop one when there is none. A
 * picker fills in the permission at once, while the path travels through a future that Later
 * resolves from the engine loop. The test picker takes its answers from a queue and can keep some
 * promises back until Release.
 */
#include "platform/device/Gallery.h"

#include "platform/files/Files.h"
#include "platform/image/Image.h"

namespace platform {

namespace {

// Resolves on the loop after `delay` real seconds, never inside Pick.
engine::Future<GalleryPick> Later(std::string path, double delay) {
  engine::Promise<GalleryPick> promise;
  auto future = promise.GetFuture();
  if (auto* e = engine::Engine::Current()) {
    e->Schedule(delay, [promise, path = std::move(path)]() mutable { promise.Resolve({path}); }, true);
  } else {
    // Without an engine there is no loop to wait on, so the future is already resolved when it is
    // returned.
    promise.Resolve({std::move(path)});
  }
  return future;
}

}  // namespace

std::string ToString(GalleryPermission p) {
  switch (p) {
    case GalleryPermission::Denied: return "Denied";
    case GalleryPermission::Granted: return "Granted";
    case GalleryPermission::ShouldAsk: return "ShouldAsk";
  }
  // Reached only by a value outside the enum.
  return "Denied";
}

GalleryStart DesktopGallery::Pick(const GalleryRequest& request) {
  GalleryStart s;
  std::string path = !file.empty() && Files::Exists(file) ? file : std::string();
  if (!file.empty() && path.empty()) engine::Debug::Log("Gallery file not found: " + file);
  s.result = Later(path, 0);
  return s;
}

void TestGallery::NextPath(std::string path, double delay) {
  Answer a;
  a.path = std::move(path);
  a.delay = delay;
  Next(std::move(a));
}

void TestGallery::NextBytes(std::vector<uint8_t> bytes, std::string fileName, double delay) {
  Answer a;
  a.bytes = std::move(bytes);
  a.fileName = std::move(fileName);
  a.delay = delay;
  Next(std::move(a));
}

void TestGallery::NextCancel(double delay) {
  Answer a;
  a.delay = delay;
  Next(std::move(a));
}

GalleryStart TestGallery::Pick(const GalleryRequest& request) {
  requests.push_back(request);
  // With nothing queued the default answer stands: no path, Granted, 0.1 seconds, which the caller
  // sees as a cancel.
  Answer a;
  if (!queue_.empty()) {
    a = std::move(queue_.front());
    queue_.pop_front();
  }
  std::string path = a.path;
  if (!a.bytes.empty()) {
    std::string folder = Files::persistentDataPath() + "/gallery";
    Files::CreateDirectory(folder);
    // The request was counted above, so the first pick writes "1-picked.png" and the second
    // "2-picked.png"; equal names do not overwrite each other.
    path = folder + "/" + std::to_string(requests.size()) + "-" + a.fileName;
    if (auto w = Files::WriteAllBytes(path, a.bytes); !w) {
      engine::Debug::Log("Test gallery could not write " + path + ": " + w.error);
      // A failed write reaches the caller as a cancelled pick.
      path.clear();
    }
  }
  if (a.permission == GalleryPermission::Denied) path.clear();  // a refused picker gives nothing
  GalleryStart s;
  s.permission = a.permission;
  if (a.held) {
    engine::Promise<GalleryPick> promise;
    s.result = promise.GetFuture();
    // The delay of a held answer is not used; only Release resolves it.
    held_.emplace_back(promise, path);
  } else {
    s.result = Later(path, a.delay);
  }
  return s;
}

int TestGallery::Release() {
  // The list is taken out first, so a pick held while these resolve waits for the next Release and
  // does not disturb the loop.
  auto held = std::move(held_);
  held_.clear();
  for (auto& [promise, path] : held) promise.Resolve({path});
  return static_cast<int>(held.size());
}

engine::TexturePtr LoadPicture(const std::string& path, int maxSide, std::string* error) {
  auto read = Files::ReadAllBytes(path);
  if (!read) {
    if (error) *error = read.error;
    return nullptr;
  }
  auto decoded = DecodeImage(read.bytes, path);
  if (!decoded) {
    if (error) *error = decoded.error;
    return nullptr;
  }
  // A limit of 0 or less keeps the full size. With 256, a 512x128 picture is scaled and a 200x100
  // one is returned as decoded.
  if (maxSide > 0 && (decoded.texture->width > maxSide || decoded.texture->height > maxSide))
    return ScaleToLargestSide(*decoded.texture, maxSide);
  return decoded.texture;
}

GalleryPicker* Gallery::service() {
  auto* e = engine::Engine::Current();
  if (!e) return nullptr;
  if (auto* s = e->GetService<GalleryPicker>()) return s;
  return e->AddServiceAs<GalleryPicker>(std::make_unique<DesktopGallery>());
}

GalleryStart Gallery::Pick(const GalleryRequest& request) {
  if (auto* s = service()) return s->Pick(request);
  GalleryStart s;
  s.result = Later({}, 0);
  return s;
}

}  // namespace platform
