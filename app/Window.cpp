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
// What a display that cannot tell its dots per inch is taken to have.
constexpr float kDefaultDisplayDpi = 96;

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
  WindowOptions options;
  SDL_Window* window = nullptr;
  Uint32 windowId = 0;  // events of a window closed on a turn are dropped
  render::Fonts fonts;
  std::unique_ptr<render::FrameRenderer> renderer;
  bool glUnavailable = false;  // found once; later windows go straight to SDL's renderer
  bool landscape = false;      // the shape of the open window
  // The window's size in points for each shape (portrait, landscape): what the
  // user last left it at there. A shape not shown yet takes the other turned.
  SDL_Point sizes[2] = {{kWindowW, kWindowH}, {0, 0}};
  std::vector<DrawCommand> commands;
  std::vector<engine::WorldDrawCommand> world;
  // The UI list last presented, and when: a still UI screen (the sign-in
  // panel waiting for a tap) is not drawn again at the full rate.
  std::vector<DrawCommand> presented;
  double presentedAt = -1;
  bool mustDraw = true;  // the window was uncovered, resized or turned
  uint64_t presentedFrames = 0;
  Letterbox box;
  int pixelW = kWindowW, pixelH = kWindowH;
  uint64_t frame = 0;
  bool sdlStarted = false;

  ~Impl() {
    CloseSurface();
    if (sdlStarted) SDL_Quit();
  }

  // An event of the window closed on a turn (events pushed by hand carry no window).
  bool Stale(Uint32 id) const { return id != 0 && id != windowId; }

  static bool ScreenIsLandscape() {
    return engine::Engine::Current() && engine::Screen::width() > engine::Screen::height();
  }

  void CloseSurface() {
    renderer.reset();  // before its window: the GL context is made current on it to be released
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    windowId = 0;
  }

  // Opens a window of the given shape with its renderer, centred on `centre`
  // (window points) when given. Empty, or why it could not.
  std::string OpenSurface(bool wide, const SDL_Point* centre) {
    SDL_Point size = sizes[wide];
    if (size.x <= 0 || size.y <= 0) size = {sizes[!wide].y, sizes[!wide].x};  // the same scale, turned
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (centre) {
      x = centre->x - size.x / 2;
      y = centre->y - size.y / 2;
      // kept on the display it was on
      SDL_Rect usable;
      int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
      if (SDL_GetDisplayUsableBounds(std::max(0, display), &usable) == 0 && usable.w >= size.x && usable.h >= size.y) {
        x = std::clamp(x, usable.x, usable.x + usable.w - size.x);
        y = std::clamp(y, usable.y, usable.y + usable.h - size.y);
      }
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    const char* asked = SDL_getenv("ARENA_RENDERER");
    SDL_Window* made = nullptr;
    std::unique_ptr<render::FrameRenderer> drawer;
    if (options.openGl && !glUnavailable && !(asked && std::string(asked) == "sdl")) {
      std::string glWhy;
      render::PrepareGlWindow(options.glMajor, options.glMinor);
      made = SDL_CreateWindow("Arena", x, y, size.x, size.y, flags | SDL_WINDOW_OPENGL);
      if (made)
        drawer = render::MakeGlRenderer(made, fonts, &glWhy, options.glMajor, options.glMinor);
      else
        glWhy = std::string("no OpenGL window: ") + SDL_GetError();
      if (!drawer) {
        std::cerr << "arena: OpenGL unavailable (" << glWhy << "); drawing with SDL's 2D renderer\n";
        glUnavailable = true;
        if (made) SDL_DestroyWindow(made);
        made = nullptr;
      }
    }
    if (!drawer) {
      made = SDL_CreateWindow("Arena", x, y, size.x, size.y, flags);
      if (!made) return std::string("cannot open a window: ") + SDL_GetError();
      std::string why;
      drawer = render::MakeSdlRenderer(made, fonts, &why);
      if (!drawer) {
        SDL_DestroyWindow(made);
        return why;
      }
    }
    // The new window is up before the old one goes, so a failure keeps the old.
    CloseSurface();
    window = made;
    windowId = SDL_GetWindowID(made);
    renderer = std::move(drawer);
    landscape = wide;
    renderer->OutputSize(pixelW, pixelH);
    ReportDpi();
    SDL_StartTextInput();  // typed text reaches the new window too
    return {};
  }

  // Turns the window when the logical screen has changed shape. A live
  // resize leaves the drawable at its old size for a while on some displays
  // (SDL's offscreen driver always, Xvfb at times) while reporting the new
  // one, which draws frames black or stretched; a new window and renderer of
  // the other shape have the right size at once. Textures, meshes and glyphs are uploaded again as they are
  // drawn. False when no window could be had.
  // The scene's shape differs from the window's: the next draw turns it.
  bool FollowsATurn() const { return window && ScreenIsLandscape() != landscape; }

  bool FollowScreen() {
    if (!window) return false;
    const bool wide = ScreenIsLandscape();
    if (wide == landscape) return true;
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    sizes[landscape] = {w, h};
    const SDL_Point centre{x + w / 2, y + h / 2};
    if (std::string why = OpenSurface(wide, &centre); !why.empty()) {
      std::cerr << "arena: the window could not turn (" << why << ")\n";
      // keeps drawing in the old shape, letterboxed, rather than closing
      landscape = wide;
    }
    return window != nullptr;
  }

  // Screen::dpi counts canvas units per inch, so Screen::width() / dpi is
  // the width of the canvas on the display in inches. A dpi the user set
  // stands instead.
  void ReportDpi() {
    if (!engine::Engine::Current()) return;
    if (options.dpi > 0) {
      engine::Screen::SetDpi(options.dpi);
      return;
    }
    float hdpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetDisplayDPI(display, nullptr, &hdpi, nullptr) != 0 || !(hdpi > 0))
      hdpi = kDefaultDisplayDpi;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window, &winW, &winH);
    renderer->OutputSize(pixelW, pixelH);
    const float logicalW = static_cast<float>(engine::Screen::width());
    Letterbox fit = Letterbox::Fit(pixelW, pixelH, logicalW, static_cast<float>(engine::Screen::height()));
    const float canvasPoints = logicalW * fit.scale * static_cast<float>(winW) / static_cast<float>(std::max(1, pixelW));
    if (canvasPoints > 0) engine::Screen::SetDpi(hdpi * logicalW / canvasPoints);
  }

  // The main camera's clear colour, or the app's background without a camera.
  static Color Background(const engine::Camera* cam) {
    if (cam && (cam->clearFlags == engine::CameraClearFlags::SolidColor ||
                cam->clearFlags == engine::CameraClearFlags::Skybox))
      return cam->backgroundColor;
    return Color::Hex("#0E1A2B");
  }

  // `collectWorld` false: the caller has just collected the world.
  bool Render(bool collectWorld = true) {
    if (!FollowScreen()) return false;
    renderer->OutputSize(pixelW, pixelH);
    box = Letterbox::Fit(pixelW, pixelH, static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
    // The world is collected here, not kept from the last frame: its text
    // commands point into the scene's text meshes.
    if (collectWorld) engine::CollectWorldDraw(world);
    render::Frame f;
    f.ui = &commands;
    f.world = &world;
    f.camera = engine::Camera::main();
    f.background = Background(f.camera);
    f.background.a = 1;  // the window is opaque
    f.box = box;
    renderer->Render(f);
    return true;
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(std::string* error, const WindowOptions& options) {
  auto impl = std::make_unique<Impl>();
  impl->options = options;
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
  if (std::string why = impl->OpenSurface(Impl::ScreenIsLandscape(), nullptr); !why.empty()) return fail(why);
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

const char* Window::rendererName() const { return impl_->renderer->name(); }
const render::FrameStats& Window::stats() const { return impl_->renderer->stats; }
void Window::SetBatching(bool on) { impl_->renderer->SetBatching(on); }

void Window::Size(int& w, int& h) const { SDL_GetWindowSize(impl_->window, &w, &h); }
void Window::SetSize(int w, int h) {
  SDL_SetWindowSize(impl_->window, w, h);
  impl_->ReportDpi();
}

bool Window::PumpEvents(engine::Engine& e) {
  Impl& w = *impl_;
  if (!w.FollowScreen()) return false;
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
        if (w.Stale(ev.window.windowID)) break;
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) e.SetFocus(true);
        else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) e.SetFocus(false);
        else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) e.SetPaused(true);
        else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) e.SetPaused(false);
        else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) w.ReportDpi();
        w.mustDraw = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (w.Stale(ev.button.windowID)) break;
        if (ev.button.button == SDL_BUTTON_LEFT)
          in.PushMouse(logical(ev.button.x, ev.button.y), 0, ev.type == SDL_MOUSEBUTTONDOWN);
        else if (ev.button.button == SDL_BUTTON_RIGHT)
          in.PushMouse(logical(ev.button.x, ev.button.y), 1, ev.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_MOUSEMOTION:
        if (w.Stale(ev.motion.windowID)) break;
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

namespace {

const engine::Texture2D* TextureOf(const DrawCommand& c) {
  if (c.texture) return c.texture.get();
  return c.sprite ? c.sprite->texture.get() : nullptr;
}

// Whether two UI commands draw the same pixels: same place, look, picture
// (and its pixels' version) and text.
bool SameLook(const DrawCommand& a, const DrawCommand& b) {
  if (a.kind != b.kind || a.rect != b.rect || a.color != b.color || a.turned != b.turned ||
      a.clipped != b.clipped || a.sortingOrder != b.sortingOrder || a.object != b.object)
    return false;
  if (a.turned && !std::equal(std::begin(a.quad), std::end(a.quad), std::begin(b.quad))) return false;
  if (a.clipped && a.clipRect != b.clipRect) return false;
  if (a.kind == DrawCommand::Kind::Text)
    return a.text == b.text && a.font == b.font && a.fontSize == b.fontSize && a.bold == b.bold &&
           a.italic == b.italic && a.richText == b.richText && a.alignment == b.alignment;
  const engine::Texture2D* ta = TextureOf(a);
  const engine::Texture2D* tb = TextureOf(b);
  if (a.sprite != b.sprite || a.texture != b.texture || ta != tb || (ta && ta->version != tb->version)) return false;
  if (a.sprite && a.sprite->rect != b.sprite->rect) return false;
  return a.imageType == b.imageType && a.fillMethod == b.fillMethod && a.fillOrigin == b.fillOrigin &&
         a.fillAmount == b.fillAmount && a.fillClockwise == b.fillClockwise && a.preserveAspect == b.preserveAspect &&
         a.cornerRadius == b.cornerRadius && a.uvRect == b.uvRect;
}

}  // namespace

void Window::Draw() {
  Impl& w = *impl_;
  ++w.frame;
  engine::CollectUIDraw(w.commands);
  // A screen of UI alone that looks as it did when last presented is left as
  // it is; a world (a game, whose motion is not compared) is always drawn, and
  // a still screen is drawn again twice a second all the same.
  engine::CollectWorldDraw(w.world);
  const double now = engine::Time::realtimeSinceStartup();
  const bool uiOnly = w.world.empty();
  const bool still = uiOnly && !w.mustDraw && w.presentedAt >= 0 && now - w.presentedAt < 0.5 &&
                     !w.FollowsATurn() && w.commands.size() == w.presented.size() &&
                     std::equal(w.commands.begin(), w.commands.end(), w.presented.begin(), SameLook);
  if (still) return;
  if (!w.Render(false)) return;
  w.renderer->Present();
  ++w.presentedFrames;
  if (uiOnly) {
    w.presented = w.commands;
    w.presentedAt = now;
  } else {
    w.presentedAt = -1;
  }
  w.mustDraw = false;
  if (w.frame % 60 == 0) w.renderer->Trim();
}

uint64_t Window::presentedFrames() const { return impl_->presentedFrames; }

std::string Window::SavePng(const std::string& path) {
  Impl& w = *impl_;
  // Drawn again into the back buffer: what was presented may be gone.
  if (!w.Render()) return "the window is closed";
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
  WindowOptions wo;
  wo.dpi = o.dpi;
  std::unique_ptr<Window> w = Window::Open(&why, wo);
  if (!w) {
    std::cerr << "arena: " << why << "; running headless\n";
    return StartHeadless(e, o, script);
  }
  // Sound while the window is open; the silent back end again before SDL
  // shuts down with the window.
  InstallSdlAudio();
  struct SilentOnExit {
    ~SilentOnExit() { engine::AudioListener::SetBackend(nullptr); }
  } silentOnExit;
  if (std::string error = PrepareEngine(e, o); !error.empty()) {
    std::cerr << "arena: " << error << "\n";
    return kExitUsage;
  }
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
    if (e.quitRequested() || StopRequested()) return kExitOk;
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
