#pragma once
// Every generated texture as one layer of a mipmapped, repeating 2D texture array; the layer
// of a TextureKind is its numeric value.
#include "render/Gl.h"

namespace ks::render {

class TextureArray {
 public:
  TextureArray() = default;
  ~TextureArray();
  TextureArray(const TextureArray&) = delete;
  TextureArray& operator=(const TextureArray&) = delete;

  /// Generates and uploads all layers.
  void create();
  void bind(GLenum unit) const;

 private:
  GLuint id_ = 0;
};

}  // namespace ks::render
