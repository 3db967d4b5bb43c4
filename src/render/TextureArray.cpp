#include "render/TextureArray.h"

#include <cstdint>
#include <future>
#include <mutex>
#include <vector>

#include "render/TextureGenerator.h"

namespace ks::render {

TextureArray::~TextureArray() {
  if (id_) glDeleteTextures(1, &id_);
}

namespace {

/// The next smaller mip level of `layers` square RGBA8 images of side `size`: each texel the
/// mean of the four below it (the textures tile, so no edge needs care).
std::vector<uint8_t> halve(const std::vector<uint8_t>& px, int size, int layers) {
  const int half = size / 2;
  std::vector<uint8_t> out(static_cast<size_t>(half) * half * 4 * layers);
  for (int l = 0; l < layers; ++l) {
    const uint8_t* src = px.data() + static_cast<size_t>(l) * size * size * 4;
    uint8_t* dst = out.data() + static_cast<size_t>(l) * half * half * 4;
    for (int y = 0; y < half; ++y)
      for (int x = 0; x < half; ++x)
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int dx, int dy) {
            return static_cast<int>(src[((2 * y + dy) * size + 2 * x + dx) * 4 + c]);
          };
          dst[(y * half + x) * 4 + c] =
              static_cast<uint8_t>((at(0, 0) + at(1, 0) + at(0, 1) + at(1, 1) + 2) / 4);
        }
  }
  return out;
}

constexpr int kLayers = static_cast<int>(TextureKind::Count);

/// Every mip level of every layer, the full size first. Mip levels are made here rather than
/// by the driver: a software driver's mipmap pass costs more of the start-up than everything
/// else on the way to the first frame.
std::vector<std::vector<uint8_t>> makeLevels() {
  std::vector<std::vector<uint8_t>> levels(1);
  std::vector<uint8_t>& full = levels[0];
  full.reserve(static_cast<size_t>(kTextureSize) * kTextureSize * 4 * kLayers);
  for (int k = 0; k < kLayers; ++k) {
    auto px = generateTexture(static_cast<TextureKind>(k));
    full.insert(full.end(), px.begin(), px.end());
  }
  for (int size = kTextureSize; size > 1; size /= 2)
    levels.push_back(halve(levels.back(), size, kLayers));
  return levels;
}

std::mutex preparedLock;
std::future<std::vector<std::vector<uint8_t>>> prepared;

}  // namespace

void TextureArray::prepare() {
  std::lock_guard<std::mutex> hold(preparedLock);
  if (!prepared.valid()) prepared = std::async(std::launch::async, makeLevels);
}

void TextureArray::create() {
  if (id_) return;
  std::vector<std::vector<uint8_t>> levels;
  {
    std::lock_guard<std::mutex> hold(preparedLock);
    levels = prepared.valid() ? prepared.get() : makeLevels();
  }
  glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  GLint mip = 0;
  for (int size = kTextureSize;; size /= 2, ++mip) {
    glTexImage3D(GL_TEXTURE_2D_ARRAY, mip, GL_RGBA8, size, size, kLayers, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levels[static_cast<size_t>(mip)].data());
    if (size == 1) break;
  }
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAX_LEVEL, mip);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void TextureArray::bind(GLenum unit) const {
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D_ARRAY, id_);
}

}  // namespace ks::render
