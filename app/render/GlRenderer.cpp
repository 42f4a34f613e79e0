// The OpenGL 3.3 core renderer. The UI and the flat parts of the world go
// through one batch of quads: flat fills, sprites and glyphs share a white
// texel and a glyph atlas, so a screen is a handful of draw calls (a new one
// only where the texture changes). Rounded corners, circles and radial fills
// are worked out per pixel from each quad's own frame, and clipping to a
// scroll view's mask is per pixel too, so neither breaks a batch. Opaque
// meshes are drawn instanced, one call per mesh and texture, with a depth
// buffer; transparent ones follow, back to front.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/render/FrameRenderer.h"
#include "app/render/TextShaper.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/Mesh.h"
#include "engine/ui/RichText.h"

namespace arena::render {

using engine::Color;
using engine::DrawCommand;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// ---------------------------------------------------------------- shaders

const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec3 aShape;
layout(location = 5) in vec3 aFill;
layout(location = 6) in vec4 aClip;
layout(location = 7) in float aDepth;
layout(location = 8) in float aW;
uniform vec2 uView;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec3 vShape;
flat out vec3 vFill;
flat out vec4 vClip;
void main() {
  // aW is 1 but for a sprite seen in perspective, whose corners carry their
  // depth so its picture is laid over it without bending
  gl_Position = vec4(aPos.x / uView.x * 2.0 - 1.0, 1.0 - aPos.y / uView.y * 2.0, aDepth, 1.0) * aW;
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vShape = aShape;
  vFill = aFill;
  vClip = aClip;
}
)";

// Clips, samples, rounds and cuts one quad pixel by pixel. The corner test is a signed distance to
// a rounded box, negative inside: with half size 50 by 20 and radius 10, the point (50, 0) gives q
// = (10, -10) and d = 0, so half coverage, while the corner (50, 20) gives about 4.1 and vanishes.
// The radial test measures the angle travelled from the start in the sweep's direction: starting
// at -90 degrees with a clockwise sweep of 90, a pixel at 180 degrees has travelled 90 and stays,
// one at 0 has travelled 270 and is discarded.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec3 vShape;
flat in vec3 vFill;
flat in vec4 vClip;
uniform sampler2D uTex;
uniform vec2 uView;
out vec4 fragColor;
void main() {
  vec2 p = vec2(gl_FragCoord.x, uView.y - gl_FragCoord.y);
  if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) discard;
  vec4 c = texture(uTex, vUv) * vColor;
  if (vShape.z > 0.0) {
    vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float w = max(fwidth(d), 1e-4);
    c.a *= clamp(0.5 - d / w, 0.0, 1.0);
  }
  if (vFill.x > 0.5) {
    float a = atan(vLocal.y, vLocal.x);
    float rel = vFill.z >= 0.0 ? vFill.y - a : a - vFill.y;
    rel = mod(rel, 6.28318531);
    if (rel > abs(vFill.z)) discard;
  }
  if (c.a <= 0.0) discard;
  fragColor = c;
}
)";

// Places one instance of a mesh. Locations 0 to 2 come from the mesh's own buffer and 3 to 10 from
// the instance buffer, so these numbers must agree with MeshOf and DrawInstances. The normal has a
// matrix of its own because uneven scaling would tilt it if it went through the model matrix.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec3 aNormal0;
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamera;
uniform vec4 uUvScaleOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPos, 1.0);
  gl_Position = uViewProj * world;
  vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
  vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
  vColor = aColor;
  vDistance = length(world.xyz - uCamera);
}
)";

// Lights and fogs a mesh pixel. uLightDir points the way the light travels, hence the minus sign.
// uFog holds an on switch, the start and the end: with start 10 and end 50, a pixel 30 away gets f
// = 0.5, half its own colour and half the fog's. The lower bound on the divisor covers a start
// equal to the end.
const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform sampler2D uTex;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 albedo = texture(uTex, vUv) * vColor;
  vec3 rgb = albedo.rgb;
  if (dot(vNormal, vNormal) > 1e-12) {  // unlit materials come without normals
    float diffuse = max(dot(normalize(vNormal), -uLightDir), 0.0);
    rgb *= uAmbient + uLightColor * diffuse;
  }
  if (uFog.x > 0.5) {
    float f = clamp((uFog.z - vDistance) / max(uFog.z - uFog.y, 1e-3), 0.0, 1.0);
    rgb = mix(uFogColor, rgb, f);
  }
  fragColor = vec4(rgb, albedo.a);
}
)";

// Returns the shader's name, or 0 with the driver's log in `err`. The failed shader is deleted
// here, so a caller that gets 0 has nothing to release.
GLuint Compile(GLenum kind, const char* src, std::string& err) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    err = log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Builds a program from two sources; 0 with the reason in `err` when either shader or the link
// fails. Each failing path deletes what was made before it, so the caller owns the returned
// program and nothing else.
GLuint Link(const char* vs, const char* fs, std::string& err) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, err);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, err);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A shader attached to a program is only marked for deletion and lives as long as the program
  // does, so both can be let go here whether or not the link worked.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    err = log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// ---------------------------------------------------------------- matrices

struct Mat4 {
  // Stored the way glUniformMatrix4fv reads it without a transpose, so at(row, col) must be used
  // to index it: the translation's x, at(0, 3), is m[12].
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  // The right-hand matrix acts on a point first, so the projection goes on the left of the view.
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
        r.at(i, j) = s;
      }
    return r;
  }
};

// The camera's view and projection in GL's conventions: the engine's camera
// looks along +z, GL's along -z, so the view flips z.
Mat4 ViewProjection(const engine::Camera& cam) {
  // The camera's inverse rotation takes world directions into camera space; the same inverse
  // applied to the negated position gives the translation. The camera's own scale plays no part.
  const engine::Quaternion inv = cam.transform().rotation().Inverse();
  const Vector3 pos = cam.position();
  Vector3 ax = inv * Vector3(1, 0, 0), ay = inv * Vector3(0, 1, 0), az = inv * Vector3(0, 0, 1);
  Mat4 view;
  // columns are the world axes seen from the camera
  view.at(0, 0) = ax.x; view.at(1, 0) = ax.y; view.at(2, 0) = -ax.z;
  view.at(0, 1) = ay.x; view.at(1, 1) = ay.y; view.at(2, 1) = -ay.z;
  view.at(0, 2) = az.x; view.at(1, 2) = az.y; view.at(2, 2) = -az.z;
  Vector3 t = inv * (-pos);
  view.at(0, 3) = t.x; view.at(1, 3) = t.y; view.at(2, 3) = -t.z;
  // The clamps keep the divisions below finite for a zero near plane, a far plane at or before the
  // near one, or an empty view. NormalisedDepth repeats the same two plane clamps and has to stay
  // in step, or flat shapes and meshes would disagree on depth.
  const float n = std::max(cam.nearClipPlane, 1e-4f), f = std::max(cam.farClipPlane, n + 1e-3f);
  const float aspect = std::max(cam.aspect(), 1e-4f);
  Mat4 proj;
  if (cam.orthographic) {
    // orthographicSize is half the view's height: at size 5 and aspect 2 the view reaches 5 up and
    // 10 sideways from its middle.
    float h = cam.orthographicSize, w = h * aspect;
    proj.at(0, 0) = 1 / w;
    proj.at(1, 1) = 1 / h;
    proj.at(2, 2) = -2 / (f - n);
    proj.at(2, 3) = -(f + n) / (f - n);
  } else {
    // Row 3 puts the negated view z, which is the distance ahead of the camera, into w. With near
    // 1 and far 100, a point at distance 1 gets z = 1.0202 - 2.0202 = -1 and w = 1, which is GL's
    // near end; at distance 100 z and w are equal, the far end.
    float y = 1 / std::tan(cam.fieldOfView * engine::Mathf::Deg2Rad / 2);
    proj.at(0, 0) = y / aspect;
    proj.at(1, 1) = y;
    proj.at(2, 2) = -(f + n) / (f - n);
    proj.at(2, 3) = -2 * f * n / (f - n);
    proj.at(3, 2) = -1;
    proj.at(3, 3) = 0;
  }
  return proj * view;
}

// Where a point at `viewDepth` along the camera's view lands in GL's
// normalised depth, with the projection ViewProjection builds.
float NormalisedDepth(const engine::Camera& cam, float viewDepth) {
  const float n = std::max(cam.nearClipPlane, 1e-4f), f = std::max(cam.farClipPlane, n + 1e-3f);
  // A hair nearer than it is, so a shape lying on a mesh's face is not lost
  // to rounding (the mesh's depth comes from the GPU's matrix, this from ours).
  const float z = viewDepth - (1e-4f * std::abs(viewDepth) + 1e-4f);
  if (cam.orthographic) return (2 * z - (f + n)) / (f - n);
  // The perspective row of the projection after its divide by depth. Leaving the small bias aside,
  // near 1 and far 100 take depth 1 to 101/99 - 200/99 = -1 and depth 100 to 101/99 - 2/99 = 1.
  // The lower bound on z avoids dividing by zero or flipping the sign for a point at or behind the
  // camera.
  return (f + n) / (f - n) - 2 * f * n / ((f - n) * std::max(z, 1e-4f));
}

// Normalised depth over window pixels: depth = a x + b y + c. A plane seen in
// perspective has a depth that is affine on screen, so three corners give it.
struct DepthPlane {
  float a = 0, b = 0, c = 0;
  float At(Vector2 p) const { return a * p.x + b * p.y + c; }
  static DepthPlane Flat(float depth) { return {0, 0, depth}; }
  static DepthPlane Through(Vector2 p0, float d0, Vector2 p1, float d1, Vector2 p2, float d2) {
    // Solves for the slopes from two edges of the shape. With depths 0.2 at (0, 0), 0.4 at (10, 0)
    // and 0.3 at (0, 10), det is 100, a is 0.02, b is 0.01 and c is 0.2, so the far corner (10,
    // 10) gets 0.5.
    const Vector2 e1 = p1 - p0, e2 = p2 - p0;
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::abs(det) < 1e-3f) return Flat((d0 + d1 + d2) / 3);  // seen edge-on
    DepthPlane pl;
    pl.a = ((d1 - d0) * e2.y - (d2 - d0) * e1.y) / det;
    pl.b = ((d2 - d0) * e1.x - (d1 - d0) * e2.x) / det;
    pl.c = d0 - pl.a * p0.x - pl.b * p0.y;
    return pl;
  }
};

// ---------------------------------------------------------------- vertices

struct UiVertex {
  float x, y;
  float u, v;
  uint8_t rgba[4];
  float lx, ly;            // in the quad's own frame, from the shape's centre, y up (pixels)
  float hw, hh, radius;    // the shape's half size and corner radius (pixels); radius 0: square
  float fill, fillStart, fillSweep;  // radial fill: start angle and signed sweep (clockwise > 0)
  float clip[4];           // window pixels: left, top, right, bottom
  float depth;             // in GL's normalised depth; tested only for shapes in the world
  float w;                 // the perspective divide: 1, or a corner's view depth
};

// What one drawn copy of a mesh needs: a column-major model matrix, three columns for the normals,
// and a tint. It is all floats, so it has no padding, and the buffer holds these structs back to
// back; DrawInstances finds the fields with offsetof.
struct MeshInstance {
  float model[16];
  float normal[9];
  float color[4];
};

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

// Where a command's rectangle lands: logical (unturned) points to window pixels.
struct Placement {
  Vector2 origin, ex, ey;  // window pixels per logical unit along the rectangle's own x and y
  Rect rect;               // the unturned logical rectangle
  // The length of ex, so a turned rectangle reports its true pixels per unit whatever its angle.
  float Scale() const { return ex.magnitude(); }
  Vector2 operator()(float x, float y) const { return origin + ex * (x - rect.x) + ey * (y - rect.y); }
};

// The outline a quad is cut to, in logical units; Quad turns the sizes into pixels. It may be
// larger than the quad, as when a partly filled bar is cut to the full bar's corners. The zero
// defaults mean a plain square shape with no radial fill.
struct Shape {
  Vector2 centre;  // logical
  float hw = 0, hh = 0, radius = 0;
  float fill = 0, fillStart = 0, fillSweep = 0;
};

// ---------------------------------------------------------------- glyphs

constexpr int kAtlasSize = 1024;

// Where a glyph sits in the atlas and how to set it against the pen, in pixels. An entry with `ok`
// false is kept on purpose: it remembers that the glyph has no picture.
struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 the top row
  int w = 0, h = 0, left = 0, top = 0;
  bool ok = false;
};

// Packs glyphs into rows from the top left, moving right and then down, each row as tall as its
// tallest glyph. Nothing is removed singly; a full atlas is emptied as a whole. The CPU copy in
// `pixels` is the master, and `dirty` says the GPU's copy is behind it.
struct GlyphAtlas {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(kAtlasSize) * kAtlasSize * 4, 0);
  std::unordered_map<uint64_t, Glyph> glyphs;
  int x = 8, y = 0, rowH = 8;  // the first row starts past the white block
  bool dirty = true;
  uint64_t generation = 1;

  GlyphAtlas() { Reset(); }
  void Reset() {
    std::fill(pixels.begin(), pixels.end(), 0);
    // Paints the opaque white block in the corner that untextured quads and meshes sample. It must
    // be put back at each reset, as flat colours are multiplied by it.
    for (int yy = 0; yy < 4; ++yy)
      for (int xx = 0; xx < 4; ++xx) std::memset(&pixels[(size_t(yy) * kAtlasSize + xx) * 4], 255, 4);
    glyphs.clear();
    x = 8;
    y = 0;
    rowH = 8;
    dirty = true;
    // Texture coordinates handed out before this point no longer hold; a TextLayout carries the
    // generation it was built in, so the change makes it lay out again.
    ++generation;
  }
  // Texel position 2 is the meeting point of texels 1 and 2, so linear filtering blends only
  // texels well inside the 4 by 4 white block and yields pure white.
  static constexpr float kWhiteU = 2.f / kAtlasSize, kWhiteV = 2.f / kAtlasSize;

  // Copies a glyph's coverage in; false when the atlas is full.
  bool Place(const GlyphBitmap& s, Glyph& g) {
    if (s.w + 1 > kAtlasSize || s.h + 1 > kAtlasSize) return false;
    // Starts a new row when the glyph and its one-texel gap do not fit: at x 1000 a glyph 30 wide
    // would need 1031 of 1024. The gap keeps linear filtering at a glyph's edge from picking up
    // its neighbour.
    if (x + s.w + 1 > kAtlasSize) {
      x = 0;
      y += rowH + 1;
      rowH = 0;
    }
    if (y + s.h + 1 > kAtlasSize) return false;
    for (int row = 0; row < s.h; ++row) {
      const uint8_t* src = &s.coverage[size_t(row) * size_t(s.w)];
      uint8_t* dst = &pixels[(size_t(y + row) * kAtlasSize + x) * 4];
      for (int col = 0; col < s.w; ++col) {
        // White with the coverage as alpha, so the shader's product of texture and vertex colour
        // gives the text's colour, and glyphs need no shader of their own.
        dst[col * 4 + 0] = dst[col * 4 + 1] = dst[col * 4 + 2] = 255;
        dst[col * 4 + 3] = src[col];
      }
    }
    g.u0 = float(x) / kAtlasSize;
    g.v0 = float(y) / kAtlasSize;
    g.u1 = float(x + s.w) / kAtlasSize;
    g.v1 = float(y + s.h) / kAtlasSize;
    g.w = s.w;
    g.h = s.h;
    g.left = s.left;
    g.top = s.top;
    x += s.w + 1;
    rowH = std::max(rowH, s.h);
    dirty = true;
    return true;
  }
};

// One text command laid out as glyph quads, relative to its rectangle's
// upper-left corner (logical units, y down), kept while the text stays the same.
struct GlyphQuad {
  float x, y, w, h;
  float u0, v0, u1, v1;
  Color color;
};
// The finished quads together with the inputs they were made from, which DrawText compares to see
// whether they still hold. An input that affects the result must be stored here and compared
// there, or changing it would leave the old text on screen.
struct TextLayout {
  std::string text, font;
  int fontSize = 0;
  bool bestFit = false;
  int fitMin = 0, fitMax = 0;
  bool bold = false, italic = false, rich = true;
  int alignment = 0;
  float width = 0, height = 0, scale = 0;
  Color color;
  uint64_t generation = 0;
  uint64_t usedFrame = 0;
  std::vector<GlyphQuad> quads;
};

// ---------------------------------------------------------------- the renderer

class GlRenderer final : public FrameRenderer {
 public:
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  Fonts* fonts = nullptr;
  GLuint uiProgram = 0, meshProgram = 0;
  GLuint uiVao = 0, uiVbo = 0, instanceVbo = 0;
  GLint uiView = -1, uiTex = -1;
  GLint meshViewProj = -1, meshCamera = -1, meshUvST = -1, meshTex = -1, meshLightDir = -1, meshLightColor = -1,
        meshAmbient = -1, meshFog = -1, meshFogColor = -1;
  GLuint atlasTexture = 0;
  bool batching = true;

  // Quads waiting for FlushQuads, six vertices each. `batches` cuts this array into consecutive
  // runs of one texture, so the two are filled and cleared together.
  std::vector<UiVertex> vertices;
  struct Batch {
    GLuint texture;
    int first, count;
  };
  std::vector<Batch> batches;

  // A texture's GPU copy and what it was made from. The weak pointer does not keep the texture
  // alive, and it tells a live texture from a new one that happens to have the same address as the
  // map's key.
  struct CachedTexture {
    std::weak_ptr<engine::Texture2D> source;
    GLuint id = 0;
    int width = 0, height = 0;
    const void* pixels = nullptr;
    uint32_t version = 0;
  };
  std::unordered_map<const engine::Texture2D*, CachedTexture> textures;

  // A mesh's buffers on the GPU. `version` is the mesh version they were filled from and
  // `usedFrame` the last frame that asked for them, which Trim uses to drop idle ones.
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    uint64_t version = 0;
    uint64_t usedFrame = 0;
  };
  std::unordered_map<const engine::Mesh*, GpuMesh> meshes;
  // Every mesh of the frame, uploaded in one go: first the opaque ones in the order of `opaque`,
  // then the transparent ones in list order. DrawWorld relies on that order to find an instance by
  // counting.
  std::vector<MeshInstance> instances;
  std::vector<uint32_t> opaque;

  GlyphAtlas atlas;
  std::unordered_map<const void*, TextLayout> layouts;
  std::unique_ptr<TextShaper> shaper;
  ShapedText shaped;  // scratch while laying out

  int pixelW = 1, pixelH = 1;
  Letterbox box;
  // The depth of the quads being queued, and whether they are tested against
  // the meshes' depth (shapes in the world) or drawn over everything (the UI).
  DepthPlane depthPlane;
  bool quadsInWorld = false;
  // The logical screen in window pixels as left, top, right, bottom. Each quad carries at least
  // this clip, so nothing it draws spills into the letterbox bars.
  float clipAll[4] = {0, 0, 0, 0};
  uint64_t frame = 0;

  // GL names can only be deleted while their own context is current, so the context is switched in
  // first. Names still 0 after a failed Init are ignored by GL. Without a context nothing was
  // created and there is nothing to do.
  ~GlRenderer() override {
    if (!context) return;
    // A window opened on a turn is already drawing: its context is current again afterwards.
    SDL_Window* otherWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext other = SDL_GL_GetCurrentContext();
    SDL_GL_MakeCurrent(window, context);
    for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
    for (auto& [k, m] : meshes) DeleteMesh(m);
    glDeleteTextures(1, &atlasTexture);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteProgram(uiProgram);
    glDeleteProgram(meshProgram);
    SDL_GL_DeleteContext(context);
    if (other && other != context) SDL_GL_MakeCurrent(otherWindow, other);
  }

  const char* name() const override { return "opengl"; }
  void OutputSize(int& w, int& h) override { SDL_GL_GetDrawableSize(window, &w, &h); }
  void Present() override { SDL_GL_SwapWindow(window); }
  void SetBatching(bool on) override { batching = on; }

  std::string ReadPixels(int x, int y, int w, int h, unsigned char* rgba) override {
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    // The caller counts y from the top and GL from the bottom: in a window 600 high, 20 rows from
    // y 10 start at GL row 570. pixelH is the height found by the last Render, so a frame has to
    // be drawn before reading.
    glReadPixels(x, pixelH - y - h, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (glGetError() != GL_NO_ERROR) return "cannot read the window";
    // GL reads the bottom row first
    const size_t row = size_t(w) * 4;
    std::vector<unsigned char> tmp(row);
    // Swaps rows from the outside in; with an odd height the middle row is already in place.
    for (int i = 0; i < h / 2; ++i) {
      unsigned char* a = rgba + size_t(i) * row;
      unsigned char* b = rgba + size_t(h - 1 - i) * row;
      std::memcpy(tmp.data(), a, row);
      std::memcpy(a, b, row);
      std::memcpy(b, tmp.data(), row);
    }
    return {};
  }

  // Lets go of GPU textures whose source is gone, and of layouts and meshes not used for more than
  // 120 frames. Dropping an idle one is harmless, as DrawText and MeshOf build it again on demand.
  // It deletes GL objects, so this renderer's context must be current.
  void Trim() override {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.source.expired()) {
        glDeleteTextures(1, &it->second.id);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = layouts.begin(); it != layouts.end();)
      it = frame - it->second.usedFrame > 120 ? layouts.erase(it) : std::next(it);
    for (auto it = meshes.begin(); it != meshes.end();) {
      if (frame - it->second.usedFrame > 120) {
        DeleteMesh(it->second);
        it = meshes.erase(it);
      } else {
        ++it;
      }
    }
  }

  // ---------------------------------------------------------------- set-up

  std::string Init() {
    std::string err;
    uiProgram = Link(kUiVertex, kUiFragment, err);
    if (!uiProgram) return "the UI shader does not build: " + err;
    meshProgram = Link(kMeshVertex, kMeshFragment, err);
    if (!meshProgram) return "the mesh shader does not build: " + err;
    uiView = glGetUniformLocation(uiProgram, "uView");
    uiTex = glGetUniformLocation(uiProgram, "uTex");
    meshViewProj = glGetUniformLocation(meshProgram, "uViewProj");
    meshCamera = glGetUniformLocation(meshProgram, "uCamera");
    meshUvST = glGetUniformLocation(meshProgram, "uUvScaleOffset");
    meshTex = glGetUniformLocation(meshProgram, "uTex");
    meshLightDir = glGetUniformLocation(meshProgram, "uLightDir");
    meshLightColor = glGetUniformLocation(meshProgram, "uLightColor");
    meshAmbient = glGetUniformLocation(meshProgram, "uAmbient");
    meshFog = glGetUniformLocation(meshProgram, "uFog");
    meshFogColor = glGetUniformLocation(meshProgram, "uFogColor");

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &instanceVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const GLsizei stride = sizeof(UiVertex);
    // The locations and component counts below mirror the `layout(location = ...)` lines of
    // kUiVertex. An attribute of three floats reads three neighbouring fields, such as hw, hh and
    // radius, so their order in UiVertex matters. The colour bytes are normalised, so the shader
    // sees 0 to 1.
    auto attr = [&](GLuint loc, GLint n, GLenum type, bool norm, size_t offset) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, n, type, norm ? GL_TRUE : GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attr(0, 2, GL_FLOAT, false, offsetof(UiVertex, x));
    attr(1, 2, GL_FLOAT, false, offsetof(UiVertex, u));
    attr(2, 4, GL_UNSIGNED_BYTE, true, offsetof(UiVertex, rgba));
    attr(3, 2, GL_FLOAT, false, offsetof(UiVertex, lx));
    attr(4, 3, GL_FLOAT, false, offsetof(UiVertex, hw));
    attr(5, 3, GL_FLOAT, false, offsetof(UiVertex, fill));
    attr(6, 4, GL_FLOAT, false, offsetof(UiVertex, clip));
    attr(7, 1, GL_FLOAT, false, offsetof(UiVertex, depth));
    attr(8, 1, GL_FLOAT, false, offsetof(UiVertex, w));
    glBindVertexArray(0);

    glGenTextures(1, &atlasTexture);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only reserves the storage; UploadAtlas fills it, since a new atlas starts out dirty.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kAtlasSize, kAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    vertices.reserve(6 * 4096);
    if (glGetError() != GL_NO_ERROR) return "OpenGL set-up failed";
    return {};
  }

  // ---------------------------------------------------------------- textures

  GLuint TextureOf(const engine::TexturePtr& tex) {
    // 0 stands for no texture, which callers draw as flat colour. A pixel array shorter than width
    // times height times 4 is turned away because glTexImage2D would read past its end.
    if (!tex || tex->width <= 0 || tex->height <= 0 ||
        tex->rgba.size() < size_t(tex->width) * size_t(tex->height) * 4)
      return 0;
    CachedTexture& c = textures[tex.get()];
    // a new texture at a freed one's address, new pixels or Apply upload again
    bool stale = c.source.lock() != tex || c.width != tex->width || c.height != tex->height ||
                 c.pixels != tex->rgba.data() || c.version != tex->version;
    if (c.id && !stale) return c.id;
    // A changed texture keeps its GL name and has its storage replaced, so quads already queued
    // under that name remain valid to draw.
    if (!c.id) glGenTextures(1, &c.id);
    glBindTexture(GL_TEXTURE_2D, c.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // rows bottom first, which is how GL counts them
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width, tex->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex->rgba.data());
    ++stats.textureUploads;
    // Records the state just uploaded; the next call compares against exactly these fields.
    c.source = tex;
    c.width = tex->width;
    c.height = tex->height;
    c.pixels = tex->rgba.data();
    c.version = tex->version;
    return c.id;
  }

  // ---------------------------------------------------------------- quads

  void SetClip(const DrawCommand* cmd, float out[4]) {
    // Starts from the whole screen and narrows it to the command's mask: a screen ending at 800
    // and a mask from 700 to 900 leave 700 to 800. When the two do not meet, left ends up beyond
    // right or top beyond bottom, and the shader discards every pixel.
    std::copy(clipAll, clipAll + 4, out);
    if (!cmd || !cmd->clipped) return;
    Rect w = box.ToWindow(cmd->clipRect);
    out[0] = std::max(out[0], w.x);
    out[1] = std::max(out[1], w.y);
    out[2] = std::min(out[2], w.x + w.width);
    out[3] = std::min(out[3], w.y + w.height);
  }

  // A logical sub-rectangle of a placed command, with texture coordinates
  // given at its lower-left (u0, v0) and upper-right (u1, v1) corners.
  void Quad(GLuint texture, const Placement& at, const Rect& r, float u0, float v0, float u1, float v1, Color color,
            const Shape& shape, const float clip[4]) {
    // Untextured quads borrow the atlas's white texel, so flat fills and glyphs have the same
    // texture and can share a batch.
    if (texture == 0) {
      texture = atlasTexture;
      u0 = u1 = GlyphAtlas::kWhiteU;
      v0 = v1 = GlyphAtlas::kWhiteV;
    }
    InBatch(texture);
    // Shape sizes go to the shader in pixels, where it softens edges by about a pixel. The two
    // axes are scaled apart because a turned rectangle may be stretched unevenly; the radius takes
    // the smaller scale so it cannot outgrow the half size.
    const float sx = at.Scale(), sy = at.ey.magnitude();
    const uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    auto vertex = [&](float x, float y, float u, float v) {
      Vector2 p = at(x, y);
      UiVertex vx{};
      vx.x = p.x;
      vx.y = p.y;
      vx.u = u;
      vx.v = v;
      std::memcpy(vx.rgba, rgba, 4);
      vx.lx = (x - shape.centre.x) * sx;
      vx.ly = (y - shape.centre.y) * sy;
      vx.hw = shape.hw * sx;
      vx.hh = shape.hh * sy;
      vx.radius = shape.radius * std::min(sx, sy);
      vx.fill = shape.fill;
      vx.fillStart = shape.fillStart;
      vx.fillSweep = shape.fillSweep;
      std::copy(clip, clip + 4, vx.clip);
      // Each vertex keeps its own depth, so the plane can change from one quad to the next without
      // a flush. For the UI the plane is zero and the depth is not tested.
      vx.depth = depthPlane.At(p);
      vx.w = 1;
      vertices.push_back(vx);
    };
    const float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
    // Two triangles sharing the diagonal from lower left to upper right, written out as six
    // vertices because the quads are drawn without an index buffer.
    vertex(x0, y0, u0, v0);
    vertex(x1, y0, u1, v0);
    vertex(x1, y1, u1, v1);
    vertex(x0, y0, u0, v0);
    vertex(x1, y1, u1, v1);
    vertex(x0, y1, u0, v1);
    batches.back().count += 6;
  }

  // Opens a new batch when the texture differs from the last one. It must run before the quad's
  // vertices are pushed, since the batch starts at the current vertex count; the caller then adds
  // its six to `count`. Only the last batch is tried, because reaching back to an earlier one
  // would change the painting order.
  void InBatch(GLuint texture) {
    if (batches.empty() || batches.back().texture != texture)
      batches.push_back({texture, static_cast<int>(vertices.size()), 0});
  }

  // A sprite seen in perspective over its four projected corners, its
  // picture and depth interpolated as in 3D: three corners would draw a
  // tilted sprite as a parallelogram.
  void PerspectiveSprite(GLuint texture, const engine::WorldDrawCommand& c, const engine::Camera& cam, float u0,
                         float v0, float u1, float v1) {
    if (texture == 0) {
      texture = atlasTexture;
      u0 = u1 = GlyphAtlas::kWhiteU;
      v0 = v1 = GlyphAtlas::kWhiteV;
    }
    InBatch(texture);
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const uint8_t rgba[4] = {Byte(c.color.r), Byte(c.color.g), Byte(c.color.b), Byte(c.color.a)};
    // Corners run round the quad from lower left, so 0, 1, 2 and 0, 2, 3 are its two triangles.
    // The zeroed vertex leaves radius and fill at 0, which makes the shader skip rounding and
    // radial cutting.
    for (int k : {0, 1, 2, 0, 2, 3}) {
      const Vector2 p = box.ToWindow(c.quad[k]);
      UiVertex vx{};
      vx.x = p.x;
      vx.y = p.y;
      vx.u = uv[k][0];
      vx.v = uv[k][1];
      std::memcpy(vx.rgba, rgba, 4);
      std::copy(clipAll, clipAll + 4, vx.clip);
      vx.depth = NormalisedDepth(cam, c.quadDepth[k]);
      // The corner's view depth becomes w. The shader multiplies the position by it and the GPU
      // divides it out again, so the corner stays put while the picture is interpolated in
      // perspective. The lower bound avoids a w of zero.
      vx.w = std::max(c.quadDepth[k], 1e-4f);
      vertices.push_back(vx);
    }
    batches.back().count += 6;
  }

  // Finds how a command's own axes lie on screen. For a turned one they come from corners 0, 1 and
  // 3: a width of 100 whose bottom edge runs (0, 50) in window pixels gives ex = (0, 0.5). An
  // empty rectangle takes the upright path, as its size could not be divided by.
  Placement PlacementOf(const DrawCommand& cmd) const {
    Placement p;
    p.rect = cmd.rect;
    const Rect& r = cmd.rect;
    if (cmd.turned && r.width > 0 && r.height > 0) {
      Vector2 q0 = box.ToWindow(cmd.quad[0]), q1 = box.ToWindow(cmd.quad[1]), q3 = box.ToWindow(cmd.quad[3]);
      p.origin = q0;
      p.ex = (q1 - q0) * (1 / r.width);
      p.ey = (q3 - q0) * (1 / r.height);
    } else {
      p = Upright(r);
    }
    return p;
  }

  // An unturned logical rectangle.
  Placement Upright(const Rect& r) const {
    Placement p;
    p.rect = r;
    p.origin = box.ToWindow(Vector2{r.x, r.y});
    p.ex = {box.scale, 0};
    // Logical y grows upwards and window y downwards, hence the minus: at scale 2, a point 5 units
    // above the rectangle's lower edge lands 10 pixels higher up the window.
    p.ey = {0, -box.scale};
    return p;
  }

  // Draws an image or raw image, with `tex` 0 for flat colour. The steps build on each other: fit
  // the aspect, take the shape from the fitted rectangle, then either cut it down for a fill,
  // split it into nine, or draw it whole.
  void DrawImage(const DrawCommand& cmd, GLuint tex, float u0, float v0, float u1, float v1, float texW, float texH) {
    Placement at = PlacementOf(cmd);
    Rect r = cmd.rect;
    if (tex && cmd.preserveAspect && texW > 0 && texH > 0) {
      // The aspect is that of the part shown, not of the whole texture; abs allows for mirrored
      // coordinates. A square picture in a 200 by 100 rectangle is wider than its aspect of 1, so
      // w becomes 100 and the picture is centred 50 in from the left.
      float aspect = (std::abs(u1 - u0) * texW) / std::max(1e-6f, std::abs(v1 - v0) * texH);
      float w = r.width, h = r.height;
      if (w / std::max(1e-6f, h) > aspect) w = h * aspect;
      else h = w / aspect;
      r = Rect(r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h);
    }
    // Taken from the whole image before any fill cuts it, so a half-filled bar keeps the full
    // bar's rounded end and a straight cut, and the nine pieces of a sliced image are rounded as
    // one.
    Shape shape;
    shape.centre = r.center();
    shape.hw = r.width / 2;
    shape.hh = r.height / 2;
    shape.radius = std::clamp(cmd.cornerRadius, 0.f, std::min(shape.hw, shape.hh));
    float clip[4];
    SetClip(&cmd, clip);
    using Type = engine::Image::Type;
    if (cmd.kind == DrawCommand::Kind::Image && cmd.imageType == Type::Filled) {
      using FM = engine::Image::FillMethod;
      const float f = std::clamp(cmd.fillAmount, 0.f, 1.f);
      if (f <= 0) return;
      if (cmd.fillMethod == FM::Horizontal) {
        Rect part = r;
        // The picture is cut along with the rectangle, not squeezed into it. At 0.25 of a 200 wide
        // image the part is 50 wide and shows a quarter of the texture; with origin 1 it is the
        // right-hand quarter at the right edge.
        part.width = r.width * f;
        float ua = u0, ub = u0 + (u1 - u0) * f;
        if (cmd.fillOrigin == 1) {
          part.x = r.xMax() - part.width;
          ua = u1 - (u1 - u0) * f;
          ub = u1;
        }
        Quad(tex, at, part, ua, v0, ub, v1, cmd.color, shape, clip);
        return;
      }
      if (cmd.fillMethod == FM::Vertical) {
        Rect part = r;
        part.height = r.height * f;
        float va = v0, vb = v0 + (v1 - v0) * f;
        if (cmd.fillOrigin == 1) {  // from the top
          part.y = r.yMax() - part.height;
          va = v1 - (v1 - v0) * f;
          vb = v1;
        }
        Quad(tex, at, part, u0, va, u1, vb, cmd.color, shape, clip);
        return;
      }
      // A full radial fill falls through to the plain quad at the end. Otherwise the quad stays
      // whole and the shader cuts the wedge: at 0.5, a Radial180 fill sweeps 360 * 0.5 * 0.5 = 90
      // degrees. The sign of the sweep carries the direction.
      if (f < 1) {
        float sweep = 2 * engine::Mathf::PI * f;
        if (cmd.fillMethod == FM::Radial180) sweep *= 0.5f;
        if (cmd.fillMethod == FM::Radial90) sweep *= 0.25f;
        // origin 0 bottom, 1 right, 2 top, 3 left; angles with y up
        static const float kStart[] = {-90, 0, 90, 180};
        shape.fill = 1;
        shape.fillStart = kStart[std::clamp(cmd.fillOrigin, 0, 3)] * engine::Mathf::Deg2Rad;
        shape.fillSweep = cmd.fillClockwise ? sweep : -sweep;
      }
    }
    if (cmd.kind == DrawCommand::Kind::Image && cmd.imageType == Type::Sliced && tex && cmd.sprite) {
      const auto& b = cmd.sprite->border;
      if (b.left + b.right + b.top + b.bottom > 0) {
        float l = b.left, rr = b.right, bt = b.bottom, tp = b.top;
        // Borders are shrunk together when the image is too small for them: 10 and 10 in a width
        // of 10 give kx 0.5, so 5 each and no middle. The texture positions are not shrunk, so the
        // border pictures are squeezed and not cropped.
        float kx = std::min(1.f, r.width / std::max(1e-6f, l + rr)), ky = std::min(1.f, r.height / std::max(1e-6f, bt + tp));
        const float xs[4] = {r.x, r.x + l * kx, r.xMax() - rr * kx, r.xMax()};
        const float ys[4] = {r.y, r.y + bt * ky, r.yMax() - tp * ky, r.yMax()};
        const float us[4] = {u0, u0 + l / texW, u1 - rr / texW, u1};
        const float vs[4] = {v0, v0 + bt / texH, v1 - tp / texH, v1};
        // Nine quads with one shape and one clip; columns and rows of no size are skipped.
        for (int j = 0; j < 3; ++j)
          for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
              Quad(tex, at, Rect(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]), us[i], vs[j], us[i + 1], vs[j + 1],
                   cmd.color, shape, clip);
        return;
      }
    }
    Quad(tex, at, r, u0, v0, u1, v1, cmd.color, shape, clip);
  }

  // ---------------------------------------------------------------- text

  const Glyph* GlyphOf(uint64_t key) {
    // A glyph known to have no picture, such as a space, answers null here without being
    // rasterised again.
    auto it = atlas.glyphs.find(key);
    if (it != atlas.glyphs.end()) return it->second.ok ? &it->second : nullptr;
    Glyph g;
    if (const GlyphBitmap* b = fonts->Raster(key); b && b->w > 0 && b->h > 0) {
      if (!atlas.Place(*b, g)) {  // full: start again; this frame's layouts are rebuilt next frame
        atlas.Reset();
        return nullptr;
      }
      g.ok = true;
    }
    // The pointer leads into the map and is good until the atlas is reset, so the caller copies
    // what it needs straight away.
    auto& slot = atlas.glyphs[key] = g;
    return slot.ok ? &slot : nullptr;
  }

  // The shaped glyphs as quads in logical units from the rectangle's upper-left.
  void Layout(TextLayout& t) {
    t.quads.clear();
    const float scale = t.scale;
    TextRequest req;
    req.text = t.text;
    req.font = t.font;
    req.px = std::max(1, static_cast<int>(std::lround(t.fontSize * scale)));
    req.bold = t.bold;
    req.italic = t.italic;
    req.rich = t.rich;
    req.color = t.color;
    req.maxWidth = std::max(1.f, t.width * scale);
    req.scale = scale;
    const int fit[2] = {static_cast<int>(std::lround(t.fitMin * scale)), static_cast<int>(std::lround(t.fitMax * scale))};
    // The fit range, in pixels too, is passed only for best-fit text; null keeps the requested
    // size. Alignment is a separate step on the shaped result, over the full pixel width and
    // height.
    shaped = shaper->Cached(req, t.bestFit ? fit : nullptr, t.height * scale);
    TextShaper::Align(shaped, t.alignment, t.width * scale, t.height * scale);
    for (const PlacedGlyph& p : shaped.glyphs) {
      const Glyph* g = GlyphOf(p.key);
      // A glyph without a picture leaves no gap to correct, as the following glyphs already have
      // their own pen positions.
      if (!g) continue;
      // Rounding the pen keeps glyphs whole pixels from the rectangle's corner, so they stay sharp
      // at an unturned scale. `top` is measured upwards from the baseline while y runs down, hence
      // the subtraction.
      t.quads.push_back({(std::round(p.x) + float(g->left)) / scale, (std::round(p.y) - float(g->top)) / scale, float(g->w) / scale,
                         float(g->h) / scale, g->u0, g->v0, g->u1, g->v1, p.color});
    }
  }

  void DrawText(const DrawCommand& cmd, const void* key) {
    if (cmd.text.empty()) return;
    // The key only finds a candidate. The comparison below decides whether it holds, so a key that
    // now stands for another text costs a new layout and never shows the old one.
    TextLayout& t = layouts[key];
    const bool bold = cmd.bold || cmd.font.find("Bold") != std::string::npos;
    const Color base = cmd.color;
    // Lists each input that shapes the quads. The rectangle's position is left out because the
    // quads are relative to it, so text that only moves, as in a scrolling list, keeps its layout.
    // The colour is included because it is baked into each quad.
    if (t.generation != atlas.generation || t.text != cmd.text || t.fontSize != cmd.fontSize || t.bold != bold ||
        t.italic != cmd.italic || t.rich != cmd.richText || t.alignment != static_cast<int>(cmd.alignment) ||
        t.width != cmd.rect.width || t.height != cmd.rect.height || t.scale != box.scale || !(t.color == base) ||
        t.font != cmd.font || t.bestFit != cmd.bestFit || t.fitMin != cmd.bestFitMin || t.fitMax != cmd.bestFitMax) {
      t.text.assign(cmd.text);
      t.font.assign(cmd.font);
      t.bestFit = cmd.bestFit;
      t.fitMin = cmd.bestFitMin;
      t.fitMax = cmd.bestFitMax;
      t.fontSize = cmd.fontSize;
      t.bold = bold;
      t.italic = cmd.italic;
      t.rich = cmd.richText;
      t.alignment = static_cast<int>(cmd.alignment);
      t.width = cmd.rect.width;
      t.height = cmd.rect.height;
      t.scale = box.scale;
      t.color = base;
      // Layout may reset the atlas part way through, so the generation is noted before it. Zero
      // never matches a real generation, since those start above zero and only grow, which makes
      // the text lay out again the next time it is drawn.
      uint64_t gen = atlas.generation;
      Layout(t);
      // a full atlas started again while laying out: the quads point at old places
      t.generation = gen == atlas.generation ? gen : 0;
    }
    t.usedFrame = frame;
    Placement at = PlacementOf(cmd);
    float clip[4];
    SetClip(&cmd, clip);
    const Shape plain;
    const Rect& r = cmd.rect;
    for (const GlyphQuad& g : t.quads) {
      // glyph rows run top to bottom in the atlas: its lower edge samples v1
      Rect q(r.x + g.x, r.yMax() - g.y - g.h, g.w, g.h);
      Quad(atlasTexture, at, q, g.u0, g.v1, g.u1, g.v0, g.color, plain, clip);
    }
  }

  // ---------------------------------------------------------------- world

  void DeleteMesh(GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = {};
  }

  // The mesh's GPU copy, uploaded on first use and again whenever its version changes; null when
  // it has no triangles. An edit that does not change the version is not noticed. The returned
  // pointer stays good while other meshes are added, and ends when Trim drops the entry.
  GpuMesh* MeshOf(const engine::Mesh* mesh) {
    if (!mesh || mesh->triangles.empty()) return nullptr;
    GpuMesh& g = meshes[mesh];
    // Marked before the early return, so a mesh that never changes still counts as used.
    g.usedFrame = frame;
    if (g.vao && g.version == mesh->version) return &g;
    if (!g.vao) {
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vbo);
      glGenBuffers(1, &g.ibo);
    }
    const size_t n = mesh->vertices.size();
    // Eight floats a vertex, 32 bytes: position, normal, texture coordinate. Vertices beyond the
    // end of a shorter normal or coordinate array get an upward normal and a zero coordinate.
    std::vector<float> data(n * 8, 0.f);
    for (size_t i = 0; i < n; ++i) {
      const Vector3& p = mesh->vertices[i];
      Vector3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0, 1, 0);
      Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : Vector2{};
      float* d = &data[i * 8];
      d[0] = p.x; d[1] = p.y; d[2] = p.z;
      d[3] = nn.x; d[4] = nn.y; d[5] = nn.z;
      d[6] = uv.x; d[7] = uv.y;
    }
    // The vertex array records the index buffer bound while it is active, so it has to be bound
    // before that buffer is.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    // indices past the vertices would read outside the buffer: drop those triangles
    std::vector<uint32_t> idx;
    idx.reserve(mesh->triangles.size());
    for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3)
      if (mesh->triangles[t] < n && mesh->triangles[t + 1] < n && mesh->triangles[t + 2] < n)
        idx.insert(idx.end(), {mesh->triangles[t], mesh->triangles[t + 1], mesh->triangles[t + 2]});
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    for (GLuint loc = 0; loc < 3; ++loc) glEnableVertexAttribArray(loc);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<void*>(24));
    // The divisor makes these advance once per instance and not per vertex. Their pointers are set
    // by DrawInstances, because where they start differs with each draw.
    for (GLuint loc = 3; loc <= 10; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(idx.size());
    g.version = mesh->version;
    // The index count was taken from the filtered list, so drawing covers only triangles that were
    // kept.
    ++stats.meshUploads;
    return &g;
  }

  // Builds the model matrix from the rotated, scaled axes as columns and the position as the last
  // one. The scale is applied before the rotation, along the object's own axes.
  static MeshInstance InstanceOf(const engine::WorldDrawCommand& c) {
    MeshInstance in{};
    const engine::Quaternion& q = c.rotation;
    Vector3 ax = q * Vector3(1, 0, 0), ay = q * Vector3(0, 1, 0), az = q * Vector3(0, 0, 1);
    const Vector3 s = c.scale;
    const Vector3 cols[3] = {ax * s.x, ay * s.y, az * s.z};
    for (int k = 0; k < 3; ++k) {
      in.model[k * 4 + 0] = cols[k].x;
      in.model[k * 4 + 1] = cols[k].y;
      in.model[k * 4 + 2] = cols[k].z;
      in.model[k * 4 + 3] = 0;
    }
    in.model[12] = c.position.x;
    in.model[13] = c.position.y;
    in.model[14] = c.position.z;
    in.model[15] = 1;
    // normals turn with the object and scale by the inverse scale
    const float inv[3] = {s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0};
    // Unlit is passed as all-zero normals, which the fragment shader reads as "skip the lighting",
    // so lit and unlit objects can sit in one instanced draw. A zero scale has no inverse and
    // likewise gives a zero column.
    const bool unlit = c.renderer && c.renderer->sharedMaterial && c.renderer->sharedMaterial->unlit;
    const float k = unlit ? 0.f : 1.f;
    const Vector3 ncols[3] = {ax * (inv[0] * k), ay * (inv[1] * k), az * (inv[2] * k)};
    for (int k = 0; k < 3; ++k) {
      in.normal[k * 3 + 0] = ncols[k].x;
      in.normal[k * 3 + 1] = ncols[k].y;
      in.normal[k * 3 + 2] = ncols[k].z;
    }
    in.color[0] = c.color.r;
    in.color[1] = c.color.g;
    in.color[2] = c.color.b;
    in.color[3] = c.color.a;
    return in;
  }

  // Judged by the tint's alpha alone. DrawWorld asks this in three places, and the counting of
  // instances depends on getting the same answer in each.
  static bool IsOpaqueMesh(const engine::WorldDrawCommand& c) { return c.mesh && c.color.a >= 0.999f; }

  // Binds the mesh program and sets what all meshes of the frame share. Uniforms go to the bound
  // program, so glUseProgram comes first. DrawWorld calls it again before each transparent mesh,
  // since a flush of quads in between leaves the UI program bound.
  void BeginMeshes(const engine::Camera& cam, const Frame& f) {
    glUseProgram(meshProgram);
    Mat4 vp = ViewProjection(cam);
    glUniformMatrix4fv(meshViewProj, 1, GL_FALSE, vp.m);
    Vector3 cp = cam.position();
    glUniform3f(meshCamera, cp.x, cp.y, cp.z);
    // The light used when the scene has no sun, shining down at a slant in white.
    Vector3 dir = engine::Quaternion::Euler(50, -30, 0) * Vector3(0, 0, 1);
    Color lc = Color::white();
    float intensity = 1;
    if (const engine::Light* sun = engine::Light::sun()) {
      dir = sun->direction();
      lc = sun->color;
      intensity = sun->intensity;
    }
    dir = dir.normalized();
    glUniform3f(meshLightDir, dir.x, dir.y, dir.z);
    glUniform3f(meshLightColor, lc.r * intensity, lc.g * intensity, lc.b * intensity);
    Color amb = engine::RenderSettings::ambientLight();
    if (amb.a <= 0) {
      // the sky's colour, lifted, so shaded sides keep some of it
      const Color& bg = f.background;
      amb = Color(0.25f + 0.35f * bg.r, 0.25f + 0.35f * bg.g, 0.25f + 0.35f * bg.b, 1);
    }
    glUniform3f(meshAmbient, amb.r, amb.g, amb.b);
    glUniform3f(meshFog, engine::RenderSettings::fog() ? 1.f : 0.f, engine::RenderSettings::fogStartDistance(),
                engine::RenderSettings::fogEndDistance());
    Color fc = engine::RenderSettings::fogColor();
    glUniform3f(meshFogColor, fc.r, fc.g, fc.b);
    glUniform1i(meshTex, 0);
    glActiveTexture(GL_TEXTURE0);
  }

  // Draws `count` instances from `first` in the instance buffer.
  void DrawInstances(GpuMesh& g, GLuint tex, const engine::WorldDrawCommand& c, size_t first, size_t count) {
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei stride = sizeof(MeshInstance);
    // OpenGL 3.3 cannot start an instanced draw part way into the instance buffer, so the offset
    // is put into the attribute pointers: a group starting at instance 10 begins 10 structs in.
    // The matrix columns are 16 bytes apart, the normal columns 12.
    const size_t base = first * sizeof(MeshInstance);
    for (int k = 0; k < 4; ++k)
      glVertexAttribPointer(3 + k, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + k * 16));
    for (int k = 0; k < 3; ++k)
      glVertexAttribPointer(7 + k, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(MeshInstance, normal) + k * 12));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
    glBindTexture(GL_TEXTURE_2D, tex ? tex : atlasTexture);
    if (tex) {
      const engine::Material* m = c.renderer ? c.renderer->sharedMaterial.get() : nullptr;
      Vector2 sc = m ? m->mainTextureScale : Vector2{1, 1}, off = m ? m->mainTextureOffset : Vector2{};
      glUniform4f(meshUvST, sc.x, sc.y, off.x, off.y);
    } else {
      // A scale of zero sends every texture coordinate to the offset, the atlas's white texel, so
      // an untextured mesh shows its plain tint.
      glUniform4f(meshUvST, 0, 0, GlyphAtlas::kWhiteU, GlyphAtlas::kWhiteV);
    }
    glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++stats.drawCalls;
  }

  // Draws the world list in two passes: opaque meshes grouped and written to the depth buffer,
  // then everything else in list order tested against them. All instances are uploaded once before
  // the first draw. Without a camera the meshes are skipped and the quads are drawn untested. It
  // ends by restoring the state the UI expects.
  void DrawWorld(const Frame& f) {
    const auto& list = *f.world;
    if (list.empty()) return;
    const engine::Camera* cam = f.camera;
    // instances: the opaque meshes grouped by mesh and texture, then the rest in order
    opaque.clear();
    for (uint32_t i = 0; i < list.size(); ++i)
      if (IsOpaqueMesh(list[i])) opaque.push_back(i);
    // Brings equal mesh and texture pairs together so each becomes one draw. The order among pairs
    // is by address and carries no meaning, since the depth buffer settles what is in front; the
    // index breaks ties so that equal items keep their list order.
    std::sort(opaque.begin(), opaque.end(), [&](uint32_t a, uint32_t b) {
      if (list[a].mesh != list[b].mesh) return list[a].mesh < list[b].mesh;
      if (list[a].texture != list[b].texture) return list[a].texture.get() < list[b].texture.get();
      return a < b;
    });
    instances.clear();
    for (uint32_t i : opaque) instances.push_back(InstanceOf(list[i]));
    const size_t transparentBase = instances.size();
    for (const auto& c : list)
      if (c.mesh && !IsOpaqueMesh(c)) instances.push_back(InstanceOf(c));

    const int vx = static_cast<int>(std::lround(box.offsetX));
    const int vw = static_cast<int>(std::lround(box.logicalW * box.scale));
    const int vh = static_cast<int>(std::lround(box.logicalH * box.scale));
    // GL measures the viewport from the bottom: in a window 1000 high, a box 50 from the top and
    // 800 high starts at 150.
    const int vy = pixelH - static_cast<int>(std::lround(box.offsetY)) - vh;
    if (cam && !instances.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data(),
                   GL_STREAM_DRAW);
      glViewport(vx, vy, vw, vh);
      glEnable(GL_SCISSOR_TEST);
      glScissor(vx, vy, vw, vh);
      glClear(GL_DEPTH_BUFFER_BIT);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_TRUE);
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      glFrontFace(GL_CW);  // outward faces run clockwise on screen once z is flipped
      glDisable(GL_BLEND);
      BeginMeshes(*cam, f);
      // `k` counts positions in `opaque`, which match those in `instances`, so it serves as the
      // first instance of the group. With batching off the group stays at 1. A mesh with nothing
      // to draw still advances `k` past its group.
      for (size_t k = 0; k < opaque.size();) {
        const auto& c = list[opaque[k]];
        size_t n = 1;
        while (batching && k + n < opaque.size() && list[opaque[k + n]].mesh == c.mesh &&
               list[opaque[k + n]].texture == c.texture)
          ++n;
        if (GpuMesh* g = MeshOf(c.mesh)) DrawInstances(*g, TextureOf(c.texture), c, k, n);
        k += n;
      }
    }
    // the rest in list order (back to front): transparent meshes in the depth
    // buffer without writing to it, flat shapes and text over what is there
    size_t transparent = transparentBase;
    // Read by FlushQuads when it sets the depth test, so it must hold for every flush of this
    // pass, the last one included.
    quadsInWorld = cam != nullptr;
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const auto& c : list) {
      if (c.mesh) {
        if (IsOpaqueMesh(c)) continue;
        // Advanced before the camera check and whether or not the mesh can be drawn, so that it
        // stays in step with the order the instances were stored in.
        size_t at = transparent++;
        if (!cam) continue;
        // Quads queued from earlier in the list lie behind this mesh and must be drawn first. The
        // flush switches program, viewport and culling, so they are set again below.
        FlushQuads();
        glViewport(vx, vy, vw, vh);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        BeginMeshes(*cam, f);
        if (GpuMesh* g = MeshOf(c.mesh)) DrawInstances(*g, TextureOf(c.texture), c, at, 1);
        continue;
      }
      WorldQuad(c, cam);
    }
    // The remaining world quads have to go out before the flag and the depth plane are cleared, or
    // they would be drawn over the meshes as if they were UI.
    FlushQuads();
    quadsInWorld = false;
    depthPlane = {};
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, pixelW, pixelH);
  }

  // Each particle as a disc facing the camera, its colour and size run over its life.
  void DrawParticles(const engine::WorldDrawCommand& c, const engine::Camera& cam) {
    const engine::ParticleSystem& ps = *c.particles;
    const float h = static_cast<float>(cam.pixelHeight());
    const float tanHalf = std::tan(cam.fieldOfView * engine::Mathf::Deg2Rad / 2);
    for (const engine::ParticleSystem::Particle& p : ps.particles()) {
      Vector3 s = cam.WorldToScreenPoint(p.position);
      // FlushQuads clamps depth instead of clipping it, so particles outside the near and far
      // planes must be dropped here. This also keeps the division by s.z below away from points
      // behind the camera.
      if (s.z < cam.nearClipPlane || s.z > cam.farClipPlane) continue;
      const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
      const float size = ps.startSize + (ps.endSize - ps.startSize) * t;
      // Size on screen from the view's height: in a 720 high view with a 90 degree field, a
      // particle of size 1 at distance 10 covers 720 / (2 * 10 * 1) = 36. An orthographic view of
      // size 5 gives 72 at any distance.
      const float screen = cam.orthographic ? size * h / (2 * std::max(cam.orthographicSize, 1e-4f))
                                            : size * h / (2 * s.z * std::max(tanHalf, 1e-4f));
      if (screen <= 0) continue;
      const Color col = Color::Lerp(ps.startColor, ps.endColor, t);
      const Rect r(s.x - screen / 2, s.y - screen / 2, screen, screen);
      Shape disc;
      disc.centre = {s.x, s.y};
      // A corner radius equal to the half size turns the square into a circle with a smoothed
      // edge.
      disc.hw = disc.hh = disc.radius = screen / 2;
      depthPlane = DepthPlane::Flat(NormalisedDepth(cam, s.z));
      Quad(0, Upright(r), r, 0, 0, 1, 1, col, disc, clipAll);
    }
  }

  // Sprites, flat shapes and text meshes, as quads on screen.
  void WorldQuad(const engine::WorldDrawCommand& c, const engine::Camera* cam) {
    using Kind = engine::WorldDrawCommand::Kind;
    Shape plain;
    depthPlane = {};
    if (cam) {
      if (c.hasQuad) {
        // Corners 0, 1 and 3 are the lower left and its two neighbours, enough to fix the plane;
        // the depths are put through the same mapping the meshes use. A shape without projected
        // corners faces the viewer at one depth, held no nearer than the near plane.
        Vector2 p[3] = {box.ToWindow(c.quad[0]), box.ToWindow(c.quad[1]), box.ToWindow(c.quad[3])};
        depthPlane = DepthPlane::Through(p[0], NormalisedDepth(*cam, c.quadDepth[0]), p[1],
                                         NormalisedDepth(*cam, c.quadDepth[1]), p[2],
                                         NormalisedDepth(*cam, c.quadDepth[3]));
      } else {
        depthPlane = DepthPlane::Flat(NormalisedDepth(*cam, std::max(c.depth, cam->nearClipPlane)));
      }
    }
    if (c.kind == Kind::Particles) {
      if (cam && c.particles) DrawParticles(c, *cam);
      return;
    }
    if (c.kind == Kind::Text) {
      DrawWorldText(c);
      return;
    }
    if (c.kind == Kind::Sprite && c.hasQuad) {
      GLuint tex = c.sprite ? TextureOf(c.sprite->texture) : 0;
      float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
      if (tex) {
        float tw = float(c.sprite->texture->width), th = float(c.sprite->texture->height);
        const Rect& r = c.sprite->rect;
        // From the sprite's rectangle in texels to the texture's 0 to 1 range: 64 to 128 in a 256
        // wide texture is 0.25 to 0.5.
        u0 = r.x / tw;
        u1 = r.xMax() / tw;
        v0 = r.y / th;
        v1 = r.yMax() / th;
      }
      // Swapping the coordinates mirrors the picture and leaves the corners and their depths
      // alone.
      if (c.flipX) std::swap(u0, u1);
      if (c.flipY) std::swap(v0, v1);
      if (cam && !cam->orthographic) {
        PerspectiveSprite(tex, c, *cam, u0, v0, u1, v1);
        return;
      }
      Placement at;  // an orthographic view keeps parallel edges parallel
      // A unit rectangle makes ex and ey the sprite's whole edges in window pixels, with no
      // division by its size.
      at.rect = Rect(0, 0, 1, 1);
      Vector2 q0 = box.ToWindow(c.quad[0]), q1 = box.ToWindow(c.quad[1]), q3 = box.ToWindow(c.quad[3]);
      at.origin = q0;
      at.ex = q1 - q0;
      at.ey = q3 - q0;
      Quad(tex, at, at.rect, u0, v0, u1, v1, c.color, plain, clipAll);
      return;
    }
    Placement at = Upright(c.rect);  // a flat shape over its projected rectangle
    Shape s;
    if (c.kind == Kind::Ellipse) {
      s.centre = c.rect.center();
      s.hw = c.rect.width / 2;
      s.hh = c.rect.height / 2;
      s.radius = std::min(s.hw, s.hh);
    }
    Quad(TextureOf(c.texture), at, c.rect, 0, 0, 1, 1, c.color, s, clipAll);
  }

  DrawCommand worldText;
  void DrawWorldText(const engine::WorldDrawCommand& cmd) {
    // All world texts pass through the one `worldText`, so its address could not tell them apart;
    // the renderer serves as the layout's key instead.
    if (WorldTextAsUi(cmd, worldText)) DrawText(worldText, cmd.renderer);
  }

  // ---------------------------------------------------------------- frame

  // New glyphs reach the GPU before anything samples the atlas (its white
  // texel is every flat colour's texture).
  void UploadAtlas() {
    if (!atlas.dirty) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kAtlasSize, kAtlasSize, GL_RGBA, GL_UNSIGNED_BYTE, atlas.pixels.data());
    atlas.dirty = false;
    ++stats.textureUploads;
  }

  // Sends the queued quads to the GPU, one draw per batch, and empties the queue. With nothing
  // queued it returns before touching any GL state. Whatever must be drawn between quads, such as
  // a transparent mesh, has to call this first to keep the painting order.
  void FlushQuads() {
    if (vertices.empty()) return;
    // Done here as well as at the start of a frame, because laying out text while queuing may have
    // added glyphs.
    UploadAtlas();
    glViewport(0, 0, pixelW, pixelH);
    if (quadsInWorld) {
      // behind the meshes drawn so far where they are nearer; written to no
      // depth, so flat shapes still stack in their list order
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_FALSE);
      glEnable(GL_DEPTH_CLAMP);  // the near and far planes already culled them
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram);
    glUniform2f(uiView, float(pixelW), float(pixelH));
    glUniform1i(uiTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(UiVertex)), vertices.data(), GL_STREAM_DRAW);
    for (const Batch& b : batches) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawArrays(GL_TRIANGLES, b.first, b.count);
      ++stats.drawCalls;
    }
    glBindVertexArray(0);
    // Meshes drawn after this flush must be clipped at the near and far planes as usual.
    glDisable(GL_DEPTH_CLAMP);
    vertices.clear();
    batches.clear();
  }

  // Draws one frame: clear, world, then UI on top. `f.world` and `f.ui` are read without a check
  // and must be set; the camera may be null. The frame number goes up first, so everything used
  // from here on is stamped with the new one.
  void Render(const Frame& f) override {
    ++frame;
    stats = {};
    box = f.box;
    OutputSize(pixelW, pixelH);
    Rect screen = box.ToWindow(Rect(0, 0, box.logicalW, box.logicalH));
    clipAll[0] = screen.x;
    clipAll[1] = screen.y;
    clipAll[2] = screen.x + screen.width;
    clipAll[3] = screen.y + screen.height;

    // Untextured meshes sample the white texel and may be drawn before the first flush of quads,
    // so the atlas has to be there already.
    UploadAtlas();
    glViewport(0, 0, pixelW, pixelH);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);  // clears only reach the depth buffer while it is writable
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // the logical screen in the background colour, the letterbox black
    glEnable(GL_SCISSOR_TEST);
    const int sx = static_cast<int>(std::lround(screen.x)), sw = static_cast<int>(std::lround(screen.width));
    const int sh = static_cast<int>(std::lround(screen.height));
    // The scissor limits the clear to the logical screen, with y flipped to count from the bottom.
    glScissor(sx, pixelH - static_cast<int>(std::lround(screen.y)) - sh, sw, sh);
    glClearColor(f.background.r, f.background.g, f.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    DrawWorld(f);
    // List order is painting order, as the UI is drawn without a depth test.
    for (const DrawCommand& cmd : *f.ui) {
      switch (cmd.kind) {
        case DrawCommand::Kind::Image: {
          GLuint tex = cmd.sprite ? TextureOf(cmd.sprite->texture) : 0;
          if (tex) {
            float tw = float(cmd.sprite->texture->width), th = float(cmd.sprite->texture->height);
            const Rect& r = cmd.sprite->rect;
            DrawImage(cmd, tex, r.x / tw, r.y / th, r.xMax() / tw, r.yMax() / th, tw, th);
          } else {
            DrawImage(cmd, 0, 0, 0, 1, 1, 0, 0);
          }
          break;
        }
        case DrawCommand::Kind::RawImage: {
          GLuint tex = TextureOf(cmd.texture);
          float tw = tex ? float(cmd.texture->width) : 0, th = tex ? float(cmd.texture->height) : 0;
          const Rect& u = cmd.uvRect;
          DrawImage(cmd, tex, u.x, u.y, u.xMax(), u.yMax(), tw, th);
          break;
        }
        case DrawCommand::Kind::Text:
          // keyed by the object and the command's place among its own, so two
          // texts of one object keep their own layouts
          DrawText(cmd, &cmd);
          break;
      }
      // With batching off each command goes out by itself, which raises the draw call count
      // without changing the picture.
      if (!batching) FlushQuads();
    }
    FlushQuads();
  }
};

}  // namespace

// Asks for a core profile of the given version, double buffering, and the depth bits the meshes
// need. SDL keeps these settings for windows and contexts created later; those that exist are not
// affected.
void PrepareGlWindow(int major, int minor) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

// The renderer takes over the context but only borrows the window and the fonts, so both must
// outlive it. On failure `why`, if given, receives the reason.
std::unique_ptr<FrameRenderer> MakeGlRenderer(SDL_Window* window, Fonts& fonts, std::string* why, int major,
                                              int minor) {
  auto fail = [&](std::string reason) -> std::unique_ptr<FrameRenderer> {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  // Repeated here because the context takes its version and profile from the settings in force
  // when it is created, which may have changed since the window was made.
  PrepareGlWindow(major, minor);
  SDL_GLContext ctx = SDL_GL_CreateContext(window);
  if (!ctx) return fail(std::string("no OpenGL ") + std::to_string(major) + "." + std::to_string(minor) +
                        " context: " + SDL_GetError());
  auto r = std::make_unique<GlRenderer>();
  r->window = window;
  // Handed over before Init runs, so that if Init fails, destroying `r` on the way out also
  // deletes the context.
  r->context = ctx;
  r->fonts = &fonts;
  r->shaper = std::make_unique<TextShaper>(fonts);
  if (std::string err = r->Init(); !err.empty()) return fail(err);
  // Acts on the current context, which SDL_GL_CreateContext has just made this one. It asks for
  // buffer swaps to wait for the display's refresh; a refusal is not treated as an error.
  SDL_GL_SetSwapInterval(1);
  return r;
}

}  // namespace arena::render
