#pragma once
// The 3D meshes of a camera: static batches, instanced dynamic items, blended items.
#include <memory>
#include <string>
#include <vector>

#include "render/CameraMatrices.h"
#include "render/DrawList.h"
#include "render/GlProgram.h"
#include "render/GpuMesh.h"
#include "render/RenderStats.h"
#include "render/StaticBatch.h"

namespace ks::render {

class TextureArray;
class ModelLibrary;

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool init(std::string* error);
  /// The library whose parts items may name (MeshItem::part).
  void setModels(const ModelLibrary* models) { models_ = models; }
  /// Re-merges the static batches when the list's static version differs from the last merge.
  void prepareStatic(const DrawList& list, RenderStats& stats);
  /// Sets the camera, light and fog for the draws that follow.
  void setFrame(const DrawList& list, const Camera& camera, const CameraMatrices& m);

  void drawOpaque(const DrawList& list, RenderStats& stats);
  void drawBlended(const DrawList& list, const Camera& camera, RenderStats& stats);

 private:
  struct Run {
    MeshKind mesh;
    uint32_t part;
    bool mirrored;
    size_t first, count;  ///< instances in instances_
  };
  void uploadAndDraw(const std::vector<Run>& runs, RenderStats& stats);
  /// One draw of a static batch.
  void drawBatch(const GpuMesh& batch, RenderStats& stats);
  /// The items listed in `order_`, as instanced runs.
  void drawInOrder(const DrawList& list, RenderStats& stats);
  /// Makes the static or the instanced program current.
  void use(bool instanced);

  /// By [instanced][fog mode: off, linear, exponential].
  GlProgram programs_[2][3];
  int fogMode_ = 0;
  MeshSet meshData_;
  GpuMesh meshes_[static_cast<size_t>(MeshKind::Count)];
  /// The mesh of a run: a generated one or a model part (uploaded when first drawn).
  const GpuMesh& meshOf(const Run& r);
  const ModelLibrary* models_ = nullptr;
  std::vector<std::unique_ptr<GpuMesh>> parts_;  // by part id - 1
  GpuMesh staticOpaque_, staticBlended_;
  bool staticBuilt_ = false;
  uint64_t staticVersion_ = 0;
  GLuint instanceBuffer_ = 0;
  std::vector<InstanceData> instances_;
  std::vector<size_t> order_;
};

}  // namespace ks::render
