#pragma once
// CPU-side triangle meshes in the renderer's one vertex layout.
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace ks::render {

/// One vertex as the GPU reads it (14 floats).
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Color color{1, 1, 1, 1};
  float layer = 0;     ///< texture array layer
  float emissive = 0;  ///< 1 = unlit
};
static_assert(sizeof(Vertex) == 14 * sizeof(float));

struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  ///< triangles, counter-clockwise seen from outside

  /// Adds a triangle of three new vertices with the face normal (flat shading).
  void addFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 ua, Vec2 ub, Vec2 uc);
  /// Adds a flat quad a-b-c-d (counter-clockwise) as two triangles sharing the face normal.
  void addFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 ua, Vec2 ub,
                   Vec2 uc, Vec2 ud);
};

}  // namespace ks::render
