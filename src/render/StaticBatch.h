#pragma once
// Merges the static mesh items of a frame into world-space vertex data: one buffer for opaque
// pieces and one for blended ones (colour alpha below 1 or a texture with transparent parts),
// so a whole level costs two draw calls.
#include <array>

#include "render/DrawList.h"
#include "render/MeshData.h"

namespace ks::render {

/// True when an item must be drawn in the blended pass.
bool isBlended(const MeshItem& item);

/// Normal of a model-space normal in world space, right for non-uniform scale.
Vec3 worldNormal(const Mat4& model, const Vec3& n);
/// True when the model matrix mirrors (negative determinant), which flips triangle winding.
bool isMirrored(const Mat4& model);
/// Texture coordinates from a world position and normal: the plane most facing the normal.
Vec2 worldUv(const Vec3& p, const Vec3& n);

struct StaticBatch {
  MeshData opaque;
  MeshData blended;
  size_t itemCount = 0;  ///< static items merged
};

/// Unit meshes by kind, built once and reused for every merge.
using MeshSet = std::array<MeshData, static_cast<size_t>(MeshKind::Count)>;
MeshSet buildMeshSet();

/// Merges every item with isStatic set; others are ignored.
StaticBatch mergeStatic(const std::vector<MeshItem>& items, const MeshSet& meshes);

/// Appends one item, transformed to world space, to `out`.
void appendTransformed(MeshData& out, const MeshData& mesh, const MeshItem& item);

}  // namespace ks::render
