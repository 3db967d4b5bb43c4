#pragma once
// Procedural textures, all the same square size so they can share one texture array.
#include <cstdint>
#include <vector>

#include "render/DrawList.h"

namespace ks::render {

constexpr int kTextureSize = 128;

/// RGBA8 pixels of one texture, rows from v = 0 upwards, kTextureSize squared. Each texture
/// tiles seamlessly. The same kind always gives the same pixels.
std::vector<uint8_t> generateTexture(TextureKind kind);

}  // namespace ks::render
