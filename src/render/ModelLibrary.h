#pragma once
// The body models a run has read, and their meshes under the ids the draw lists use.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/ModelFile.h"

namespace ks::render {

/// Reads each model file once. A mesh renderer names a model's part as "FILE#NODE" (say
/// "vehicles/car1.gltf#WheelFL"); nodes sharing a mesh share its id.
class ModelLibrary {
 public:
  explicit ModelLibrary(std::string assetDir) : assetDir_(std::move(assetDir)) {}

  /// The model in `file` (relative to the assets); nullptr with a one-line reason on failure.
  const ModelFile* model(const std::string& file, std::string& error);
  /// True for names of the "FILE#NODE" form.
  static bool isPartName(const std::string& meshName);
  /// The id (1..) of the mesh of "FILE#NODE"; 0 with a reason when there is none.
  uint32_t partId(const std::string& meshName, std::string& error);
  /// The mesh of an id partId gave.
  const MeshData& part(uint32_t id) const { return *parts_[id - 1].mesh; }
  size_t partCount() const { return parts_.size(); }

 private:
  struct Entry {
    std::string file;
    int meshIndex;
    const MeshData* mesh;
  };
  std::string assetDir_;
  std::map<std::string, std::unique_ptr<ModelFile>> files_;
  std::map<std::string, std::string> failed_;  // file -> reason
  std::map<std::string, uint32_t> ids_;        // "FILE#NODE" -> id
  std::map<std::pair<std::string, int>, uint32_t> byMesh_;
  std::vector<Entry> parts_;
};

}  // namespace ks::render
