#pragma once
// Generated low-poly primitives, flat shaded (every face has its own vertices).
#include "render/DrawList.h"
#include "render/MeshData.h"

namespace ks::render {

/// Facets around the round primitives.
constexpr int kRoundSegments = 16;

/// The unit mesh of a kind, in the conventions listed on MeshKind. On a Plane and a Disc the
/// texture's +V runs along +Z, so an Arrow texture points along the item's forward.
MeshData buildMesh(MeshKind kind);

}  // namespace ks::render
