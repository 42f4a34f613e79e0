/*
 * Turns the visible renderers and particle systems into a sorted list of draw commands for one
 * camera. Each renderer's local box is placed in the world, projected to screen points and clipped
 * at the near plane, then rejected if it misses the screen; what remains is filled in according to
 * the renderer's kind. Particle systems take a shorter path, since their particles are already in
 * world space. Commands borrow pointers to scene objects, so the list must not outlive them.
 */
#include "engine/media/WorldDraw.h"

#include <algorithm>
#include <typeinfo>

#include "engine/media/DrawPose.h"
#include "engine/media/MediaState.h"

namespace engine {

namespace {

// Each of the renderer kinds, found once per renderer without a dynamic_cast chain.
template <class T>
const T* As(const Renderer& r) {
  // The exact type match is the cheap path; the dynamic_cast catches subclasses and gives null for
  // other kinds.
  return typeid(r) == typeid(T) ? static_cast<const T*>(&r) : dynamic_cast<const T*>(&r);
}

struct Extent {
  // Starts inside out, so the first point sets all four sides. A single point counts as non-empty,
  // with zero width and height.
  float x0 = Mathf::Infinity, y0 = Mathf::Infinity, x1 = -Mathf::Infinity, y1 = -Mathf::Infinity;
  void Add(Vector3 s) {
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  bool empty() const { return x0 > x1 || y0 > y1; }
};

// Projects a convex shape given by its corners and edges. Corners behind the
// near plane are replaced by the points where their edges cross it, so a box
// reaching behind a perspective camera still gives a finite rectangle.
bool ProjectShape(const Camera& cam, const Vector3* world, int n, const int (*edges)[2], int edgeCount, Extent& e,
                  Vector3* screen) {
  const float nearZ = cam.nearClipPlane, farZ = cam.farClipPlane;
  bool anyFront = false, anyBeforeFar = false;
  for (int i = 0; i < n; ++i) {
    screen[i] = cam.WorldToScreenPoint(world[i]);
    if (screen[i].z >= nearZ) {
      anyFront = true;
      e.Add(screen[i]);
    }
    if (screen[i].z <= farZ) anyBeforeFar = true;
  }
  // Dropped only when all corners are before the near plane or all are beyond the far one. A shape
  // crossing the far plane keeps its full extent.
  if (!anyFront || !anyBeforeFar) return false;
  for (int k = 0; k < edgeCount; ++k) {
    int a = edges[k][0], b = edges[k][1];
    float za = screen[a].z, zb = screen[b].z;
    if ((za < nearZ) == (zb < nearZ)) continue;
    // The ends lie on different sides of the plane, so the divisor is never zero. With near 0.3,
    // za = -0.7 and zb = 1.3, t is 1.0 / 2.0 = 0.5, the middle of the edge.
    float t = (nearZ - za) / (zb - za);  // depth is affine in the world position
    e.Add(cam.WorldToScreenPoint(Vector3::LerpUnclamped(world[a], world[b], t)));
  }
  return !e.empty();
}

constexpr int kQuadEdges[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
// Corners are numbered by bits: 1 = +x, 2 = +y, 4 = +z; an edge joins corners one bit apart.
constexpr int kBoxEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

}  // namespace

bool ProjectRenderer(const Camera& cam, const Renderer& r, WorldDrawCommand& out) {
  const GameObject* go = r.gameObject();
  if (!r.isActiveAndEnabled() || !go) return false;
  // A layer outside 0 to 31 has no bit in the mask, so it skips the test and is drawn.
  if (go->layer >= 0 && go->layer < 32 && !(cam.cullingMask & (1 << go->layer))) return false;
  Vector3 c, ext;
  if (!r.LocalBox(c, ext)) return false;

  const Transform& t = r.transform();
  Vector3 pos = t.position();
  const Vector3 scale = t.lossyScale();
  Quaternion rot = t.rotation();
  // Runs before any corner is computed, so a changed pose reaches the rectangle, the depth and the
  // mesh placement alike.
  DrawPoses::Adjust(go, pos, rot);
  auto toWorld = [&](Vector3 local) { return pos + rot * Vector3::Scale(scale, local); };

  // Only zero depth in z counts as flat. The Plane primitive is thin in y instead, so it takes the
  // eight-corner path with coinciding corners.
  const bool flat = ext.z == 0;
  Vector3 world[8], screen[8];
  Extent e;
  bool visible;
  if (flat) {
    // lower-left, lower-right, upper-right, upper-left
    world[0] = toWorld({c.x - ext.x, c.y - ext.y, c.z});
    world[1] = toWorld({c.x + ext.x, c.y - ext.y, c.z});
    world[2] = toWorld({c.x + ext.x, c.y + ext.y, c.z});
    world[3] = toWorld({c.x - ext.x, c.y + ext.y, c.z});
    visible = ProjectShape(cam, world, 4, kQuadEdges, 4, e, screen);
  } else {
    for (int i = 0; i < 8; ++i)
      world[i] = toWorld({c.x + (i & 1 ? ext.x : -ext.x), c.y + (i & 2 ? ext.y : -ext.y), c.z + (i & 4 ? ext.z : -ext.z)});
    visible = ProjectShape(cam, world, 8, kBoxEdges, 12, e, screen);
  }
  if (!visible) return false;
  Rect rect(e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0);
  const float w = static_cast<float>(cam.pixelWidth()), h = static_cast<float>(cam.pixelHeight());
  // Touching an edge of the screen is enough to stay. Written as a negated test, it also rejects a
  // rectangle containing NaN.
  if (!(rect.xMax() >= 0 && rect.x <= w && rect.yMax() >= 0 && rect.y <= h)) return false;

  WorldDrawCommand cmd;
  cmd.rect = rect;
  cmd.sortingOrder = r.sortingOrder;
  cmd.serial = r.enableSerial();
  cmd.renderer = &r;
  cmd.object = go;
  Vector3 centre = toWorld(c);
  cmd.depth = cam.WorldToScreenPoint(centre).z;
  // Orthographic view rays are parallel, so depth alone orders the shapes; in perspective the
  // straight-line distance to the camera is used.
  cmd.distance = cam.orthographic ? cmd.depth : Vector3::Distance(centre, cam.position());
  if (flat) {
    cmd.hasQuad = true;
    for (int i = 0; i < 4; ++i) {
      // One corner before the near plane spoils the outline, as its projection is unusable; the
      // rectangle still holds the clipped bounds.
      if (screen[i].z < cam.nearClipPlane) cmd.hasQuad = false;
      cmd.quad[i] = {screen[i].x, screen[i].y};
      cmd.quadDepth[i] = screen[i].z;
    }
  }

  if (const auto* s = As<SpriteRenderer>(r)) {
    cmd.kind = WorldDrawCommand::Kind::Sprite;
    cmd.color = s->color;
    cmd.sprite = s->sprite;
    cmd.flipX = s->flipX;
    cmd.flipY = s->flipY;
  } else if (const auto* m = As<MeshRenderer>(r)) {
    PrimitiveType shape = PrimitiveType::Cube;
    // The kind follows the filter's primitive even when it holds its own mesh, so a custom mesh on
    // a Sphere filter is still marked Ellipse.
    m->Shape(shape);
    bool round = shape == PrimitiveType::Sphere || shape == PrimitiveType::Capsule;
    cmd.kind = round ? WorldDrawCommand::Kind::Ellipse : WorldDrawCommand::Kind::Rectangle;
    cmd.hasQuad = false;  // a mesh fills its projected bounds
    cmd.mesh = m->DrawnMesh();
    cmd.position = pos;
    cmd.rotation = rot;
    cmd.scale = scale;
    // Reads the shared material directly, because material() would give the renderer a private
    // copy just for being drawn.
    if (const Material* mat = m->sharedMaterial.get()) {
      cmd.color = mat->color;
      cmd.texture = mat->mainTexture;
    } else {
      cmd.color = Color::white();
    }
  } else if (const auto* tm = As<TextMesh>(r)) {
    if (!cmd.hasQuad) return false;  // text is drawn whole or not at all
    cmd.kind = WorldDrawCommand::Kind::Text;
    cmd.color = tm->color;
    cmd.text = tm->text;
    cmd.fontStyle = tm->fontStyle;
    cmd.anchor = tm->anchor;
    cmd.alignment = tm->alignment;
    cmd.lineSpacing = tm->lineSpacing;
    // the quad's left edge spans the whole block: scale it down to one line
    float blockHeight = 2 * ext.y;
    float edge = (cmd.quad[3] - cmd.quad[0]).magnitude();
    // Three lines of height 1.3 at spacing 1 make a block 3.9 high; if its left edge covers 120
    // pixels, the font size is 40.
    cmd.fontSize = blockHeight > 0 ? edge * tm->lineHeight() / blockHeight : 0;
  } else {
    // another kind of renderer: its box, flat
    cmd.kind = WorldDrawCommand::Kind::Rectangle;
    cmd.hasQuad = false;
    cmd.color = r.sharedMaterial ? r.sharedMaterial->color : Color::white();
  }
  out = std::move(cmd);
  return true;
}

namespace {

// One command per particle system with particles in front of the camera.
bool ProjectParticles(const Camera& cam, const ParticleSystem& ps, WorldDrawCommand& out) {
  const GameObject* go = ps.gameObject();
  if (!ps.isActiveAndEnabled() || !go || ps.particles().empty()) return false;
  if (go->layer >= 0 && go->layer < 32 && !(cam.cullingMask & (1 << go->layer))) return false;
  Extent e;
  for (const ParticleSystem::Particle& p : ps.particles()) {
    Vector3 s = cam.WorldToScreenPoint(p.position);
    // Particles are tested one by one, so those behind the camera or too far away do not widen the
    // rectangle, which spans particle centres.
    if (s.z >= cam.nearClipPlane && s.z <= cam.farClipPlane) e.Add(s);
  }
  if (e.empty()) return false;
  out = WorldDrawCommand{};
  out.kind = WorldDrawCommand::Kind::Particles;
  out.rect = Rect(e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0);
  out.color = ps.startColor;
  out.particles = &ps;
  out.object = go;
  Vector3 at = ps.transform().position();
  out.depth = cam.WorldToScreenPoint(at).z;
  out.distance = cam.orthographic ? out.depth : Vector3::Distance(at, cam.position());
  out.serial = ~uint64_t(0);  // over other shapes at the same distance
  return true;
}

}  // namespace

void CollectWorldDraw(const Camera& cam, std::vector<WorldDrawCommand>& out) {
  out.clear();
  if (!cam.isActiveAndEnabled()) return;
  for (const Renderer* r : RendererRegistry::Live()) {
    // The command is built in place at the end of the list and taken off again when nothing is to
    // be drawn.
    out.emplace_back();
    if (!ProjectRenderer(cam, *r, out.back())) out.pop_back();
  }
  for (const Ref<ParticleSystem>& ref : MediaState::Get().particleSystems) {
    if (!ref) continue;
    out.emplace_back();
    if (!ProjectParticles(cam, *ref, out.back())) out.pop_back();
  }
  // Lower sorting orders come first, then farther shapes, so nearer ones are painted over them: at
  // equal order, distance 9 precedes distance 4. The serial settles ties because the registry's
  // own order changes whenever a renderer is removed.
  std::sort(out.begin(), out.end(), [](const WorldDrawCommand& a, const WorldDrawCommand& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.distance != b.distance) return a.distance > b.distance;
    return a.serial < b.serial;
  });
}

void CollectWorldDraw(std::vector<WorldDrawCommand>& out) {
  // Cleared before the camera lookup, so without a main camera the caller gets an empty list, not
  // the previous frame's.
  out.clear();
  if (const Camera* cam = Camera::main()) CollectWorldDraw(*cam, out);
}

}  // namespace engine
