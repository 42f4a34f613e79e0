#pragma once
// The desktop window: SDL2 with an OpenGL renderer (app/render/), or SDL's 2D
// renderer where no OpenGL context can be made. A 9:16 window shows the
// logical screen (720 x 1280) scaled to fill it; when a scene turns the screen
// to landscape (1280 x 720) the window turns with it at the same scale, and
// back, each shape keeping the size the user last gave it (a size of another
// shape than the screen's is letterboxed). It reports the display's dots per
// inch to engine::Screen in canvas units. It clears to the main camera's
// background, draws the world through that camera (engine/media/WorldDraw.h),
// then the UI draw commands on top; maps the mouse to touch 0, Escape to Back
// and typed text to the focused input field; and saves what it shows as a PNG
// read back from the frame. While RunWindow runs, sound goes to the SDL audio
// device (app/SdlAudio.h).
#include <memory>
#include <string>

#include "app/render/FrameStats.h"
#include "app/render/Letterbox.h"
#include "engine/Engine.h"
#include "engine/media/Rect.h"

namespace arena {

struct WindowOptions {
  // False draws with SDL's 2D renderer (as ARENA_RENDERER=sdl does).
  bool openGl = true;
  // The OpenGL version asked for; a context that cannot be had falls back.
  int glMajor = 3, glMinor = 3;
  // Above 0: what Screen::dpi reads instead of the display's own.
  float dpi = 0;
};

class Window {
 public:
  // Opens a window, or returns null with the reason (no display, no font).
  static std::unique_ptr<Window> Open(std::string* error, const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;

  // Feeds pending window events to the engine's input. Returns false once the
  // window has been closed.
  bool PumpEvents(engine::Engine& engine);
  // Draws the live scenes' world and UI and shows the frame.
  void Draw();
  // Saves the last drawn frame (the logical screen area) as a PNG. Returns an
  // empty string, or the reason it failed.
  std::string SavePng(const std::string& path);

  // "opengl" or "sdl".
  const char* rendererName() const;
  // Draw calls and uploads of the last frame.
  const render::FrameStats& stats() const;
  // Frames presented so far: a still UI screen is not presented again each frame.
  uint64_t presentedFrames() const;
  // Off submits every object with a draw call of its own (for comparison).
  void SetBatching(bool on);
  // The window's size in points; SetSize resizes it as a user would.
  void Size(int& w, int& h) const;
  void SetSize(int w, int h);

  struct Impl;

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA rows (top row first) to a PNG file. Returns an empty string or the reason.
std::string WritePng(const std::string& path, int width, int height, const unsigned char* rgba);

}  // namespace arena
