#include "render/DrawList.h"

#include <cstring>

namespace ks::render {

bool textureHasAlpha(TextureKind kind) {
  switch (kind) {
    case TextureKind::Lines:
    case TextureKind::Arrow:
    case TextureKind::Glow:
    case TextureKind::Ring:
    case TextureKind::Dashes:
    case TextureKind::Shadow:
      return true;
    default:
      return false;
  }
}

namespace {

// FNV-1a over raw bytes; the fields hashed are plain floats and small integers.
struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
      h ^= b[i];
      h *= 1099511628211ull;
    }
  }
  template <class T>
  void value(const T& v) {
    unsigned char buf[sizeof(T)];
    std::memcpy(buf, &v, sizeof(T));
    bytes(buf, sizeof(T));
  }
};

}  // namespace

uint64_t staticContentHash(const std::vector<MeshItem>& meshes) {
  Fnv f;
  uint64_t count = 0;
  for (const MeshItem& m : meshes) {
    if (!m.isStatic) continue;
    ++count;
    f.value(m.mesh);
    f.value(m.model.m);
    f.value(m.color);
    f.value(m.texture);
    f.value(m.uvOffset);
    f.value(m.uvScale);
    f.value(m.worldUv);
    f.value(m.emissive);
    f.value(m.staticId);
  }
  f.value(count);
  // Never 0, so a list that leaves the version at 0 is always merged on first sight.
  return f.h == 0 ? 1 : f.h;
}

}  // namespace ks::render
