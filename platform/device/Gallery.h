#pragma once
// The gallery picker: one picture asked for at a time; the permission result
// comes back at once, the picked file's path later, on the engine loop.
//
//   auto pick = Gallery::Pick({.maxSize = 256});
//   Debug::Log("Permission result: " + ToString(pick.permission));
//   GalleryPick r = co_await std::move(pick.result);   // in a Task
//   if (r.path.empty()) co_return;                     // cancelled
//   auto tex = LoadPicture(r.path, 256);
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "engine/media/Texture2D.h"

namespace platform {

enum class GalleryPermission { Denied, Granted, ShouldAsk };
std::string ToString(GalleryPermission p);  // "Denied", "Granted", "ShouldAsk"

struct GalleryRequest {
  std::string title = "Select a PNG image";
  std::string mimeType = "image/png";
  int maxSize = 256;  // largest side the caller will load the picture at
};

struct GalleryPick {
  std::string path;  // empty: nothing picked (cancelled or refused)
};

struct GalleryStart {
  GalleryPermission permission = GalleryPermission::Granted;
  engine::Future<GalleryPick> result;
};

class GalleryPicker : public engine::EngineService {
 public:
  virtual GalleryStart Pick(const GalleryRequest& request) = 0;
};

// The desktop: picks the file named by a setting (no dialog), or cancels when
// none is set or the file is missing.
class DesktopGallery final : public GalleryPicker {
 public:
  explicit DesktopGallery(std::string file = {}) : file(std::move(file)) {}
  GalleryStart Pick(const GalleryRequest& request) override;
  std::string file;
};

// Tests: each pick takes the next scripted answer (a fixture path, bytes
// written to a file in the data folder, or a cancel), after `delay` seconds.
class TestGallery final : public GalleryPicker {
 public:
  struct Answer {
    std::string path;            // picked file; empty with no bytes: cancelled
    std::vector<uint8_t> bytes;  // written to a file first when not empty
    std::string fileName = "picked.png";
    GalleryPermission permission = GalleryPermission::Granted;
    double delay = 0.1;
    bool held = false;           // stays pending until Release()
  };
  void Next(Answer a) { queue_.push_back(std::move(a)); }
  void NextPath(std::string path, double delay = 0.1);
  void NextBytes(std::vector<uint8_t> bytes, std::string fileName = "picked.png", double delay = 0.1);
  void NextCancel(double delay = 0.1);
  // Delivers the held picks. Returns how many.
  int Release();

  GalleryStart Pick(const GalleryRequest& request) override;
  std::vector<GalleryRequest> requests;  // every Pick, in order
  // Without a scripted answer a pick is cancelled.

 private:
  std::deque<Answer> queue_;
  std::vector<std::pair<engine::Promise<GalleryPick>, std::string>> held_;
};

// Loads a picture file scaled down so neither side exceeds `maxSide`; null
// (with a reason in *error) when it cannot be read or decoded.
engine::TexturePtr LoadPicture(const std::string& path, int maxSide, std::string* error = nullptr);

struct Gallery {
  static GalleryStart Pick(const GalleryRequest& request);
  // The live engine's picker; a desktop one (picking nothing) is added on first use.
  static GalleryPicker* service();
};

}  // namespace platform
