/*
 * Owns a vertex array with its vertex and index buffers. The first upload() records the attribute
 * layout, and later ones only replace the buffer contents. For an instanced draw bind() must come
 * before pointInstances(), which changes whichever vertex array is bound.
 */
#include "render/GpuMesh.h"

#include <cstddef>

namespace ks::render {

GpuMesh::~GpuMesh() { release(); }

// Zeroing the names lets upload() build everything afresh afterwards and makes a second release()
// do nothing.
void GpuMesh::release() {
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  vao_ = vbo_ = ibo_ = 0;
  indexCount_ = 0;
}

void GpuMesh::upload(const MeshData& data, GLenum usage) {
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    auto at = [](size_t off) { return reinterpret_cast<const void*>(off); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, layer)));
    // Slots 5 to 11 advance once per instance. The vertex array remembers the divisors, but these
    // slots are enabled only in pointInstances().
    for (GLuint i = 0; i < kInstanceSlots; ++i) glVertexAttribDivisor(kInstanceSlot + i, 1);
  } else {
    // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so only
    // that one is bound again.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
               data.vertices.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(),
               usage);
  indexCount_ = static_cast<GLsizei>(data.indices.size());
  // Unbinding keeps a later index buffer bind from altering this vertex array.
  glBindVertexArray(0);
}

void GpuMesh::bind() const { glBindVertexArray(vao_); }

void GpuMesh::pointInstances(GLuint buffer, size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  for (GLuint i = 0; i < kInstanceSlots; ++i) {
    glEnableVertexAttribArray(kInstanceSlot + i);
    // Each slot covers 16 bytes: for offset 112, the second instance, the colour in slot 9 starts
    // at 112 + 64 = 176.
    glVertexAttribPointer(kInstanceSlot + i, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + i * 4 * sizeof(float)));
  }
}

}  // namespace ks::render
