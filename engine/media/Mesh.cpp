/*
 * Builds triangle meshes for basic shapes. Round solids go through Lathe, which spins a profile
 * around y; flat outlines go through Polygon, which fans them; boxes and ring slices are put
 * together from OrientedQuad faces. All collect vertices in a Builder, whose Done stamps a fresh
 * version on the mesh. Front faces follow one convention: the cross product of a triangle's first
 * two edges points along its normal.
 */
#include "engine/media/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/media/Renderers.h"

namespace engine {

namespace {

// One counter serves all meshes, so two meshes, or two states of one mesh, never get the same
// version from it.
uint64_t NextVersion() {
  static uint64_t v = 0;
  return ++v;
}

struct Builder {
  std::shared_ptr<Mesh> m = std::make_shared<Mesh>();
  // Keeps the vertex, normal and uv arrays the same length and returns the new vertex's index for
  // use in Tri.
  uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
    m->vertices.push_back(p);
    m->normals.push_back(n);
    m->uv.push_back(t);
    return static_cast<uint32_t>(m->vertices.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t c) { m->triangles.insert(m->triangles.end(), {a, b, c}); }
  // A flat quad a-b-c-d, counter-clockwise seen from the side `n` points to.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // Four new vertices per quad, so neighbouring faces share no normals and edges stay sharp.
    uint32_t i = Add(a, n, {0, 0}), j = Add(b, n, {1, 0}), k = Add(c, n, {1, 1}), l = Add(d, n, {0, 1});
    Tri(i, j, k);
    Tri(i, k, l);
  }
  std::shared_ptr<Mesh> Done() {
    m->MarkChanged();
    return m;
  }
};

// Counter-clockwise seen from outside: with normal n, (b - a) x (c - a) points along n.
void OrientedQuad(Builder& b, Vector3 a, Vector3 p, Vector3 c, Vector3 d, Vector3 n) {
  // The cross product shows which way the listed corners face. If that is against n, the second
  // and fourth corners trade places, which flips both triangles; a zero result keeps the order
  // given.
  Vector3 face = Vector3::Cross(p - a, c - a);
  if (Vector3::Dot(face, n) >= 0) b.Quad(a, p, c, d, n);
  else b.Quad(a, d, c, p, n);
}

// A lathe around y: `profile` gives (radius, y, normal radius, normal y) from bottom to top.
struct ProfilePoint {
  float r, y, nr, ny;
};
// The profile needs at least two points, since v is the row index divided by the row count less
// one. Rows are spaced evenly in v whatever their heights.
std::shared_ptr<Mesh> Lathe(const std::vector<ProfilePoint>& profile, int segments) {
  Builder b;
  segments = std::max(3, segments);
  // One column more than there are segments: the last repeats the first position with u = 1
  // instead of 0, so a texture closes at the seam. With 12 segments a row has 13 vertices.
  const uint32_t stride = static_cast<uint32_t>(segments + 1);
  for (size_t i = 0; i < profile.size(); ++i) {
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * Mathf::PI * float(s) / float(segments);
      float ca = std::cos(a), sa = std::sin(a);
      const ProfilePoint& p = profile[i];
      b.Add({p.r * ca, p.y, p.r * sa}, Vector3(p.nr * ca, p.ny, p.nr * sa).normalized(),
            {float(s) / float(segments), float(i) / float(profile.size() - 1)});
    }
  }
  for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      // a is a vertex and c the one straight above it. With 3 segments the stride is 4, so the
      // first cell gives triangles 0, 4, 1 and 1, 4, 5.
      uint32_t a = i * stride + s, c = a + stride;
      // angle grows from +x towards +z: seen from outside that runs clockwise, so reverse
      b.Tri(a, c, a + 1);
      b.Tri(a + 1, c, c + 1);
    }
  }
  return b.Done();
}

// Adds its own rim vertices rather than sharing the wall's, because the cap's normals point along
// y.
void Cap(Builder& b, float radius, float y, bool up, int segments) {
  Vector3 n(0, up ? 1.f : -1.f, 0);
  uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
  uint32_t first = 0;
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * Mathf::PI * float(s) / float(segments);
    uint32_t i = b.Add({radius * std::cos(a), y, radius * std::sin(a)}, n,
                       {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    if (s == 0) first = i;
  }
  for (int s = 0; s < segments; ++s) {
    uint32_t i = first + uint32_t(s);
    // The angle runs from +x to +z, and z cross x is +y, so the upper cap takes the rim backwards
    // and the lower one forwards.
    if (up) b.Tri(centre, i + 1, i);
    else b.Tri(centre, i, i + 1);
  }
}

}  // namespace

void Mesh::MarkChanged() { version = NextVersion(); }

// Extents are half sizes: corners (0, 0, 0) and (2, 4, 6) give centre (1, 2, 3) and extents (1, 2,
// 3). An empty mesh returns false and leaves both outputs untouched.
bool Mesh::Box(Vector3& center, Vector3& extents) const {
  if (vertices.empty()) return false;
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
  return true;
}

// Six faces with four vertices each, 24 in all, so each face keeps its flat normal.
std::shared_ptr<Mesh> Mesh::Cube(Vector3 s) {
  Builder b;
  float x = s.x / 2, y = s.y / 2, z = s.z / 2;
  OrientedQuad(b, {-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}, {0, 0, -1});
  OrientedQuad(b, {x, -y, z}, {-x, -y, z}, {-x, y, z}, {x, y, z}, {0, 0, 1});
  OrientedQuad(b, {-x, -y, z}, {-x, -y, -z}, {-x, y, -z}, {-x, y, z}, {-1, 0, 0});
  OrientedQuad(b, {x, -y, -z}, {x, -y, z}, {x, y, z}, {x, y, -z}, {1, 0, 0});
  OrientedQuad(b, {-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}, {0, 1, 0});
  OrientedQuad(b, {-x, -y, z}, {x, -y, z}, {x, -y, -z}, {-x, -y, -z}, {0, -1, 0});
  return b.Done();
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
  rings = std::max(2, rings);
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= rings; ++i) {
    // Latitude from -90 to 90 degrees; 2 rings give rows at the south pole, the equator and the
    // north pole. The cosine and sine serve as both position and normal.
    float t = -Mathf::PI / 2 + Mathf::PI * float(i) / float(rings);
    p.push_back({radius * std::cos(t), radius * std::sin(t), std::cos(t), std::sin(t)});
  }
  return Lathe(p, segments);
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  // Clamped here as well as in Lathe, because Cap does no clamping and its rim has to match the
  // wall.
  segments = std::max(3, segments);
  auto m = Lathe({{radius, -height / 2, 1, 0}, {radius, height / 2, 1, 0}}, segments);
  Builder b;
  // The caps are appended to the lathe's mesh; Add numbers vertices from the current array size,
  // so the wall's indices stay right.
  b.m = m;
  Cap(b, radius, height / 2, true, segments);
  Cap(b, radius, -height / 2, false, segments);
  return b.Done();
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int rings) {
  rings = std::max(2, rings);
  // The height includes both round ends: height 2 with radius 0.5 leaves a half length of 0.5. A
  // height below the diameter gives a plain sphere.
  float half = std::max(0.f, height / 2 - radius);
  std::vector<ProfilePoint> p;
  for (int i = 0; i <= rings; ++i) {  // lower half sphere
    float t = -Mathf::PI / 2 + Mathf::PI / 2 * float(i) / float(rings);
    p.push_back({radius * std::cos(t), -half + radius * std::sin(t), std::cos(t), std::sin(t)});
  }
  // The equator is added a second time, higher up; the strip between the two equator rows is the
  // straight side.
  for (int i = 0; i <= rings; ++i) {  // upper half sphere
    float t = Mathf::PI / 2 * float(i) / float(rings);
    p.push_back({radius * std::cos(t), half + radius * std::sin(t), std::cos(t), std::sin(t)});
  }
  return Lathe(p, segments);
}

std::shared_ptr<Mesh> Mesh::Plane(float w, float d) {
  Builder b;
  OrientedQuad(b, {-w / 2, 0, -d / 2}, {w / 2, 0, -d / 2}, {w / 2, 0, d / 2}, {-w / 2, 0, d / 2}, {0, 1, 0});
  return b.Done();
}

std::shared_ptr<Mesh> Mesh::Quad(float w, float h) {
  Builder b;
  OrientedQuad(b, {-w / 2, -h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}, {-w / 2, h / 2, 0}, {0, 0, -1});
  return b.Done();
}

std::shared_ptr<Mesh> Mesh::RingSlice(float inner, float outer, float height, float from, float to, int segments) {
  inner = std::max(0.f, inner);
  outer = std::max(inner, outer);
  if (to < from) std::swap(from, to);
  // Angles are in degrees, and more than a full turn is cut to 360.
  float sweep = std::min(to - from, 360.f);
  // One segment for each 7.5 degrees begun: a 90 degree slice gets 12. The minimum of 1 keeps an
  // empty sweep from dividing by zero.
  if (segments <= 0) segments = std::max(1, static_cast<int>(std::ceil(sweep / 7.5f)));
  Builder b;
  const float y0 = -height / 2, y1 = height / 2;
  auto at = [&](float r, int s, float y) {
    float a = (from + sweep * float(s) / float(segments)) * Mathf::Deg2Rad;
    return Vector3(r * std::cos(a), y, r * std::sin(a));
  };
  for (int s = 0; s < segments; ++s) {
    // Each wall piece is flat and takes its normal from the angle at its middle.
    float am = (from + sweep * (float(s) + 0.5f) / float(segments)) * Mathf::Deg2Rad;
    Vector3 radial(std::cos(am), 0, std::sin(am));
    OrientedQuad(b, at(outer, s, y0), at(outer, s + 1, y0), at(outer, s + 1, y1), at(outer, s, y1), radial);
    // With no inner radius the inner wall would have no width, so it is left out.
    if (inner > 0)
      OrientedQuad(b, at(inner, s, y0), at(inner, s + 1, y0), at(inner, s + 1, y1), at(inner, s, y1), -radial);
    OrientedQuad(b, at(inner, s, y1), at(inner, s + 1, y1), at(outer, s + 1, y1), at(outer, s, y1), {0, 1, 0});
    OrientedQuad(b, at(inner, s, y0), at(inner, s + 1, y0), at(outer, s + 1, y0), at(outer, s, y0), {0, -1, 0});
  }
  if (sweep < 360.f) {  // the two cut ends
    for (int end : {0, segments}) {
      float a = (from + sweep * float(end) / float(segments)) * Mathf::Deg2Rad;
      // The tangent points towards growing angles, so the far end faces along it and the starting
      // end against it.
      Vector3 tangent(-std::sin(a), 0, std::cos(a));
      Vector3 n = end == 0 ? -tangent : tangent;
      OrientedQuad(b, at(inner, end, y0), at(outer, end, y0), at(outer, end, y1), at(inner, end, y1), n);
    }
  }
  return b.Done();
}

// The fan starts at point 0, so the outline must be convex or at least fully visible from there.
// Points must run counter-clockwise in x and y, as the order is not corrected. Fewer than three
// give an empty mesh.
std::shared_ptr<Mesh> Mesh::Polygon(const std::vector<Vector2>& points) {
  Builder b;
  if (points.size() < 3) return b.Done();
  const Vector3 n(0, 0, -1);
  Vector2 lo = points[0], hi = points[0];
  for (const Vector2& p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // The floor avoids dividing by zero when all points lie on one line along an axis.
  const float w = std::max(hi.x - lo.x, 1e-6f), h = std::max(hi.y - lo.y, 1e-6f);
  // The uv spans the bounding box: with x from 2 to 6, a point at 3 gets u = 0.25.
  for (const Vector2& p : points) b.Add({p.x, p.y, 0}, n, {(p.x - lo.x) / w, (p.y - lo.y) / h});
  // a fan; counter-clockwise points seen from -z run clockwise, as the other faces do
  for (uint32_t i = 1; i + 1 < points.size(); ++i) b.Tri(0, i + 1, i);
  return b.Done();
}

std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
  segments = std::max(3, segments);
  std::vector<Vector2> pts;
  // Stops before the full turn, since the fan closes the outline by itself.
  for (int s = 0; s < segments; ++s) {
    float a = 2 * Mathf::PI * float(s) / float(segments);
    pts.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return Polygon(pts);
}

std::shared_ptr<Mesh> Mesh::Stadium(float width, float height, int segments) {
  segments = std::max(2, segments);
  const bool wide = width >= height;
  // The shorter side sets the radius: 4 x 2 gives r = 1 and half = 1, with the arc centres at x =
  // 1 and x = -1.
  const float r = (wide ? height : width) / 2, half = std::max(0.f, (wide ? width : height) / 2 - r);
  std::vector<Vector2> pts;
  // two half circles joined by straight sides, counter-clockwise
  for (int end = 0; end < 2; ++end) {
    for (int s = 0; s <= segments; ++s) {
      // A wide shape sweeps -90 to 90 degrees on the right, then 90 to 270 on the left; a tall one
      // does 0 to 180 at the top, then 180 to 360 below. Both ends of each arc are included, and
      // the straight sides run between them.
      float a = (wide ? -Mathf::PI / 2 : 0) + Mathf::PI * (float(end) + float(s) / float(segments));
      Vector2 c = wide ? Vector2{end == 0 ? half : -half, 0} : Vector2{0, end == 0 ? half : -half};
      pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
  }
  return Polygon(pts);
}

MeshPtr Mesh::Primitive(PrimitiveType t) {
  // Built once on the first call and then shared by all callers. The order must match the numeric
  // values of PrimitiveType, which index the array without a range check.
  static const MeshPtr kMeshes[] = {Sphere(), Capsule(), Cylinder(), Cube(), Plane(), Quad()};
  return kMeshes[static_cast<int>(t)];
}

}  // namespace engine
