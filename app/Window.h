#pragma once
// The desktop window: SDL2 with SDL2_ttf. A portrait 9:16 window shows the
// logical screen (720 x 1280, or 1280 x 720 when a scene turns to landscape)
// scaled to fit and letterboxed. It clears to the main camera's background,
// draws the world through that camera (engine/media/WorldDraw.h), then the UI
// draw commands on top; maps the mouse to touch 0, Escape to Back and typed
// text to the focused input field; and saves what it shows as a PNG. While
// RunWindow runs, sound goes to the SDL audio device (app/SdlAudio.h).
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/media/Rect.h"

namespace arena {

// Where the logical screen lands in a window of the given pixel size.
struct Letterbox {
  float scale = 1;
  float offsetX = 0, offsetY = 0;  // window pixels of the logical screen's upper-left corner
  float logicalW = 720, logicalH = 1280;

  static Letterbox Fit(int windowW, int windowH, float logicalW, float logicalH);
  // Logical units (origin lower-left, y up) to window pixels (origin upper-left, y down), and back.
  engine::Vector2 ToWindow(engine::Vector2 logical) const;
  engine::Vector2 ToLogical(engine::Vector2 window) const;
  // A logical rectangle as a window-pixel rectangle (x, y of its upper-left corner).
  engine::Rect ToWindow(const engine::Rect& logical) const;
};

class Window {
 public:
  // Opens a window, or returns null with the reason (no display, no font).
  static std::unique_ptr<Window> Open(std::string* error);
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

  struct Impl;

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Writes RGBA rows (top row first) to a PNG file. Returns an empty string or the reason.
std::string WritePng(const std::string& path, int width, int height, const unsigned char* rgba);

}  // namespace arena
