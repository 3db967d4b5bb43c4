/*
 * Holds the accepted sky names and resolves absolute object paths, matching a root first and then
 * searching beneath it.
 */
#include "engine/Scene.h"

namespace ks {

const std::vector<std::string>& skyNames() {
  static const std::vector<std::string> names = {"noon", "dawn", "dusk", "night", "overcast"};
  return names;
}

Entity* Scene::find(const std::string& absolutePath) const {
  if (absolutePath.size() < 2 || absolutePath[0] != '/') return nullptr;
  size_t slash = absolutePath.find('/', 1);
  std::string first =
      absolutePath.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  for (auto& r : roots) {
    if (r->name() != first) continue;
    if (slash == std::string::npos) return r.get();
    // Roots may share a name: when the first "A" has no "B", "/A/B" is still sought under the next
    // "A".
    if (Entity* e = r->findChild(absolutePath.substr(slash + 1))) return e;
  }
  return nullptr;
}

}  // namespace ks
