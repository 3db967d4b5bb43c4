/*
 * Loads a glTF file through tinygltf and converts it to the game's coordinates and flat-shaded
 * meshes. readModelFile first turns the meshes into MeshData, reading raw buffers through
 * AccessorReader, then walks the node tree and stores poses relative to the parent. Mirroring x
 * happens in two places that must agree: readMesh for vertices and readPose for nodes. The
 * ModelFile methods later combine the stored poses up the parent chain to give model-space
 * transforms and bounds.
 */
#include "render/ModelFile.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace ks::render {

namespace {

// Textures are not drawn: skip decoding any image a model carries.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  // Reporting success without storing pixels lets the load go on; false would make the image an
  // error.
  return true;
}

// Converts a linear colour factor to sRGB, for example 0.5 to about 0.735. The clamp keeps the
// result within 0..1 and negative values out of pow.
float linearToSrgb(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return static_cast<float>(c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

bool endsWith(const std::string& s, const std::string& tail) {
  // The size test must come first: for a shorter s the unsigned subtraction would wrap round.
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

/// Reads element `i` of an accessor as `n` floats (positions) or one index.
class AccessorReader {
 public:
  // Checks the accessor once so that element reads need no checks of their own. ok_ is set last,
  // so an early return leaves the reader not ok with error filled in; test ok() before reading
  // elements.
  AccessorReader(const tinygltf::Model& m, int index, std::string& error) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size())) {
      error = "an accessor index is out of range";
      return;
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    // A sparse accessor keeps some values elsewhere, so reading its view alone would give wrong
    // data.
    if (a.bufferView < 0 || a.sparse.isSparse) {
      error = "accessor " + std::to_string(index) + " has no plain buffer data";
      return;
    }
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    const tinygltf::Buffer& b = m.buffers[static_cast<size_t>(v.buffer)];
    type_ = a.componentType;
    count_ = a.count;
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType)) *
               tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // ByteStride gives the packed element size when the view sets no stride, 12 for three floats,
    // and a negative value when the layout is invalid.
    stride_ = a.ByteStride(v) > 0 ? static_cast<size_t>(a.ByteStride(v)) : 0;
    start_ = v.byteOffset + a.byteOffset;
    // The last element needs its own size, not a whole stride. Three 12-byte positions at stride
    // 16 end at 2 * 16 + 12 = 44 bytes, so a buffer without trailing padding passes. An empty
    // accessor must still have room for one element.
    if (size <= 0 || stride_ == 0 ||
        start_ + (count_ ? (count_ - 1) * stride_ : 0) + static_cast<size_t>(size) >
            b.data.size()) {
      error = "accessor " + std::to_string(index) + " reaches past its buffer";
      return;
    }
    // Points into the model's buffer, so the reader must not outlive the model.
    data_ = b.data.data();
    ok_ = true;
  }
  bool ok() const { return ok_; }
  size_t count() const { return count_; }
  int type() const { return type_; }

  Vec3 vec3(size_t i) const {
    float f[3];
    // Copied bytewise because the offset need not be aligned for a float. type_ is not looked at:
    // readMesh checks for float triples before calling this.
    std::memcpy(f, data_ + start_ + i * stride_, sizeof f);
    return {f[0], f[1], f[2]};
  }
  uint32_t index(size_t i) const {
    const unsigned char* p = data_ + start_ + i * stride_;
    switch (type_) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return *p;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
      }
      default: {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
      }
    }
  }

 private:
  const unsigned char* data_ = nullptr;
  size_t start_ = 0, stride_ = 0, count_ = 0;
  int type_ = 0;
  bool ok_ = false;
};

// Joins the triangles of all primitives of one glTF mesh into out. A failure returns at once and
// leaves the triangles added so far.
bool readMesh(const tinygltf::Model& m, const tinygltf::Mesh& mesh, MeshData& out,
              std::string& error) {
  for (const tinygltf::Primitive& p : mesh.primitives) {
    // -1 is tinygltf's mark for an unset mode, and glTF's default mode is triangles.
    if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) {
      error = "mesh '" + mesh.name + "': only triangle lists are drawn";
      return false;
    }
    auto pos = p.attributes.find("POSITION");
    if (pos == p.attributes.end()) {
      error = "mesh '" + mesh.name + "' has a primitive without positions";
      return false;
    }
    AccessorReader positions(m, pos->second, error);
    if (!positions.ok()) return false;
    // This lookup relies on the reader having already checked the index.
    const tinygltf::Accessor& pa = m.accessors[static_cast<size_t>(pos->second)];
    if (pa.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || pa.type != TINYGLTF_TYPE_VEC3) {
      error = "mesh '" + mesh.name + "': positions must be float x, y, z";
      return false;
    }
    Color colour{1, 1, 1, 1};
    float emissive = 0;
    if (p.material >= 0 && p.material < static_cast<int>(m.materials.size())) {
      const tinygltf::Material& mat = m.materials[static_cast<size_t>(p.material)];
      // Alpha is coverage, not a colour, so it skips the sRGB conversion. A primitive without a
      // material stays white and lit.
      const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4)
        colour = {linearToSrgb(f[0]), linearToSrgb(f[1]), linearToSrgb(f[2]),
                  static_cast<float>(f[3])};
      const auto& e = mat.emissiveFactor;
      // Emission becomes a flag: a factor of (0, 0, 0.1) already makes the part unlit, and its
      // colour is not used.
      if (e.size() == 3 && (e[0] > 0 || e[1] > 0 || e[2] > 0)) emissive = 1;
    }
    std::vector<uint32_t> idx;
    if (p.indices >= 0) {
      AccessorReader indices(m, p.indices, error);
      if (!indices.ok()) return false;
      idx.reserve(indices.count());
      for (size_t i = 0; i < indices.count(); ++i) idx.push_back(indices.index(i));
    } else {
      // Without indices, successive positions form the triangles, so a plain 0, 1, 2... list lets
      // the loop below serve both cases.
      for (size_t i = 0; i < positions.count(); ++i) idx.push_back(static_cast<uint32_t>(i));
    }
    // One or two leftover indices are dropped: 8 indices give two triangles.
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
      // Must precede the reads below, since vec3 does no range check.
      if (std::max({idx[t], idx[t + 1], idx[t + 2]}) >= positions.count()) {
        error = "mesh '" + mesh.name + "' has an index past its vertices";
        return false;
      }
      // glTF is right-handed: mirroring x turns the winding round, so b and c swap.
      auto at = [&](uint32_t i) {
        Vec3 v = positions.vec3(i);
        return Vec3{-v.x, v.y, v.z};
      };
      Vec3 a = at(idx[t]), b = at(idx[t + 2]), c = at(idx[t + 1]);
      auto base = static_cast<uint32_t>(out.vertices.size());
      out.addFlatTriangle(a, b, c, {0, 0}, {1, 0}, {0, 1});
      // addFlatTriangle appends exactly three vertices, so these are the new ones, still in
      // default white.
      for (uint32_t k = base; k < base + 3; ++k) {
        out.vertices[k].color = colour;
        out.vertices[k].emissive = emissive;
      }
    }
  }
  return true;
}

// Fills position, rotation and scale from either form glTF allows, a matrix or separate parts;
// absent parts keep the defaults set here.
void readPose(const tinygltf::Node& n, ModelNode& out) {
  Vec3 t{}, s{1, 1, 1};
  Quat q{};
  if (n.matrix.size() == 16) {
    // Column-major; split into translation, rotation and scale (no shear).
    const auto& m = n.matrix;
    Vec3 c0{float(m[0]), float(m[1]), float(m[2])}, c1{float(m[4]), float(m[5]), float(m[6])},
        c2{float(m[8]), float(m[9]), float(m[10])};
    t = {float(m[12]), float(m[13]), float(m[14])};
    // The columns are the scaled axes, so their lengths are the scale. Dividing it out leaves a
    // pure rotation; a zero-length column is left alone to avoid dividing by zero.
    s = {length(c0), length(c1), length(c2)};
    if (s.x > 0) c0 = c0 * (1 / s.x);
    if (s.y > 0) c1 = c1 * (1 / s.y);
    if (s.z > 0) c2 = c2 * (1 / s.z);
    // Turns the rotation columns into a quaternion. A positive trace means w is large enough to
    // divide by; the identity has trace 3, k = 0.25 and w = 1. Otherwise the largest diagonal
    // entry picks the component to divide by: a half turn about y has diagonal -1, 1, -1, so k =
    // 4, y = 1 and w = 0.
    float tr = c0.x + c1.y + c2.z;
    if (tr > 0) {
      float k = 0.5f / std::sqrt(tr + 1);
      q = {(c1.z - c2.y) * k, (c2.x - c0.z) * k, (c0.y - c1.x) * k, 0.25f / k};
    } else if (c0.x > c1.y && c0.x > c2.z) {
      float k = 2 * std::sqrt(1 + c0.x - c1.y - c2.z);
      q = {0.25f * k, (c1.x + c0.y) / k, (c2.x + c0.z) / k, (c1.z - c2.y) / k};
    } else if (c1.y > c2.z) {
      float k = 2 * std::sqrt(1 + c1.y - c0.x - c2.z);
      q = {(c1.x + c0.y) / k, 0.25f * k, (c2.y + c1.z) / k, (c2.x - c0.z) / k};
    } else {
      float k = 2 * std::sqrt(1 + c2.z - c0.x - c1.y);
      q = {(c2.x + c0.z) / k, (c2.y + c1.z) / k, 0.25f * k, (c0.y - c1.x) / k};
    }
  } else {
    if (n.translation.size() == 3)
      t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
    if (n.rotation.size() == 4)
      q = {float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])};
    if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
  }
  // Mirror x: positions negate x; a rotation keeps its x and negates its y and z.
  out.position = {-t.x, t.y, t.z};
  // A quarter turn about y thus becomes one the other way. Normalizing removes rounding left by
  // the file or the matrix split.
  out.rotation = Quat{q.x, -q.y, -q.z, q.w}.normalized();
  // Scaling along the axes is unchanged by mirroring x.
  out.scale = s;
}

}  // namespace

void Bounds::add(const Vec3& p) {
  // The first point sets both corners; otherwise the zero defaults would pull the origin into the
  // box.
  if (empty) {
    min = max = p;
    empty = false;
    return;
  }
  min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
  max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

// Names may repeat within a file; the earliest in depth-first order wins.
int ModelFile::find(const std::string& name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

// Recurses to the root, with the parent's matrix on the left so the local pose applies first. node
// must be a valid index.
Mat4 ModelFile::nodeMatrix(int node) const {
  const ModelNode& n = nodes[static_cast<size_t>(node)];
  Mat4 local = Mat4::trs(n.position, n.rotation, n.scale);
  return n.parent < 0 ? local : nodeMatrix(n.parent) * local;
}

// Works on a copy, so the stored node keeps its parent. With an unrotated parent at x = 1 and
// scale 2, a child at x = 0.5 lands at 1 + 2 * 0.5 = 2.
ModelNode ModelFile::modelSpace(int node) const {
  ModelNode n = nodes[static_cast<size_t>(node)];
  if (n.parent < 0) return n;
  ModelNode p = modelSpace(n.parent);
  Vec3 scaled{p.scale.x * n.position.x, p.scale.y * n.position.y, p.scale.z * n.position.z};
  // The offset is scaled before it is rotated, the order in which the parent's own transform acts
  // on its children.
  n.position = p.position + p.rotation.rotate(scaled);
  n.rotation = (p.rotation * n.rotation).normalized();
  n.scale = {p.scale.x * n.scale.x, p.scale.y * n.scale.y, p.scale.z * n.scale.z};
  n.parent = -1;
  return n;
}

Bounds ModelFile::bounds() const {
  // Nodes without a mesh are skipped in boundsOf, so a model with no meshes gives empty bounds.
  return boundsOf([](const ModelNode&) { return true; });
}

bool readModelFile(const std::string& path, ModelFile& out, std::string& error) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(skipImage, nullptr);
  tinygltf::Model m;
  std::string err, warn;
  bool ok = endsWith(path, ".glb") ? loader.LoadBinaryFromFile(&m, &err, &warn, path)
                                   : loader.LoadASCIIFromFile(&m, &err, &warn, path);
  if (!ok) {
    error = err.empty() ? "not a readable glTF file" : err;
    error.erase(std::remove(error.begin(), error.end(), '\n'), error.end());
    return false;
  }
  // A file that fails to parse leaves out as it was; a later failure leaves it partly filled, so
  // use it only after true.
  out = ModelFile{};
  for (const tinygltf::Mesh& mesh : m.meshes) {
    // One entry per glTF mesh, in file order and even if empty, so a node's mesh number can be
    // copied unchanged.
    out.meshes.emplace_back();
    if (!readMesh(m, mesh, out.meshes.back(), error)) return false;
  }
  // The default scene's node trees, depth first (a file without scenes: every root node).
  std::vector<int> roots;
  if (!m.scenes.empty()) {
    // defaultScene is -1 when the file names none; max then picks the first scene.
    roots = m.scenes[static_cast<size_t>(std::max(0, m.defaultScene))].nodes;
  } else {
    std::vector<bool> child(m.nodes.size(), false);
    for (const auto& n : m.nodes)
      for (int c : n.children) child[static_cast<size_t>(c)] = true;
    for (size_t i = 0; i < m.nodes.size(); ++i)
      if (!child[i]) roots.push_back(static_cast<int>(i));
  }
  // A std::function because the lambda calls itself. parent is an index in out.nodes, while index
  // refers to the glTF list. The depth limit ends a tree that loops back on itself; roots start at
  // 0, so 33 levels fit.
  std::function<bool(int, int, int)> add = [&](int index, int parent, int depth) {
    if (index < 0 || index >= static_cast<int>(m.nodes.size()) || depth > 32) {
      error = "the node tree is broken";
      return false;
    }
    const tinygltf::Node& n = m.nodes[static_cast<size_t>(index)];
    ModelNode node;
    node.name = n.name.empty() ? "Node" + std::to_string(index) : n.name;
    node.parent = parent;
    node.mesh = n.mesh;
    readPose(n, node);
    out.nodes.push_back(node);
    // Stored before its children, so a parent's index is lower than theirs. An index also stays
    // valid when the vector grows, unlike a pointer.
    int me = static_cast<int>(out.nodes.size()) - 1;
    for (int c : n.children)
      if (!add(c, me, depth + 1)) return false;
    return true;
  };
  for (int r : roots)
    if (!add(r, -1, 0)) return false;
  return true;
}

}  // namespace ks::render
