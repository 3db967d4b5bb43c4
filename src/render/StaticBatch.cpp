/*
 * Bakes static items into world-space geometry that needs no per-item matrix when drawn.
 * mergeStatic() picks the opaque or blended output for each item, and appendTransformed() copies
 * its mesh there with transform, colour, uv, layer and emissive written into every vertex. Nothing
 * is cached here, so a changed item needs a new merge.
 */
#include "render/StaticBatch.h"

#include <cmath>
#include <utility>

#include "render/MeshBuilder.h"

namespace ks::render {
namespace {

Vec3 column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

}  // namespace

bool isBlended(const MeshItem& item) {
  return item.color.a < 0.999f || textureHasAlpha(item.texture);
}

Vec3 worldNormal(const Mat4& model, const Vec3& n) {
  // The cofactor matrix is the inverse transpose up to the determinant's factor; the sign of
  // the determinant keeps normals outward under mirroring.
  Vec3 c0 = column(model, 0), c1 = column(model, 1), c2 = column(model, 2);
  // For a scale of 2 along x these are (1,0,0), (0,2,0) and (0,0,2), so a normal along (1,1,0)
  // turns towards (1,2,0), leaning away from the stretched axis.
  Vec3 r0 = cross(c1, c2), r1 = cross(c2, c0), r2 = cross(c0, c1);
  Vec3 w = r0 * n.x + r1 * n.y + r2 * n.z;
  if (dot(c0, r0) < 0) w = -w;
  return normalize(w);
}

bool isMirrored(const Mat4& model) {
  Vec3 c0 = column(model, 0), c1 = column(model, 1), c2 = column(model, 2);
  return dot(c0, cross(c1, c2)) < 0;
}

Vec2 worldUv(const Vec3& p, const Vec3& n) {
  float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  if (ay >= ax && ay >= az) return {p.x, p.z};
  if (ax >= az) return {p.z, p.y};
  return {p.x, p.y};
}

MeshSet buildMeshSet() {
  MeshSet set;
  for (size_t k = 0; k < set.size(); ++k) set[k] = buildMesh(static_cast<MeshKind>(k));
  return set;
}

void appendTransformed(MeshData& out, const MeshData& mesh, const MeshItem& item) {
  // The mesh's own indices start at 0, so they are shifted by the vertices already in out; this
  // count must be taken before any are added.
  auto base = static_cast<uint32_t>(out.vertices.size());
  const float layer = static_cast<float>(item.texture);
  const float emissive = item.emissive ? 1.0f : 0.0f;
  out.vertices.reserve(out.vertices.size() + mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) {
    Vertex w;
    w.position = item.model.transformPoint(v.position);
    w.normal = worldNormal(item.model, v.normal);
    Vec2 uv = item.worldUv ? worldUv(w.position, w.normal) : v.uv;
    w.uv = {uv.x * item.uvScale.x + item.uvOffset.x, uv.y * item.uvScale.y + item.uvOffset.y};
    w.color = {v.color.r * item.color.r, v.color.g * item.color.g, v.color.b * item.color.b,
               v.color.a * item.color.a};
    w.layer = layer;
    w.emissive = emissive;
    out.vertices.push_back(w);
  }
  // Mirroring reverses the winding, so two corners are swapped to keep front faces in front.
  bool flip = isMirrored(item.model);
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    if (flip) std::swap(b, c);
    out.indices.insert(out.indices.end(), {base + a, base + b, base + c});
  }
}

StaticBatch mergeStatic(const std::vector<MeshItem>& items, const MeshSet& meshes) {
  StaticBatch batch;
  for (const MeshItem& item : items) {
    // Items with a part set stay out even when static; the kind check keeps the array index below
    // in range.
    if (!item.isStatic || item.part || item.mesh >= MeshKind::Count) continue;
    const MeshData& mesh = meshes[static_cast<size_t>(item.mesh)];
    appendTransformed(isBlended(item) ? batch.blended : batch.opaque, mesh, item);
    ++batch.itemCount;
  }
  return batch;
}

}  // namespace ks::render
