#pragma once
// Triangle meshes as plain state: positions, normals, texture coordinates and
// triangles (three indices each, counter-clockwise seen from outside). The
// primitives a mesh filter names are built once per engine run and shared; a
// game builds its own shapes (a ring slice for a tower) with the makers below.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class PrimitiveType;

struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<uint32_t> triangles;
  // Changes whenever the shape is rebuilt, so a front end uploads it again.
  uint64_t version = 0;

  // Local box (centre and half-size) around the vertices; false when empty.
  bool Box(Vector3& center, Vector3& extents) const;
  // Call after editing the arrays by hand.
  void MarkChanged();

  // The shared mesh of a primitive (sizes as PrimitiveBox gives them).
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType t);

  static std::shared_ptr<Mesh> Cube(Vector3 size = {1, 1, 1});
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Upright along y, centred on the origin.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2, int segments = 24);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2, int segments = 24, int rings = 8);
  // In the XZ plane facing up.
  static std::shared_ptr<Mesh> Plane(float width = 10, float depth = 10);
  // In the XY plane facing -z (towards a camera looking along +z).
  static std::shared_ptr<Mesh> Quad(float width = 1, float height = 1);
  // Flat 2D shapes in the XY plane facing -z, centred on the origin: a disc,
  // a stadium (a box with round ends along its longer side) and a convex
  // polygon given counter-clockwise.
  static std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 48);
  static std::shared_ptr<Mesh> Stadium(float width = 2, float height = 1, int segments = 16);
  static std::shared_ptr<Mesh> Polygon(const std::vector<Vector2>& points);
  // A piece of a thick ring around the y axis, from angle `fromDegrees` to
  // `toDegrees` (measured from +x towards +z), between the two radii, `height`
  // tall and centred on y = 0: the platforms of a tower game.
  static std::shared_ptr<Mesh> RingSlice(float innerRadius, float outerRadius, float height, float fromDegrees,
                                         float toDegrees, int segments = 0);
};
using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace engine
