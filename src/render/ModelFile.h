#pragma once
// Body models read from glTF 2.0 files (.gltf or .glb) into plain values in the game's own
// coordinates (Y up, +Z forward, +X right: glTF's x is mirrored on the way in).
#include <string>
#include <vector>

#include "engine/Math.h"
#include "render/MeshData.h"

namespace ks::render {

/// One node of a model: a named part with its pose relative to its parent.
struct ModelNode {
  std::string name;
  int parent = -1;  ///< index in ModelFile::nodes, or -1 for a root
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
  int mesh = -1;  ///< index in ModelFile::meshes, or -1 for a node without a mesh
};

struct Bounds {
  Vec3 min{}, max{};
  bool empty = true;
  void add(const Vec3& p);
  Vec3 size() const { return empty ? Vec3{} : max - min; }
};

/// A model: its nodes (a parent before its children) and their meshes, flat shaded with each
/// material's base colour baked into the vertices (emissive materials drawn unlit).
struct ModelFile {
  std::vector<ModelNode> nodes;
  std::vector<MeshData> meshes;

  /// Index of the first node of that name, or -1.
  int find(const std::string& name) const;
  /// A node's transform in model space.
  Mat4 nodeMatrix(int node) const;
  /// A node's pose in model space, as if it had no parent (exact for uniform scales).
  ModelNode modelSpace(int node) const;
  /// Bounds of every mesh as placed by its node, in model space.
  Bounds bounds() const;
  /// Bounds of the meshes of the nodes for which `keep` is true.
  template <class Keep>
  Bounds boundsOf(Keep keep) const;
};

/// Reads a model; on failure says why in `error` (one line) and returns false.
bool readModelFile(const std::string& path, ModelFile& out, std::string& error);

template <class Keep>
Bounds ModelFile::boundsOf(Keep keep) const {
  Bounds b;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].mesh < 0 || !keep(nodes[i])) continue;
    Mat4 m = nodeMatrix(static_cast<int>(i));
    for (const Vertex& v : meshes[static_cast<size_t>(nodes[i].mesh)].vertices)
      b.add(m.transformPoint(v.position));
  }
  return b;
}

}  // namespace ks::render
