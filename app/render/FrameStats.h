#pragma once
// What a frame cost the GPU side: draw calls and uploads of the last frame.
namespace arena::render {

struct FrameStats {
  int drawCalls = 0;
  int textureUploads = 0;
  int meshUploads = 0;
};

}  // namespace arena::render
