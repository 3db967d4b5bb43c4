#include "render/TextureArray.h"

#include <future>
#include <mutex>
#include <vector>

#include "render/TextureGenerator.h"

namespace ks::render {

TextureArray::~TextureArray() {
  if (id_) glDeleteTextures(1, &id_);
}

namespace {

/// The next smaller mip level of a square RGBA8 image of side `size`: each texel the mean of
/// the four below it (the textures tile, so no edge needs care).
std::vector<uint8_t> halve(const std::vector<uint8_t>& src, int size) {
  const int half = size / 2;
  std::vector<uint8_t> out(static_cast<size_t>(half) * half * 4);
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < half; ++x)
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int dx, int dy) {
          return static_cast<int>(src[((2 * y + dy) * size + 2 * x + dx) * 4 + c]);
        };
        out[(y * half + x) * 4 + c] =
            static_cast<uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
      }
  return out;
}

constexpr int kLayers = static_cast<int>(TextureKind::Count);

/// One layer's mip levels, the full size first.
using Levels = std::vector<std::vector<uint8_t>>;

/// Every mip level of one layer. Mip levels are made here rather than by the driver: a
/// software driver's mipmap pass costs more of the start-up than everything else on the way
/// to the first frame.
Levels makeLayer(TextureKind kind) {
  Levels levels{generateTexture(kind)};
  for (int size = kTextureSize; size > 1; size /= 2) levels.push_back(halve(levels.back(), size));
  return levels;
}

std::vector<Levels> makeAllLayers() {
  std::vector<Levels> all;
  all.reserve(kLayers);
  for (int k = 0; k < kLayers; ++k) all.push_back(makeLayer(static_cast<TextureKind>(k)));
  return all;
}

void upload(int layer, const Levels& levels) {
  GLint mip = 0;
  for (int size = kTextureSize;; size /= 2, ++mip) {
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, mip, 0, 0, layer, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    levels[static_cast<size_t>(mip)].data());
    if (size == 1) break;
  }
}

std::mutex preparedLock;
std::future<std::vector<Levels>> prepared;

}  // namespace

void TextureArray::prepare() {
  std::lock_guard<std::mutex> hold(preparedLock);
  if (!prepared.valid()) prepared = std::async(std::launch::async, makeAllLayers);
}

void TextureArray::ensure(Layers wanted) {
  wanted &= kAllLayers;
  if (id_ && (wanted & ~uploaded_) == 0) return;
  if (!id_) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
    GLint mip = 0;
    for (int size = kTextureSize;; size /= 2, ++mip) {
      glTexImage3D(GL_TEXTURE_2D_ARRAY, mip, GL_RGBA8, size, size, kLayers, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
      if (size == 1) break;
    }
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, mip);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  const Layers missing = wanted & ~uploaded_;
  if (!missing) return;
  std::vector<Levels> made;
  {
    std::lock_guard<std::mutex> hold(preparedLock);
    if (prepared.valid()) made = prepared.get();
  }
  glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int k = 0; k < kLayers; ++k) {
    const Layers bit = layer(static_cast<TextureKind>(k));
    if (uploaded_ & bit) continue;
    if (!made.empty())
      upload(k, made[static_cast<size_t>(k)]);
    else if (missing & bit)
      upload(k, makeLayer(static_cast<TextureKind>(k)));
    else
      continue;
    uploaded_ |= bit;
  }
}

void TextureArray::bind(GLenum unit) const {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
}

}  // namespace ks::render
