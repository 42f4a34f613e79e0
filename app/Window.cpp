#include "app/Window.h"

#include <SDL.h>
#include <SDL_ttf.h>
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

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kWindowW = 450, kWindowH = 800;  // 9:16, fits a laptop screen

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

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
  SDL_Renderer* renderer = nullptr;
  std::map<std::tuple<bool, bool, int>, TTF_Font*> fonts;
  struct CachedTexture {
    std::weak_ptr<engine::Texture2D> source;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    const void* pixels = nullptr;
  };
  std::unordered_map<const engine::Texture2D*, CachedTexture> textures;
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t usedFrame = 0;
  };
  std::unordered_map<std::string, CachedText> texts;
  std::vector<DrawCommand> commands;
  std::vector<engine::WorldDrawCommand> world;
  std::vector<SDL_Vertex> vertices;  // scratch for quads and ellipses
  DrawCommand worldText;             // a text mesh as a UI text command, reused
  Letterbox box;
  int pixelW = kWindowW, pixelH = kWindowH;
  uint64_t frame = 0;
  bool ttfStarted = false, sdlStarted = false;

  ~Impl() {
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : textures) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (ttfStarted) TTF_Quit();
    if (sdlStarted) SDL_Quit();
  }

  TTF_Font* Font(bool bold, bool italic, int px) {
    px = std::clamp(px, 4, 400);
    auto key = std::make_tuple(bold, italic, px);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, px);
    if (f && italic) TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
    fonts[key] = f;
    return f;
  }

  SDL_Texture* TextureOf(const engine::TexturePtr& tex) {
    if (!tex || tex->width <= 0 || tex->height <= 0 ||
        tex->rgba.size() < static_cast<size_t>(tex->width) * tex->height * 4)
      return nullptr;
    CachedTexture& c = textures[tex.get()];
    // A new texture at a freed one's address, or new pixels, uploads again.
    bool stale = c.source.lock() != tex || c.width != tex->width || c.height != tex->height ||
                 c.pixels != tex->rgba.data();
    if (c.texture && !stale) return c.texture;
    if (c.texture) SDL_DestroyTexture(c.texture);
    c = {};
    c.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex->width, tex->height);
    if (!c.texture) return nullptr;
    // Texture2D keeps its bottom row first; SDL wants the top row first.
    std::vector<uint8_t> flipped(tex->rgba.size());
    const size_t row = static_cast<size_t>(tex->width) * 4;
    for (int y = 0; y < tex->height; ++y)
      std::copy_n(&tex->rgba[static_cast<size_t>(tex->height - 1 - y) * row], row, &flipped[static_cast<size_t>(y) * row]);
    SDL_UpdateTexture(c.texture, nullptr, flipped.data(), static_cast<int>(row));
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    c.source = tex;
    c.width = tex->width;
    c.height = tex->height;
    c.pixels = tex->rgba.data();
    return c.texture;
  }

  // A run of text rendered white; colour is applied when drawn.
  CachedText* TextPiece(const std::string& s, bool bold, bool italic, int px) {
    std::string key = std::to_string(px) + (bold ? "b" : "r") + (italic ? "i" : "n") + s;
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.usedFrame = frame;
      return &it->second;
    }
    TTF_Font* f = Font(bold, italic, px);
    if (!f) return nullptr;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surf) return nullptr;
    CachedText t;
    t.texture = SDL_CreateTextureFromSurface(renderer, surf);
    t.w = surf->w;
    t.h = surf->h;
    t.usedFrame = frame;
    SDL_FreeSurface(surf);
    if (!t.texture) return nullptr;
    return &(texts[key] = t);
  }

  void DropUnusedTexts() {
    for (auto it = texts.begin(); it != texts.end();) {
      if (frame - it->second.usedFrame > 120) {
        SDL_DestroyTexture(it->second.texture);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.source.expired()) {
        SDL_DestroyTexture(it->second.texture);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }

  void SetColor(Color c) { SDL_SetRenderDrawColor(renderer, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)); }

  void FillRect(const SDL_Rect& r, Color c) {
    SetColor(c);
    SDL_RenderFillRect(renderer, &r);
  }

  // A pie of the rectangle from the fill origin, for radial fills (spinners, timers).
  void DrawRadial(const Rect& dst, const DrawCommand& cmd, SDL_Texture* tex, const SDL_FRect& uv) {
    const int segments = 48;
    float sweep = 360.f * std::clamp(cmd.fillAmount, 0.f, 1.f);
    if (cmd.fillMethod == engine::Image::FillMethod::Radial180) sweep *= 0.5f;
    if (cmd.fillMethod == engine::Image::FillMethod::Radial90) sweep *= 0.25f;
    // origin 0 bottom, 1 right, 2 top, 3 left; angles in window space, clockwise positive
    static const float kStart[] = {90, 0, -90, 180};
    float start = kStart[std::clamp(cmd.fillOrigin, 0, 3)];
    float cx = dst.x + dst.width / 2, cy = dst.y + dst.height / 2;
    float rx = dst.width / 2, ry = dst.height / 2;
    SDL_Color col{Byte(cmd.color.r), Byte(cmd.color.g), Byte(cmd.color.b), Byte(cmd.color.a)};
    auto vertex = [&](float x, float y) {
      float u = uv.x + (x - dst.x) / std::max(1.f, dst.width) * uv.w;
      float v = uv.y + (y - dst.y) / std::max(1.f, dst.height) * uv.h;
      return SDL_Vertex{{x, y}, col, {u, v}};
    };
    std::vector<SDL_Vertex> verts;
    for (int i = 0; i < segments; ++i) {
      float a0 = (start + sweep * i / segments) * static_cast<float>(M_PI) / 180.f;
      float a1 = (start + sweep * (i + 1) / segments) * static_cast<float>(M_PI) / 180.f;
      // points on the rectangle's boundary along each ray
      auto edge = [&](float a) {
        float dx = std::cos(a), dy = std::sin(a);
        float t = std::min(std::abs(dx) > 1e-6f ? rx / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? ry / std::abs(dy) : 1e9f);
        return vertex(cx + dx * t, cy + dy * t);
      };
      verts.push_back(vertex(cx, cy));
      verts.push_back(edge(a0));
      verts.push_back(edge(a1));
    }
    SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
  }

  void DrawImage(const DrawCommand& cmd, SDL_Texture* tex, SDL_FRect uv, float texW, float texH) {
    Rect dst = box.ToWindow(cmd.rect);
    if (tex && cmd.preserveAspect && texW > 0 && texH > 0) {
      float aspect = (uv.w * texW) / std::max(1e-6f, uv.h * texH);
      float w = dst.width, h = dst.height;
      if (w / std::max(1e-6f, h) > aspect) w = h * aspect;
      else h = w / aspect;
      dst = {dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h};
    }
    if (cmd.imageType == engine::Image::Type::Filled) {
      using FM = engine::Image::FillMethod;
      float f = std::clamp(cmd.fillAmount, 0.f, 1.f);
      if (f <= 0) return;
      if (cmd.fillMethod == FM::Horizontal) {
        float w = dst.width * f;
        if (cmd.fillOrigin == 1) { dst.x += dst.width - w; uv.x += uv.w * (1 - f); }
        dst.width = w;
        uv.w *= f;
      } else if (cmd.fillMethod == FM::Vertical) {
        float h = dst.height * f;
        if (cmd.fillOrigin == 0) { dst.y += dst.height - h; uv.y += uv.h * (1 - f); }  // from the bottom
        dst.height = h;
        uv.h *= f;
      } else if (f < 1) {
        if (tex) {
          SDL_SetTextureColorMod(tex, Byte(cmd.color.r), Byte(cmd.color.g), Byte(cmd.color.b));
          SDL_SetTextureAlphaMod(tex, Byte(cmd.color.a));
        }
        DrawRadial(dst, cmd, tex, uv);
        return;
      }
    }
    SDL_Rect d = ToSdl(dst);
    if (!tex) {
      FillRect(d, cmd.color);
      return;
    }
    SDL_Rect src{static_cast<int>(uv.x * texW), static_cast<int>(uv.y * texH),
                 std::max(1, static_cast<int>(uv.w * texW)), std::max(1, static_cast<int>(uv.h * texH))};
    SDL_SetTextureColorMod(tex, Byte(cmd.color.r), Byte(cmd.color.g), Byte(cmd.color.b));
    SDL_SetTextureAlphaMod(tex, Byte(cmd.color.a));
    SDL_RenderCopy(renderer, tex, &src, &d);
  }

  struct Piece {
    CachedText* text;
    Color color;
    int width;
  };

  void DrawText(const DrawCommand& cmd) {
    if (cmd.text.empty()) return;
    Rect dst = box.ToWindow(cmd.rect);
    const int basePx = std::max(1, static_cast<int>(std::lround(cmd.fontSize * box.scale)));
    const bool bold = cmd.bold || cmd.font.find("Bold") != std::string::npos;
    std::vector<engine::RichText::Span> spans;
    if (cmd.richText) spans = engine::RichText::Parse(cmd.text);
    else spans.push_back({cmd.text, std::nullopt, false, false, 0});

    // Lay the words out in lines no wider than the rectangle.
    std::vector<std::vector<Piece>> lines(1);
    std::vector<int> widths(1, 0);
    int lineHeight = 0;
    if (TTF_Font* f = Font(bold, false, basePx)) lineHeight = TTF_FontLineSkip(f);
    const int maxW = std::max(1, static_cast<int>(dst.width));
    for (auto& span : spans) {
      Color c = span.color ? *span.color : cmd.color;
      c.a *= cmd.color.a;
      int px = span.size > 0 ? std::max(1, static_cast<int>(std::lround(span.size * box.scale))) : basePx;
      bool b = bold || span.bold, it = cmd.italic || span.italic;
      if (TTF_Font* f = Font(b, it, px)) lineHeight = std::max(lineHeight, TTF_FontLineSkip(f));
      size_t pos = 0;
      const std::string& s = span.text;
      while (pos < s.size()) {
        if (s[pos] == '\n') {
          lines.emplace_back();
          widths.push_back(0);
          ++pos;
          continue;
        }
        // a word with the spaces after it
        size_t end = pos;
        while (end < s.size() && s[end] != ' ' && s[end] != '\n') ++end;
        while (end < s.size() && s[end] == ' ') ++end;
        std::string word = s.substr(pos, end - pos);
        pos = end;
        CachedText* t = TextPiece(word, b, it, px);
        if (!t) continue;
        if (widths.back() > 0 && widths.back() + t->w > maxW) {
          lines.emplace_back();
          widths.push_back(0);
        }
        lines.back().push_back({t, c, t->w});
        widths.back() += t->w;
      }
    }
    // TextAnchor runs upper, middle, lower rows of left, centre, right
    const int col = static_cast<int>(cmd.alignment) % 3, row = static_cast<int>(cmd.alignment) / 3;
    const int total = lineHeight * static_cast<int>(lines.size());
    float y = dst.y;
    if (row == 1) y = dst.y + (dst.height - total) / 2;
    if (row == 2) y = dst.y + dst.height - total;
    for (size_t i = 0; i < lines.size(); ++i) {
      float x = dst.x;
      if (col == 1) x = dst.x + (dst.width - widths[i]) / 2;
      if (col == 2) x = dst.x + dst.width - widths[i];
      for (const Piece& p : lines[i]) {
        SDL_Rect d{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)) + (lineHeight - p.text->h) / 2,
                   p.text->w, p.text->h};
        SDL_SetTextureColorMod(p.text->texture, Byte(p.color.r), Byte(p.color.g), Byte(p.color.b));
        SDL_SetTextureAlphaMod(p.text->texture, Byte(p.color.a));
        SDL_RenderCopy(renderer, p.text->texture, nullptr, &d);
        x += p.width;
      }
      y += lineHeight;
    }
  }

  static SDL_Color ColorOf(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

  // A sprite as its quad on screen, so turned and flipped sprites show as they are.
  void DrawSpriteQuad(const engine::WorldDrawCommand& cmd) {
    SDL_Texture* tex = cmd.sprite ? TextureOf(cmd.sprite->texture) : nullptr;
    float u0 = 0, u1 = 1, vBottom = 1, vTop = 0;
    if (tex) {
      float tw = static_cast<float>(cmd.sprite->texture->width), th = static_cast<float>(cmd.sprite->texture->height);
      const Rect& r = cmd.sprite->rect;  // counted from the bottom row; SDL counts from the top
      u0 = r.x / tw;
      u1 = (r.x + r.width) / tw;
      vBottom = (th - r.y) / th;
      vTop = (th - r.y - r.height) / th;
    }
    if (cmd.flipX) std::swap(u0, u1);
    if (cmd.flipY) std::swap(vBottom, vTop);
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    SDL_Color col = ColorOf(cmd.color);
    vertices.clear();
    for (int i : {0, 1, 2, 0, 2, 3}) {
      Vector2 p = box.ToWindow(cmd.quad[i]);
      vertices.push_back({{p.x, p.y}, col, uv[i]});
    }
    SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
  }

  void DrawEllipse(const Rect& dst, Color c, SDL_Texture* tex) {
    const int segments = 48;
    float cx = dst.x + dst.width / 2, cy = dst.y + dst.height / 2, rx = dst.width / 2, ry = dst.height / 2;
    SDL_Color col = ColorOf(c);
    auto at = [&](float a) {
      float dx = std::cos(a), dy = std::sin(a);
      return SDL_Vertex{{cx + dx * rx, cy + dy * ry}, col, {0.5f + dx / 2, 0.5f + dy / 2}};
    };
    vertices.clear();
    for (int i = 0; i < segments; ++i) {
      float a0 = 2 * static_cast<float>(M_PI) * i / segments, a1 = 2 * static_cast<float>(M_PI) * (i + 1) / segments;
      vertices.push_back({{cx, cy}, col, {0.5f, 0.5f}});
      vertices.push_back(at(a0));
      vertices.push_back(at(a1));
    }
    SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
  }

  // Text meshes go through the UI text layout. The estimated block is widened
  // away from its anchor so a line a little longer than estimated never wraps.
  void DrawWorldText(const engine::WorldDrawCommand& cmd) {
    if (cmd.text.empty() || cmd.fontSize <= 0) return;
    int col = static_cast<int>(cmd.anchor) % 3, row = static_cast<int>(cmd.anchor) / 3;
    Rect r = cmd.rect;
    float extra = r.width;
    if (col == 0) r.width += extra;
    if (col == 1) { r.x -= extra / 2; r.width += extra; }
    if (col == 2) { r.x -= extra; r.width += extra; }
    DrawCommand& t = worldText;
    t.kind = DrawCommand::Kind::Text;
    t.rect = r;
    t.color = cmd.color;
    t.text.assign(cmd.text.data(), cmd.text.size());
    // a line of the sans font is about 1.17 of its size
    t.fontSize = std::max(1, static_cast<int>(std::lround(cmd.fontSize / 1.17f)));
    t.bold = cmd.fontStyle == engine::FontStyle::Bold || cmd.fontStyle == engine::FontStyle::BoldAndItalic;
    t.italic = cmd.fontStyle == engine::FontStyle::Italic || cmd.fontStyle == engine::FontStyle::BoldAndItalic;
    t.richText = true;
    t.alignment = static_cast<engine::TextAnchor>(row * 3 + col);
    DrawText(t);
  }

  void DrawWorld(const SDL_Rect& screen) {
    using Kind = engine::WorldDrawCommand::Kind;
    SDL_RenderSetClipRect(renderer, &screen);
    for (const engine::WorldDrawCommand& cmd : world) {
      switch (cmd.kind) {
        case Kind::Sprite:
          if (cmd.hasQuad) {
            DrawSpriteQuad(cmd);
          } else {
            FillRect(ToSdl(box.ToWindow(cmd.rect)), cmd.color);
          }
          break;
        case Kind::Rectangle: {
          SDL_Rect d = ToSdl(box.ToWindow(cmd.rect));
          if (SDL_Texture* tex = TextureOf(cmd.texture)) {
            SDL_SetTextureColorMod(tex, Byte(cmd.color.r), Byte(cmd.color.g), Byte(cmd.color.b));
            SDL_SetTextureAlphaMod(tex, Byte(cmd.color.a));
            SDL_RenderCopy(renderer, tex, nullptr, &d);
          } else {
            FillRect(d, cmd.color);
          }
          break;
        }
        case Kind::Ellipse:
          DrawEllipse(box.ToWindow(cmd.rect), cmd.color, TextureOf(cmd.texture));
          break;
        case Kind::Text:
          DrawWorldText(cmd);
          break;
      }
    }
  }

  // The main camera's clear colour, or the app's background without a camera.
  static Color Background() {
    if (engine::Camera* cam = engine::Camera::main()) {
      if (cam->clearFlags == engine::CameraClearFlags::SolidColor || cam->clearFlags == engine::CameraClearFlags::Skybox)
        return cam->backgroundColor;
    }
    return Color::Hex("#0E1A2B");
  }

  void Render() {
    SDL_GetRendererOutputSize(renderer, &pixelW, &pixelH);
    box = Letterbox::Fit(pixelW, pixelH, static_cast<float>(engine::Screen::width()),
                         static_cast<float>(engine::Screen::height()));
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect screen = ToSdl(box.ToWindow(Rect(0, 0, box.logicalW, box.logicalH)));
    Color bg = Background();
    bg.a = 1;  // the window is opaque
    FillRect(screen, bg);
    // The world is collected here, not kept from the last frame: its text
    // commands point into the scene's text meshes.
    engine::CollectWorldDraw(world);
    DrawWorld(screen);
    // UI canvases are overlays on top of the world.
    for (const DrawCommand& cmd : commands) {
      SDL_Rect clip = screen;
      if (cmd.clipped) {
        SDL_Rect within = ToSdl(box.ToWindow(cmd.clipRect));
        if (!SDL_IntersectRect(&screen, &within, &clip)) continue;
      }
      SDL_RenderSetClipRect(renderer, &clip);
      switch (cmd.kind) {
        case DrawCommand::Kind::Image: {
          SDL_Texture* tex = cmd.sprite ? TextureOf(cmd.sprite->texture) : nullptr;
          if (tex) {
            float tw = static_cast<float>(cmd.sprite->texture->width), th = static_cast<float>(cmd.sprite->texture->height);
            const Rect& r = cmd.sprite->rect;
            // sprite rectangles count from the bottom row
            SDL_FRect uv{r.x / tw, (th - r.y - r.height) / th, r.width / tw, r.height / th};
            DrawImage(cmd, tex, uv, tw, th);
          } else {
            DrawImage(cmd, nullptr, {0, 0, 1, 1}, 0, 0);
          }
          break;
        }
        case DrawCommand::Kind::RawImage: {
          SDL_Texture* tex = TextureOf(cmd.texture);
          float tw = tex ? static_cast<float>(cmd.texture->width) : 0, th = tex ? static_cast<float>(cmd.texture->height) : 0;
          const Rect& u = cmd.uvRect;
          DrawImage(cmd, tex, {u.x, 1 - u.y - u.height, u.width, u.height}, tw, th);
          break;
        }
        case DrawCommand::Kind::Text:
          DrawText(cmd);
          break;
      }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(std::string* error) {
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
  if (TTF_Init() != 0) return fail(std::string("fonts unavailable: ") + TTF_GetError());
  impl->ttfStarted = true;
  if (!impl->Font(false, false, 32) || !impl->Font(true, false, 32))
    return fail(std::string("cannot open the DejaVu fonts: ") + TTF_GetError());
  impl->window = SDL_CreateWindow("Arena", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowW, kWindowH,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) return fail(std::string("cannot open a window: ") + SDL_GetError());
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) return fail(std::string("cannot draw in the window: ") + SDL_GetError());
  SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
  SDL_StartTextInput();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::PumpEvents(engine::Engine& e) {
  Impl& w = *impl_;
  engine::InputService& in = engine::InputService::Get();
  // Mouse coordinates come in window points; the letterbox is in pixels.
  int winW = 1, winH = 1;
  SDL_GetWindowSize(w.window, &winW, &winH);
  SDL_GetRendererOutputSize(w.renderer, &w.pixelW, &w.pixelH);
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
  SDL_RenderPresent(w.renderer);
  if (w.frame % 60 == 0) w.DropUnusedTexts();
}

std::string Window::SavePng(const std::string& path) {
  Impl& w = *impl_;
  // Drawn again into the back buffer: what was presented may be gone.
  w.Render();
  SDL_Rect area = ToSdl(w.box.ToWindow(Rect(0, 0, w.box.logicalW, w.box.logicalH)));
  if (area.w <= 0 || area.h <= 0) return "the window has no area";
  std::vector<unsigned char> pixels(static_cast<size_t>(area.w) * area.h * 4);
  if (SDL_RenderReadPixels(w.renderer, &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), area.w * 4) != 0)
    return std::string("cannot read the window: ") + SDL_GetError();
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
