/*
 * Draws the 3D meshes of one camera at a time on two paths: static items merged into two
 * world-space batches, and dynamic items sent as instances. Each frame with cameras runs
 * prepareStatic() once, then per camera setFrame(), drawOpaque() and drawBlended(); setFrame()
 * comes first because it picks the fog variant that use() binds. For dynamic items, order_ lists
 * the chosen indices, drawInOrder() turns them into instances_ and runs, and uploadAndDraw()
 * issues one instanced draw per run. Both lists are scratch space refilled for each pass.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "render/ModelLibrary.h"
#include "render/Shaders.h"

namespace ks::render {
namespace {

InstanceData instanceOf(const MeshItem& m) {
  InstanceData d;
  std::memcpy(d.model, m.model.m, sizeof d.model);
  d.color = m.color;
  d.uvTransform[0] = m.uvOffset.x;
  d.uvTransform[1] = m.uvOffset.y;
  d.uvTransform[2] = m.uvScale.x;
  d.uvTransform[3] = m.uvScale.y;
  // The shader receives the texture as a float array layer, so the enum's values must match the
  // layer order.
  d.params[0] = static_cast<float>(m.texture);
  d.params[1] = m.emissive ? 1.0f : 0.0f;
  d.params[2] = m.worldUv ? 1.0f : 0.0f;
  d.params[3] = 0;
  return d;
}

// Model parts are never merged into the static batches: they draw as dynamic items.
bool drawable(const MeshItem& m) { return m.part ? true : m.mesh < MeshKind::Count && !m.isStatic; }

Vec3 translation(const Mat4& m) { return {m.at(0, 3), m.at(1, 3), m.at(2, 3)}; }

}  // namespace

SceneRenderer::~SceneRenderer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool SceneRenderer::init(std::string* error) {
  for (int inst = 0; inst < 2; ++inst) {
    const std::string vs = shaders::meshVertex(inst == 1);
    for (int fog = 0; fog < 3; ++fog) {
      GlProgram& p = programs_[inst][fog];
      if (!p.build(vs.c_str(), shaders::meshFragment(fog).c_str(), error)) return false;
      p.use();
      // Unit 0 is where Renderer::bindTextures() binds the array. The value stays with the
      // program, so setting it once is enough.
      glUniform1i(p.uniform("uTextures"), 0);
    }
  }
  // Kept in memory as well as uploaded, because prepareStatic() merges from it.
  meshData_ = buildMeshSet();
  for (size_t k = 0; k < meshData_.size(); ++k) meshes_[k].upload(meshData_[k]);
  glGenBuffers(1, &instanceBuffer_);
  return true;
}

void SceneRenderer::prepareStatic(const DrawList& list, RenderStats& stats) {
  if (staticBuilt_ && list.staticVersion == staticVersion_) return;
  StaticBatch batch = mergeStatic(list.meshes, meshData_);
  staticOpaque_.upload(batch.opaque);
  staticBlended_.upload(batch.blended);
  staticBuilt_ = true;
  staticVersion_ = list.staticVersion;
  // beginFrame() leaves this count standing, so frames that reuse the batches still report their
  // items.
  stats.staticItems = batch.itemCount;
  ++stats.staticMerges;
}

void SceneRenderer::setFrame(const DrawList& list, const Camera& camera, const CameraMatrices& m) {
  const Fog& f = list.fog;
  fogMode_ = f.mode == FogMode::Linear ? 1 : f.mode == FogMode::Exponential ? 2 : 0;
  const DirectionalLight& l = list.light;
  Vec3 toLight = normalize(-l.direction);
  Vec3 ahead = camera.rotation.forward();
  // Guards the division when the end is not beyond the start: equal values give a fog that fills
  // in over 0.001 units.
  float span = std::max(1e-3f, f.end - f.start);
  // Uniforms belong to a program, and a camera may use both the static and the instanced one, so
  // both get the same values.
  for (GlProgram& p : {std::ref(programs_[0][fogMode_]), std::ref(programs_[1][fogMode_])}) {
    p.use();
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, m.viewProjection.m);
    glUniform3f(p.uniform("uToLight"), toLight.x, toLight.y, toLight.z);
    glUniform3f(p.uniform("uLightColor"), l.color.r * l.intensity, l.color.g * l.intensity,
                l.color.b * l.intensity);
    glUniform3f(p.uniform("uAmbient"), l.ambient.r, l.ambient.g, l.ambient.b);
    glUniform3f(p.uniform("uEye"), camera.eye.x, camera.eye.y, camera.eye.z);
    glUniform3f(p.uniform("uEyeForward"), ahead.x, ahead.y, ahead.z);
    glUniform3f(p.uniform("uFogColor"), f.color.r, f.color.g, f.color.b);
    glUniform4f(p.uniform("uFog"), 0, f.start, 1.0f / span, f.density);
  }
}

void SceneRenderer::use(bool instanced) { programs_[instanced ? 1 : 0][fogMode_].use(); }

const GpuMesh& SceneRenderer::meshOf(const Run& r) {
  if (!r.part) return meshes_[static_cast<size_t>(r.mesh)];
  // Part ids count from 1, so id 3 grows the table to 3 slots and uses slot 2. The slots hold
  // pointers, so a later resize does not move a mesh already handed out.
  if (parts_.size() < r.part) parts_.resize(r.part);
  auto& slot = parts_[r.part - 1];
  if (!slot) {
    slot = std::make_unique<GpuMesh>();
    slot->upload(models_->part(r.part));
  }
  return *slot;
}

void SceneRenderer::uploadAndDraw(const std::vector<Run>& runs, RenderStats& stats) {
  if (instances_.empty()) return;
  use(true);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const auto bytes = static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData));
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan last frame's data
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
  for (const Run& r : runs) {
    const GpuMesh& mesh = meshOf(r);
    mesh.bind();
    // OpenGL 3.3 has no base instance for draws, so each run points the instance attributes at its
    // own first entry in the shared buffer.
    GpuMesh::pointInstances(instanceBuffer_, r.first * sizeof(InstanceData));
    // A mirroring model matrix reverses the winding; without the switch, culling would remove the
    // faces turned to the camera.
    glFrontFace(r.mirrored ? GL_CCW : GL_CW);  // the view mirrors: see Mat4::view
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(r.count));
    ++stats.drawCalls;
    stats.triangles += static_cast<size_t>(mesh.indexCount() / 3) * r.count;
    stats.dynamicItems += r.count;
  }
  glFrontFace(GL_CW);
}

void SceneRenderer::drawBatch(const GpuMesh& batch, RenderStats& stats) {
  use(false);
  batch.bind();
  glDrawElements(GL_TRIANGLES, batch.indexCount(), GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.triangles += static_cast<size_t>(batch.indexCount() / 3);
}

void SceneRenderer::drawInOrder(const DrawList& list, RenderStats& stats) {
  // Neighbours in `order_` with the same mesh (and mirroring) share one instanced draw.
  instances_.clear();
  std::vector<Run> runs;
  for (size_t i : order_) {
    const MeshItem& m = list.meshes[i];
    bool mirrored = isMirrored(m.model);
    // Joining only neighbours keeps the order: meshes A, A, B, A make three runs, not two.
    if (runs.empty() || runs.back().mesh != m.mesh || runs.back().part != m.part ||
        runs.back().mirrored != mirrored)
      runs.push_back({m.mesh, m.part, mirrored, instances_.size(), 0});
    instances_.push_back(instanceOf(m));
    ++runs.back().count;
  }
  uploadAndDraw(runs, stats);
}

void SceneRenderer::drawOpaque(const DrawList& list, RenderStats& stats) {
  if (!staticOpaque_.empty()) {
    drawBatch(staticOpaque_, stats);
  }
  // Dynamic opaque items grouped by mesh (and mirroring) into one instanced draw each.
  order_.clear();
  for (size_t i = 0; i < list.meshes.size(); ++i)
    if (drawable(list.meshes[i]) && !isBlended(list.meshes[i])) order_.push_back(i);
  // Sorts by part, then mesh kind, then mirroring: part 2, mesh 3, mirrored gives (2 * 16 + 3) * 2
  // + 1 = 71. Mesh kinds need to stay below 16 for keys to be distinct; drawInOrder() compares the
  // fields themselves, so a shared key could only cost extra draws.
  auto key = [&](size_t i) {
    const MeshItem& m = list.meshes[i];
    return (static_cast<int64_t>(m.part) * 16 + static_cast<int>(m.mesh)) * 2 +
           (isMirrored(m.model) ? 1 : 0);
  };
  std::stable_sort(order_.begin(), order_.end(),
                   [&](size_t a, size_t b) { return key(a) < key(b); });
  drawInOrder(list, stats);
  glBindVertexArray(0);
}

void SceneRenderer::drawBlended(const DrawList& list, const Camera& camera, RenderStats& stats) {
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  if (!staticBlended_.empty()) {
    // Painted lines and arrows lie on the ground: pull them forward a little.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    drawBatch(staticBlended_, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // Dynamic blended items back to front; neighbours with the same mesh share a draw.
  order_.clear();
  for (size_t i = 0; i < list.meshes.size(); ++i)
    if (drawable(list.meshes[i]) && isBlended(list.meshes[i])) order_.push_back(i);
  if (!order_.empty()) {
    std::vector<float> dist(list.meshes.size(), 0);
    for (size_t i : order_) {
      // Squared distance sorts the same as distance, without the root: an item 3 units away (9)
      // draws before one at 2 (4). dist is indexed by item, not by place in order_.
      Vec3 d = translation(list.meshes[i].model) - camera.eye;
      dist[i] = dot(d, d);
    }
    std::stable_sort(order_.begin(), order_.end(),
                     [&](size_t a, size_t b) { return dist[a] > dist[b]; });
    drawInOrder(list, stats);
  }
  // Has to be restored: with depth writes masked, the next camera's depth clear would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace ks::render
