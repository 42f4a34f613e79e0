#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/FrameRenderer.h"
#include "engine/ui/RichText.h"

namespace arena::render {

using engine::Color;
using engine::DrawCommand;
using engine::Rect;
using engine::Vector2;

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

SDL_Rect ToSdl(const Rect& r) {
  int x0 = static_cast<int>(std::floor(r.x + 0.5f)), y0 = static_cast<int>(std::floor(r.y + 0.5f));
  int x1 = static_cast<int>(std::floor(r.x + r.width + 0.5f)), y1 = static_cast<int>(std::floor(r.y + r.height + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// SDL's 2D renderer: upright rectangles, text runs rendered whole, meshes as
// the flat shapes around their projection. Kept for machines without OpenGL.
class SdlRenderer final : public FrameRenderer {
 public:
  SDL_Renderer* renderer = nullptr;
  Fonts* fonts = nullptr;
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
  const std::vector<engine::WorldDrawCommand>* worldList = nullptr;
  std::vector<SDL_Vertex> vertices;  // scratch for quads and ellipses
  DrawCommand worldText;             // a text mesh as a UI text command, reused
  Letterbox box;
  uint64_t frame = 0;

  ~SdlRenderer() override {
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : textures) SDL_DestroyTexture(t.texture);
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  const char* name() const override { return "sdl"; }
  void OutputSize(int& w, int& h) override { SDL_GetRendererOutputSize(renderer, &w, &h); }
  void Present() override { SDL_RenderPresent(renderer); }
  std::string ReadPixels(int x, int y, int w, int h, unsigned char* rgba) override {
    SDL_Rect area{x, y, w, h};
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, rgba, w * 4) != 0)
      return std::string("cannot read the window: ") + SDL_GetError();
    return {};
  }
  void Trim() override { DropUnusedTexts(); }

  TTF_Font* Font(bool bold, bool italic, int px) { return fonts->Get(bold ? Face::Bold : Face::Regular, italic, px); }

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

  void DrawWorldText(const engine::WorldDrawCommand& cmd) {
    if (WorldTextAsUi(cmd, worldText)) DrawText(worldText);
  }

  void DrawWorld(const SDL_Rect& screen) {
    using Kind = engine::WorldDrawCommand::Kind;
    SDL_RenderSetClipRect(renderer, &screen);
    for (const engine::WorldDrawCommand& cmd : *worldList) {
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
        case Kind::Particles:  // the flat fallback leaves them out
          break;
      }
    }
  }

  // The main camera's clear colour, or the app's background without a camera.

  void Render(const Frame& f) override {
    ++frame;
    stats = {};
    box = f.box;
    worldList = f.world;
    const std::vector<DrawCommand>& commands = *f.ui;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect screen = ToSdl(box.ToWindow(Rect(0, 0, box.logicalW, box.logicalH)));
    FillRect(screen, f.background);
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

}  // namespace

std::unique_ptr<FrameRenderer> MakeSdlRenderer(SDL_Window* window, Fonts& fonts, std::string* why) {
  auto r = std::make_unique<SdlRenderer>();
  r->fonts = &fonts;
  r->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r->renderer) r->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r->renderer) {
    if (why) *why = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r->renderer, SDL_BLENDMODE_BLEND);
  return r;
}

}  // namespace arena::render
