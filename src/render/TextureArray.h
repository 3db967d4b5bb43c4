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

  /// Uploads all layers and their mip levels, made by prepare() or here.
  void create();
  /// Starts making the pixels of every layer and mip level on another thread, so that a
  /// window opening meanwhile does not wait for them in create(). Needs no GL context.
  static void prepare();
  void bind(GLenum unit) const;

 private:
  GLuint id_ = 0;
};

}  // namespace ks::render
