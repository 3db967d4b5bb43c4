#pragma once
// A MeshData uploaded to the GPU: vertex array, vertex buffer and index buffer.
#include "render/Gl.h"
#include "render/MeshData.h"

namespace ks::render {

/// Attribute slots of the mesh shader; instance attributes start at kInstanceSlot.
constexpr GLuint kInstanceSlot = 5;
constexpr GLuint kInstanceSlots = 7;  ///< 4 matrix columns, colour, uv transform, params

/// Per-instance data of one dynamic item (28 floats).
struct InstanceData {
  float model[16];
  Color color;
  float uvTransform[4];  ///< offset x, y, scale x, y
  float params[4];       ///< layer, emissive, world uv, unused
};
static_assert(sizeof(InstanceData) == 28 * sizeof(float));

class GpuMesh {
 public:
  GpuMesh() = default;
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  /// Uploads (replacing any previous contents).
  void upload(const MeshData& data, GLenum usage = GL_STATIC_DRAW);
  void release();
  /// Binds the vertex array (instanced draws then point the instance attributes).
  void bind() const;
  GLsizei indexCount() const { return indexCount_; }
  bool empty() const { return indexCount_ == 0; }

  /// Points the instance attributes of the bound vertex array at `buffer` from `offset`.
  static void pointInstances(GLuint buffer, size_t offset);

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLsizei indexCount_ = 0;
};

}  // namespace ks::render
