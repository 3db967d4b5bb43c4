/*
 * Appends flat-shaded faces to a mesh, taking the normal from the corner order and leaving colour,
 * layer and emissive at their defaults.
 */
#include "render/MeshData.h"

namespace ks::render {

void MeshData::addFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec2 ua, Vec2 ub,
                               Vec2 uc) {
  Vec3 n = normalize(cross(b - a, c - a));
  // Read before the pushes, so the indices stay right when the mesh already holds faces.
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({a, n, ua});
  vertices.push_back({b, n, ub});
  vertices.push_back({c, n, uc});
  indices.insert(indices.end(), {base, base + 1, base + 2});
}

void MeshData::addFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 ua,
                           Vec2 ub, Vec2 uc, Vec2 ud) {
  Vec3 n = normalize(cross(b - a, c - a));
  // If a, b and c lie on one line, the other half supplies the normal.
  if (length(n) < 1e-6f) n = normalize(cross(c - a, d - a));
  auto base = static_cast<uint32_t>(vertices.size());
  vertices.push_back({a, n, ua});
  vertices.push_back({b, n, ub});
  vertices.push_back({c, n, uc});
  vertices.push_back({d, n, ud});
  indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace ks::render
