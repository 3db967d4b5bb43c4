#pragma once
// Every generated texture as one layer of a mipmapped, repeating 2D texture array; the layer
// of a TextureKind is its numeric value.
#include <cstdint>

#include "render/DrawList.h"
#include "render/Gl.h"

namespace ks::render {

class TextureArray {
 public:
  /// A set of layers: a bit per TextureKind.
  using Layers = uint32_t;
  static constexpr Layers kAllLayers = (Layers{1} << static_cast<int>(TextureKind::Count)) - 1;
  static constexpr Layers layer(TextureKind kind) { return Layers{1} << static_cast<int>(kind); }

  TextureArray() = default;
  ~TextureArray();
  TextureArray(const TextureArray&) = delete;
  TextureArray& operator=(const TextureArray&) = delete;

  /// Uploads the `wanted` layers with their mip levels where they are not yet (the texture is
  /// made the first time). The pixels come from prepare() when it was called (all of them, at
  /// once, waiting for them if need be); else only the wanted layers are made, here.
  void ensure(Layers wanted);
  /// Starts making the pixels of every layer and mip level on another thread, so that the
  /// first ensure() after it does not make them. Needs no GL context.
  static void prepare();
  void bind(GLenum unit) const;
  bool created() const { return id_ != 0; }
  /// True once every layer is uploaded.
  bool complete() const { return uploaded_ == kAllLayers; }

 private:
  GLuint id_ = 0;
  Layers uploaded_ = 0;
};

}  // namespace ks::render
