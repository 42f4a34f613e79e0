#pragma once
// Decodes pictures from the network on a worker thread, so a large one does
// not hold up frames. The worker touches only the bytes it was given and the
// texture it makes; the frame loop hands each result to its task, so engine
// state is touched from the frame thread alone.
//
//   platform::DecodeResult d = co_await platform::DecodeImageAsync(std::move(r.text), "avatar");
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Task.h"
#include "platform/image/Image.h"

namespace platform {

class ImageDecoder final : public engine::EngineService {
 public:
  ImageDecoder();
  ~ImageDecoder() override;  // waits for the picture being decoded, drops the rest
  engine::Future<DecodeResult> Decode(std::string bytes, std::string name, ImageLimits limits = {});
  void BeginFrame() override;  // hands finished pictures to their tasks
  int pending() const;

  struct Core;

 private:
  std::unique_ptr<Core> core_;
};

// Through the live engine's decoder; without one the picture is decoded at
// once (tests step frames without a worker).
engine::Future<DecodeResult> DecodeImageAsync(std::string bytes, std::string name, ImageLimits limits = {});

}  // namespace platform
