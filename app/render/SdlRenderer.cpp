/*
 * Draws one frame in a window through SDL's 2D renderer: black bars, the background, the world
 * commands, then the UI commands on top. Each frame stores its letterbox and command lists in the
 * renderer object, and the drawing helpers map logical rectangles to window pixels through that
 * letterbox. Images and text blocks reach the screen as SDL textures held in two caches, one keyed
 * by source texture and one by text and style. Rendering stamps the text entries it uses with a
 * frame counter, and trimming later drops those left unused. The factory at the end must succeed
 * before any drawing, since every call goes through the SDL renderer it creates.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/FrameRenderer.h"
#include "app/render/TextShaper.h"
#include "engine/ui/RichText.h"

namespace arena::render {

using engine::Color;
using engine::DrawCommand;
using engine::Rect;
using engine::Vector2;

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Rounds the edges, not the size, so rectangles that share an edge leave no gap or overlap. With x
// = 0.4 and width 10.2 the edges become 0 and 11, and a neighbour starting at 10.6 also starts at
// 11. Floor keeps this rounding consistent left of and above the window, where a plain cast would
// round towards zero. A negative size becomes an empty rectangle.
SDL_Rect ToSdl(const Rect& r) {
  int x0 = static_cast<int>(std::floor(r.x + 0.5f)), y0 = static_cast<int>(std::floor(r.y + 0.5f));
  int x1 = static_cast<int>(std::floor(r.x + r.width + 0.5f)), y1 = static_cast<int>(std::floor(r.y + r.height + 0.5f));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// SDL's 2D renderer: upright rectangles, each text block shaped and rendered whole, meshes as
// the flat shapes around their projection. Kept for machines without OpenGL.
class SdlRenderer final : public FrameRenderer {
 public:
  SDL_Renderer* renderer = nullptr;
  // Borrowed from the caller of the factory, so it must outlive this renderer.
  Fonts* fonts = nullptr;
  std::unique_ptr<TextShaper> shaper;
  ShapedText shaped;  // scratch while laying out
  struct CachedTexture {
    // Weak, so the cache does not keep a texture alive after the rest of the program lets go of
    // it.
    std::weak_ptr<engine::Texture2D> source;
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    // Address of the pixel buffer at upload time, compared but not read through.
    const void* pixels = nullptr;
  };
  // Keyed by raw address, which can be reused after a texture is freed; the weak pointer in the
  // entry tells the two owners apart.
  std::unordered_map<const engine::Texture2D*, CachedTexture> textures;
  struct CachedText {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, w = 0, h = 0;  // from the rectangle's upper-left, window pixels
    uint64_t usedFrame = 0;
  };
  // Entries own their SDL textures, so each erase must destroy the texture first. Pointers to
  // entries survive a rehash and stay good until that entry is erased.
  std::unordered_map<std::string, CachedText> texts;
  const std::vector<engine::WorldDrawCommand>* worldList = nullptr;
  std::vector<SDL_Vertex> vertices;  // scratch for quads and ellipses
  DrawCommand worldText;             // a text mesh as a UI text command, reused
  Letterbox box;
  uint64_t frame = 0;

  ~SdlRenderer() override {
    // Textures go before the renderer, because destroying an SDL renderer also frees its textures
    // and would leave these handles dangling.
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : textures) SDL_DestroyTexture(t.texture);
    if (renderer) SDL_DestroyRenderer(renderer);
  }
  const char* name() const override { return "sdl"; }
  void OutputSize(int& w, int& h) override { SDL_GetRendererOutputSize(renderer, &w, &h); }
  void Present() override { SDL_RenderPresent(renderer); }
  // Copies window pixels, top row first, into a buffer that must hold w * h * 4 bytes. An empty
  // string means success. Call it after Render and before Present, since SDL does not keep the
  // back buffer's contents once it is presented.
  std::string ReadPixels(int x, int y, int w, int h, unsigned char* rgba) override {
    SDL_Rect area{x, y, w, h};
    if (SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, rgba, w * 4) != 0)
      return std::string("cannot read the window: ") + SDL_GetError();
    return {};
  }
  void Trim() override { DropUnusedTexts(); }

  // Returns the uploaded copy of a texture, uploading only when there is none or it is stale. Null
  // comes back for a missing texture, an empty size, too few pixel bytes or a failed creation, and
  // callers then draw a flat colour. The size check also protects the row copy below and the
  // callers' divisions by width and height.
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
    // Resets the entry before creating, so a failed creation does not leave the destroyed handle
    // behind.
    c = {};
    c.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tex->width, tex->height);
    if (!c.texture) return nullptr;
    // Texture2D keeps its bottom row first; SDL wants the top row first.
    std::vector<uint8_t> flipped(tex->rgba.size());
    // Bytes in one row of four-byte pixels, used both for the flip and as the pitch SDL needs for
    // the upload.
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

  // Drops text blocks unused for more than 120 frames and images whose source is gone. A block
  // last drawn in frame 10 survives through frame 130 and goes at 131. It must not run while a
  // pointer from TextBlock is still in use.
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
      // Texture coordinates follow the position in the rectangle, so the image stays still while
      // the pie uncovers it. The floor of 1 avoids dividing by zero on an empty rectangle.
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
        // Distance to whichever side the ray meets first. In a 100 by 50 rectangle a 45 degree ray
        // meets the bottom at 25 / 0.707 = 35.4, before the right side at 70.7. The large fallback
        // takes a side out of the contest when the ray runs parallel to it.
        float t = std::min(std::abs(dx) > 1e-6f ? rx / std::abs(dx) : 1e9f, std::abs(dy) > 1e-6f ? ry / std::abs(dy) : 1e9f);
        return vertex(cx + dx * t, cy + dy * t);
      };
      verts.push_back(vertex(cx, cy));
      verts.push_back(edge(a0));
      verts.push_back(edge(a1));
    }
    SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
  }

  // Draws a UI image: fits the aspect, then cuts by the fill, then copies the texture or fills
  // flat. The order matters, because the fill must cut the fitted rectangle and not the one the
  // command gave. The uv has its origin at the texture's top and is a fraction of the whole
  // texture.
  void DrawImage(const DrawCommand& cmd, SDL_Texture* tex, SDL_FRect uv, float texW, float texH) {
    Rect dst = box.ToWindow(cmd.rect);
    if (tex && cmd.preserveAspect && texW > 0 && texH > 0) {
      // Uses the pixel size of the used region, not of the whole texture, so sprites in an atlas
      // keep their own shape. A square region in a 200 by 100 rectangle becomes 100 by 100, moved
      // 50 to the right.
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
        // Filling from the right keeps the right edge in place and cuts the texture by the same
        // share, so the image is uncovered and not squeezed. At a width of 200 and a fill of 0.25
        // the left edge moves by 150 and the uv starts three quarters in.
        if (cmd.fillOrigin == 1) { dst.x += dst.width - w; uv.x += uv.w * (1 - f); }
        dst.width = w;
        uv.w *= f;
      } else if (cmd.fillMethod == FM::Vertical) {
        float h = dst.height * f;
        if (cmd.fillOrigin == 0) { dst.y += dst.height - h; uv.y += uv.h * (1 - f); }  // from the bottom
        dst.height = h;
        // A full radial fill skips the pie and falls through to the ordinary copy below.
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
    // SDL copies whole source pixels, so the size is held to at least one; a slice of 0.64 pixels
    // would otherwise truncate to nothing.
    SDL_Rect src{static_cast<int>(uv.x * texW), static_cast<int>(uv.y * texH),
                 std::max(1, static_cast<int>(uv.w * texW)), std::max(1, static_cast<int>(uv.h * texH))};
    // The tint stays on the shared texture between draws, so it is set again before each copy;
    // otherwise the previous user's colour would show.
    SDL_SetTextureColorMod(tex, Byte(cmd.color.r), Byte(cmd.color.g), Byte(cmd.color.b));
    SDL_SetTextureAlphaMod(tex, Byte(cmd.color.a));
    SDL_RenderCopy(renderer, tex, &src, &d);
  }

  // The block shaped, aligned in its rectangle and rendered into one texture
  // in its own colours, kept while the same text is drawn the same way.
  CachedText* TextBlock(const DrawCommand& cmd, const Rect& dst) {
    const bool bold = cmd.bold || cmd.font.find("Bold") != std::string::npos;
    char head[160];
    // The key must name everything that changes the pixels, so a new input to the shaping belongs
    // here too. Position is left out on purpose: a moving block reuses its texture, while a colour
    // fade makes a new entry for each step.
    std::snprintf(head, sizeof head, "%d|%d|%d|%d|%d|%d|%d|%.2f|%.2f|%.3f|%.3f|%.3f|%.3f|%.3f|", cmd.fontSize, bold,
                  cmd.italic, cmd.richText, static_cast<int>(cmd.alignment), cmd.bestFit ? cmd.bestFitMin : 0,
                  cmd.bestFit ? cmd.bestFitMax : 0, dst.width, dst.height, box.scale, cmd.color.r, cmd.color.g,
                  cmd.color.b, cmd.color.a);
    std::string key = head + cmd.font + "|" + cmd.text;
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.usedFrame = frame;
      return &it->second;
    }
    TextRequest req;
    req.text = cmd.text;
    req.font = cmd.font;
    // Font sizes are logical, so they are scaled to window pixels for sharp glyphs: 24 at a scale
    // of 1.5 is shaped at 36. The best-fit limits are scaled the same way.
    req.px = std::max(1, static_cast<int>(std::lround(cmd.fontSize * box.scale)));
    req.bold = bold;
    req.italic = cmd.italic;
    req.rich = cmd.richText;
    req.color = cmd.color;
    req.maxWidth = std::max(1.f, dst.width);
    req.scale = box.scale;
    const int fit[2] = {static_cast<int>(std::lround(cmd.bestFitMin * box.scale)),
                        static_cast<int>(std::lround(cmd.bestFitMax * box.scale))};
    shaped = shaper->Cached(req, cmd.bestFit ? fit : nullptr, dst.height);
    TextShaper::Align(shaped, static_cast<int>(cmd.alignment), dst.width, dst.height);
    // the ink's bounds, then each glyph's coverage in its colour
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    // Turns a glyph's pen position into its bitmap's upper-left pixel. Both passes use it, so the
    // bounds and the writes agree; if they differed, pixels could land outside the surface.
    auto place = [](const PlacedGlyph& p, const GlyphBitmap& b, int& gx, int& gy) {
      gx = static_cast<int>(std::lround(p.x)) + b.left;
      gy = static_cast<int>(std::lround(p.y)) - b.top;
    };
    for (const PlacedGlyph& p : shaped.glyphs)
      if (const GlyphBitmap* b = fonts->Raster(p.key); b && b->w > 0) {
        int gx, gy;
        place(p, *b, gx, gy);
        x0 = std::min(x0, gx);
        y0 = std::min(y0, gy);
        x1 = std::max(x1, gx + b->w);
        y1 = std::max(y1, gy + b->h);
      }
    CachedText t;
    t.usedFrame = frame;
    // Skips empty ink and blocks of 2^24 pixels or more; both leave the texture null, which
    // DrawText treats as nothing to draw.
    if (x1 > x0 && y1 > y0 && (x1 - x0) * (y1 - y0) < (1 << 24)) {
      SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, SDL_PIXELFORMAT_RGBA32);
      if (!surf) return nullptr;
      SDL_LockSurface(surf);
      for (const PlacedGlyph& p : shaped.glyphs) {
        const GlyphBitmap* b = fonts->Raster(p.key);
        if (!b || b->w == 0) continue;
        int gx, gy;
        place(p, *b, gx, gy);
        for (int row = 0; row < b->h; ++row) {
          auto* dstRow = static_cast<uint8_t*>(surf->pixels) + static_cast<ptrdiff_t>(gy - y0 + row) * surf->pitch;
          for (int col = 0; col < b->w; ++col) {
            uint8_t cov = b->coverage[size_t(row) * size_t(b->w) + size_t(col)];
            if (!cov) continue;
            uint8_t* px = dstRow + (gx - x0 + col) * 4;
            // Coverage times the colour's alpha, rounded: coverage 200 at alpha 0.5 gives 100. The
            // surface starts fully transparent, so the first glyph to touch a pixel wins over the
            // zero there.
            uint8_t a = static_cast<uint8_t>(cov * std::clamp(p.color.a, 0.f, 1.f) + 0.5f);
            if (a < px[3]) continue;  // overlapping glyphs: the stronger coverage
            px[0] = Byte(p.color.r);
            px[1] = Byte(p.color.g);
            px[2] = Byte(p.color.b);
            px[3] = a;
          }
        }
      }
      SDL_UnlockSurface(surf);
      t.texture = SDL_CreateTextureFromSurface(renderer, surf);
      SDL_FreeSurface(surf);
      if (!t.texture) return nullptr;
      SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
      t.x = x0;
      t.y = y0;
      t.w = x1 - x0;
      t.h = y1 - y0;
    }
    return &(texts[std::move(key)] = t);
  }

  void DrawText(const DrawCommand& cmd) {
    if (cmd.text.empty()) return;
    Rect dst = box.ToWindow(cmd.rect);
    CachedText* t = TextBlock(cmd, dst);
    if (!t || !t->texture) return;
    // The block's origin is rounded on its own and the whole-pixel ink offset added, so the
    // texture is copied at its own size without resampling.
    SDL_Rect d{static_cast<int>(std::lround(dst.x)) + t->x, static_cast<int>(std::lround(dst.y)) + t->y, t->w, t->h};
    SDL_RenderCopy(renderer, t->texture, nullptr, &d);
  }

  static SDL_Color ColorOf(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

  // A sprite as its quad on screen, so turned and flipped sprites show as they are.
  void DrawSpriteQuad(const engine::WorldDrawCommand& cmd) {
    SDL_Texture* tex = cmd.sprite ? TextureOf(cmd.sprite->texture) : nullptr;
    // Defaults cover the whole image. For a sprite at the bottom 64 rows of a 256 high texture,
    // vBottom becomes 1 and vTop 0.75.
    float u0 = 0, u1 = 1, vBottom = 1, vTop = 0;
    if (tex) {
      float tw = static_cast<float>(cmd.sprite->texture->width), th = static_cast<float>(cmd.sprite->texture->height);
      const Rect& r = cmd.sprite->rect;  // counted from the bottom row; SDL counts from the top
      u0 = r.x / tw;
      u1 = (r.x + r.width) / tw;
      vBottom = (th - r.y) / th;
      vTop = (th - r.y - r.height) / th;
    }
    // Flipping swaps texture edges and leaves the corners alone, so it works the same on a rotated
    // quad.
    if (cmd.flipX) std::swap(u0, u1);
    if (cmd.flipY) std::swap(vBottom, vTop);
    const SDL_FPoint uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    SDL_Color col = ColorOf(cmd.color);
    vertices.clear();
    // Two triangles sharing the diagonal from corner 0 to corner 2. The quad's corners must come
    // in the same order as the uv table: bottom left, bottom right, top right, top left.
    for (int i : {0, 1, 2, 0, 2, 3}) {
      Vector2 p = box.ToWindow(cmd.quad[i]);
      vertices.push_back({{p.x, p.y}, col, uv[i]});
    }
    SDL_RenderGeometry(renderer, tex, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
  }

  // A fan of 48 triangles around the centre. A texture is sampled in the circle that touches its
  // edges, so its corners are not shown; without one the ellipse is flat.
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

  // Draws the world list in its given order, later commands over earlier ones, clipped to the
  // logical screen so nothing spills onto the bars. Render must have set the list and the
  // letterbox first.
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
    // Advanced before any drawing, so the text blocks used below are stamped with this frame's
    // number.
    ++frame;
    stats = {};
    box = f.box;
    worldList = f.world;
    const std::vector<DrawCommand>& commands = *f.ui;
    // Clears the whole window to black first, which colours the bars; the background then covers
    // only the logical screen.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect screen = ToSdl(box.ToWindow(Rect(0, 0, box.logicalW, box.logicalH)));
    FillRect(screen, f.background);
    DrawWorld(screen);
    // UI canvases are overlays on top of the world.
    for (const DrawCommand& cmd : commands) {
      // Each command starts from the full screen clip, so one command's clip cannot carry over to
      // the next. A clip rectangle wholly off the screen skips the command.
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
          // The uv rectangle counts from the bottom, so its top edge is turned over: y 0.5 with
          // height 0.5, the upper half, becomes v = 0.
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

// Prefers an accelerated renderer synced to the display and falls back to software. If both fail
// it returns null and, when why is given, stores SDL's message there. The window and fonts must
// outlive the result.
std::unique_ptr<FrameRenderer> MakeSdlRenderer(SDL_Window* window, Fonts& fonts, std::string* why) {
  auto r = std::make_unique<SdlRenderer>();
  r->fonts = &fonts;
  r->shaper = std::make_unique<TextShaper>(fonts);
  r->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r->renderer) r->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r->renderer) {
    if (why) *why = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  // Lets fills and untextured shapes honour alpha; SDL's default for drawing overwrites the
  // target. Textures carry their own blend mode, set when they are created.
  SDL_SetRenderDrawBlendMode(r->renderer, SDL_BLENDMODE_BLEND);
  return r;
}

}  // namespace arena::render
