#pragma once
// The window's drawing back ends behind one interface: the OpenGL renderer
// (app/render/GlRenderer) and SDL's 2D renderer as the fallback where no
// OpenGL context can be made. Both draw one frame from the engine's draw
// lists: the world through the main camera, then the UI canvases on top.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "app/render/Fonts.h"
#include "app/render/FrameStats.h"
#include "app/render/Letterbox.h"
#include "engine/media/WorldDraw.h"
#include "engine/ui/UIDraw.h"

namespace arena::render {

struct Frame {
  const std::vector<engine::DrawCommand>* ui = nullptr;
  const std::vector<engine::WorldDrawCommand>* world = nullptr;
  const engine::Camera* camera = nullptr;  // the camera the world list was taken through
  engine::Color background;                // opaque
  Letterbox box;
};

class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  virtual const char* name() const = 0;
  // The drawable size in pixels.
  virtual void OutputSize(int& w, int& h) = 0;
  virtual void Render(const Frame& frame) = 0;
  virtual void Present() = 0;
  // Window pixels of a rectangle (upper-left origin) as RGBA rows, top row
  // first. Empty, or the reason it failed.
  virtual std::string ReadPixels(int x, int y, int w, int h, unsigned char* rgba) = 0;
  // Drops cached pictures of textures that are gone; called now and then.
  virtual void Trim() {}
  // Submit every object with a draw call of its own (the benchmark's baseline).
  virtual void SetBatching(bool) {}

  FrameStats stats;  // of the last Render
};

// A text mesh as a UI text command over its projected block. The estimated
// block is widened away from its anchor so a line a little longer than
// estimated never wraps. False when there is nothing to draw. `out` is
// reused from frame to frame, so its string keeps its capacity.
bool WorldTextAsUi(const engine::WorldDrawCommand& cmd, engine::DrawCommand& out);

std::unique_ptr<FrameRenderer> MakeSdlRenderer(SDL_Window* window, Fonts& fonts, std::string* why);
// Sets the context attributes; call before making the window, as the pixel
// format (depth buffer included) is chosen with it.
void PrepareGlWindow(int major, int minor);
// Needs a window made with SDL_WINDOW_OPENGL. Null with the reason when no
// OpenGL 3.3 core context can be made (`major`.`minor` asks for another).
std::unique_ptr<FrameRenderer> MakeGlRenderer(SDL_Window* window, Fonts& fonts, std::string* why, int major = 3,
                                              int minor = 3);

}  // namespace arena::render
