#include "app/Window.h"

#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/App.h"
#include "app/Script.h"
#include "app/SdlAudio.h"
#include "app/render/FrameRenderer.h"
#include "engine/input/Input.h"
#include "engine/media/Camera.h"
#include "engine/media/Screen.h"
#include "engine/media/WorldDraw.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIDraw.h"

namespace arena {

using engine::Color;
using engine::DrawCommand;
using engine::Rect;
using engine::Vector2;

namespace {

constexpr int kWindowW = 450, kWindowH = 800;  // 9:16, fits a laptop screen

SDL_Rect ToSdl(const Rect& r) {
  int x0 = static_cast<int>(std::floor(r.x + 0.5f)), y0 = static_cast<int>(std::floor(r.y + 0.5f));
  int x1 = static_cast<int>(std::floor(r.x + r.width + 0.5f)), y1 = static_cast<int>(std::floor(r.y + r.height + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

engine::KeyCode KeyOf(SDL_Keycode k) {
  using engine::KeyCode;
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
  }
}

}  // namespace

// ---------------------------------------------------------------- letterbox

Letterbox Letterbox::Fit(int windowW, int windowH, float logicalW, float logicalH) {
  Letterbox lb;
  lb.logicalW = logicalW > 0 ? logicalW : 720;
  lb.logicalH = logicalH > 0 ? logicalH : 1280;
  if (windowW <= 0 || windowH <= 0) return lb;
  lb.scale = std::min(windowW / lb.logicalW, windowH / lb.logicalH);
  lb.offsetX = (windowW - lb.logicalW * lb.scale) / 2;
  lb.offsetY = (windowH - lb.logicalH * lb.scale) / 2;
  return lb;
}

Vector2 Letterbox::ToWindow(Vector2 p) const {
  return {offsetX + p.x * scale, offsetY + (logicalH - p.y) * scale};
}

Vector2 Letterbox::ToLogical(Vector2 w) const {
  return {(w.x - offsetX) / scale, logicalH - (w.y - offsetY) / scale};
}

Rect Letterbox::ToWindow(const Rect& r) const {
  Vector2 topLeft = ToWindow(Vector2{r.x, r.y + r.height});
  return {topLeft.x, topLeft.y, r.width * scale, r.height * scale};
}

// ---------------------------------------------------------------- PNG

std::string WritePng(const std::string& path, int width, int height, const unsigned char* rgba) {
  if (width <= 0 || height <= 0 || !rgba) return "nothing to save";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "cannot write '" + path + "'";
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    std::fclose(f);
    return "out of memory";
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return "writing '" + path + "' failed";
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<png_bytep>(rgba + static_cast<size_t>(y) * width * 4));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) return "writing '" + path + "' failed";
  return {};
}

// ---------------------------------------------------------------- window

struct Window::Impl {
  SDL_Window* window = nullptr;
  render::Fonts fonts;
  std::unique_ptr<render::FrameRenderer> renderer;
  std::vector<DrawCommand> commands;
  std::vector<engine::WorldDrawCommand> world;
  Letterbox box;
  int pixelW = kWindowW, pixelH = kWindowH;
  uint64_t frame = 0;
  bool sdlStarted = false;

  ~Impl() {
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();
  }

  // The main camera's clear colour, or the app's background without a camera.
  static Color Background(const engine::Camera* cam) {
    if (cam && (cam->clearFlags == engine::CameraClearFlags::SolidColor ||
                cam->clearFlags == engine::CameraClearFlags::Skybox))
      return cam->backgroundColor;
    return Color::Hex("#0E1A2B");
  }

  void Render() {
    renderer->OutputSize(pixelW, pixelH);
    box = Letterbox::Fit(pixelW, pixelH, static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
    // The world is collected here, not kept from the last frame: its text
    // commands point into the scene's text meshes.
    engine::CollectWorldDraw(world);
    render::Frame f;
    f.ui = &commands;
    f.world = &world;
    f.camera = engine::Camera::main();
    f.background = Background(f.camera);
    f.background.a = 1;  // the window is opaque
    f.box = box;
    renderer->Render(f);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(std::string* error, const WindowOptions& options) {
  auto impl = std::make_unique<Impl>();
  auto fail = [&](std::string why) -> std::unique_ptr<Window> {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("no display: ") + SDL_GetError());
  impl->sdlStarted = true;
  // SDL falls back to an invisible display of its own when there is no real
  // one; that is headless unless someone asked for it (SDL_VIDEODRIVER=offscreen
  // still gives screenshots without a display).
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER"))
    return fail("no display could be opened");
  if (std::string why = impl->fonts.Open(); !why.empty()) return fail(why);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  const char* asked = SDL_getenv("ARENA_RENDERER");
  std::string glWhy = "switched off";
  if (options.openGl && !(asked && std::string(asked) == "sdl")) {
    render::PrepareGlWindow(options.glMajor, options.glMinor);
    impl->window = SDL_CreateWindow("Arena", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowW, kWindowH,
                                    flags | SDL_WINDOW_OPENGL);
    if (impl->window)
      impl->renderer = render::MakeGlRenderer(impl->window, impl->fonts, &glWhy, options.glMajor, options.glMinor);
    else
      glWhy = std::string("no OpenGL window: ") + SDL_GetError();
    if (!impl->renderer) {
      std::cerr << "arena: OpenGL unavailable (" << glWhy << "); drawing with SDL's 2D renderer\n";
      if (impl->window) SDL_DestroyWindow(impl->window);
      impl->window = nullptr;
    }
  }
  if (!impl->renderer) {
    impl->window = SDL_CreateWindow("Arena", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowW, kWindowH, flags);
    if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
    std::string why;
    impl->renderer = render::MakeSdlRenderer(impl->window, impl->fonts, &why);
    if (!impl->renderer) return fail(why);
  }
  SDL_StartTextInput();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

const char* Window::rendererName() const { return impl_->renderer->name(); }
const render::FrameStats& Window::stats() const { return impl_->renderer->stats; }
void Window::SetBatching(bool on) { impl_->renderer->SetBatching(on); }

bool Window::PumpEvents(engine::Engine& e) {
  Impl& w = *impl_;
  engine::InputService& in = engine::InputService::Get();
  // Mouse coordinates come in window points; the letterbox is in pixels.
  int winW = 1, winH = 1;
  SDL_GetWindowSize(w.window, &winW, &winH);
  w.renderer->OutputSize(w.pixelW, w.pixelH);
  w.box = Letterbox::Fit(w.pixelW, w.pixelH, static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
  const float sx = static_cast<float>(w.pixelW) / std::max(1, winW), sy = static_cast<float>(w.pixelH) / std::max(1, winH);
  auto logical = [&](int x, int y) { return w.box.ToLogical({x * sx, y * sy}); };
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) e.SetFocus(true);
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) e.SetFocus(false);
        else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) e.SetPaused(true);
        else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) e.SetPaused(false);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (ev.button.button == SDL_BUTTON_LEFT)
          in.PushMouse(logical(ev.button.x, ev.button.y), 0, ev.type == SDL_MOUSEBUTTONDOWN);
        else if (ev.button.button == SDL_BUTTON_RIGHT)
          in.PushMouse(logical(ev.button.x, ev.button.y), 1, ev.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEMOTION:
        in.PushMouse(logical(ev.motion.x, ev.motion.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (ev.key.repeat) break;
        engine::KeyCode k = KeyOf(ev.key.keysym.sym);
        if (k != engine::KeyCode::None) in.PushKey(k, ev.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT:
        in.PushText(ev.text.text);
        break;
      default:
        break;
    }
  }
  return true;
}

void Window::Draw() {
  Impl& w = *impl_;
  ++w.frame;
  engine::CollectUIDraw(w.commands);
  w.Render();
  w.renderer->Present();
  if (w.frame % 60 == 0) w.renderer->Trim();
}

std::string Window::SavePng(const std::string& path) {
  Impl& w = *impl_;
  // Drawn again into the back buffer: what was presented may be gone.
  w.Render();
  SDL_Rect area = ToSdl(w.box.ToWindow(Rect(0, 0, w.box.logicalW, w.box.logicalH)));
  if (area.w <= 0 || area.h <= 0) return "the window has no area";
  std::vector<unsigned char> pixels(static_cast<size_t>(area.w) * area.h * 4);
  if (std::string why = w.renderer->ReadPixels(area.x, area.y, area.w, area.h, pixels.data()); !why.empty()) return why;
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
  return WritePng(path, area.w, area.h, pixels.data());
}

// ---------------------------------------------------------------- loop

int RunWindow(engine::Engine& e, const AppOptions& o, Script* script) {
  std::string why;
  std::unique_ptr<Window> w = Window::Open(&why);
  if (!w) {
    std::cerr << "arena: " << why << "; running headless\n";
    return RunHeadless(e, o, script);
  }
  // Sound while the window is open; the silent back end again before SDL
  // shuts down with the window.
  InstallSdlAudio();
  struct SilentOnExit {
    ~SilentOnExit() { engine::AudioListener::SetBackend(nullptr); }
  } silentOnExit;
  if (script) {
    script->SetScreenshot([&w, &o](const std::string& file) -> std::string {
      std::filesystem::path p(file);
      if (p.is_relative() && !o.screenshotDir.empty()) p = std::filesystem::path(o.screenshotDir) / p;
      std::error_code ec;
      if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
      return w->SavePng(p.string());
    });
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (;;) {
    if (!w->PumpEvents(e)) {
      e.Quit();
      return kExitOk;
    }
    if (script) {
      Script::Status st = script->Advance(e);
      if (st == Script::Status::Done) return kExitOk;
      if (st == Script::Status::Failed) {
        std::cerr << "script " << o.script << ": " << script->failure() << "\n";
        return kExitFailed;
      }
    }
    if (e.quitRequested()) return kExitOk;
    auto now = Clock::now();
    e.Step(std::chrono::duration<double>(now - last).count());
    last = now;
    w->Draw();
    // Without vertical sync (a virtual display) keep to the target rate.
    int fps = engine::Application::targetFrameRate() > 0 ? engine::Application::targetFrameRate() : 60;
    auto spent = Clock::now() - now;
    auto budget = std::chrono::duration<double>(1.0 / fps);
    if (spent < budget)
      SDL_Delay(static_cast<Uint32>(std::chrono::duration<double, std::milli>(budget - spent).count()));
  }
}

}  // namespace arena
