/*
 * Loads models on demand and numbers their meshes. partId splits the name, gets the file through
 * model, finds the node and then reuses or assigns an id. Results are kept in maps, including
 * failed loads, so a bad file is not read again.
 */
#include "render/ModelLibrary.h"

namespace ks::render {

const ModelFile* ModelLibrary::model(const std::string& file, std::string& error) {
  if (auto it = files_.find(file); it != files_.end()) return it->second.get();
  if (auto it = failed_.find(file); it != failed_.end()) {
    error = it->second;
    return nullptr;
  }
  // Refuses an absolute path and two dots anywhere in the name, even inside a file name.
  if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos) {
    error = "'" + file + "' is not a file inside the assets";
    failed_[file] = error;
    return nullptr;
  }
  auto m = std::make_unique<ModelFile>();
  std::string why;
  if (!readModelFile(assetDir_ + "/" + file, *m, why)) {
    error = file + ": " + why;
    failed_[file] = error;
    return nullptr;
  }
  // The map holds pointers, so a model's address, and the mesh pointers in parts_, survive later
  // insertions.
  return files_.emplace(file, std::move(m)).first->second.get();
}

bool ModelLibrary::isPartName(const std::string& meshName) {
  return meshName.find('#') != std::string::npos;
}

uint32_t ModelLibrary::partId(const std::string& meshName, std::string& error) {
  if (auto it = ids_.find(meshName); it != ids_.end()) return it->second;
  size_t hash = meshName.find('#');
  if (hash == std::string::npos) {
    error = "'" + meshName + "' names no model part (FILE#NODE)";
    return 0;
  }
  std::string file = meshName.substr(0, hash), node = meshName.substr(hash + 1);
  const ModelFile* m = model(file, error);
  if (!m) return 0;
  int n = m->find(node);
  if (n < 0 || m->nodes[static_cast<size_t>(n)].mesh < 0) {
    error = file + " has no node '" + node + "' with a mesh";
    return 0;
  }
  int mesh = m->nodes[static_cast<size_t>(n)].mesh;
  auto key = std::make_pair(file, mesh);
  uint32_t id = 0;
  if (auto it = byMesh_.find(key); it != byMesh_.end()) {
    id = it->second;
  } else {
    parts_.push_back({file, mesh, &m->meshes[static_cast<size_t>(mesh)]});
    // Taken after the push, so the first id is 1 and 0 remains for failure.
    id = static_cast<uint32_t>(parts_.size());
    byMesh_[key] = id;
  }
  ids_[meshName] = id;
  return id;
}

}  // namespace ks::render
