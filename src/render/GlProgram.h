#pragma once
// A linked GLSL program.
#include <string>

#include "render/Gl.h"

namespace ks::render {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; on failure `error` holds the driver's log.
  bool build(const char* vertexSource, const char* fragmentSource, std::string* error);
  void use() const;
  GLint uniform(const char* name) const;
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace ks::render
