/*
 * Turns build.json into an ordered list of scene names, where a name's position is its index. The
 * first bad entry aborts the load, so no partial list results.
 */
#include "engine/BuildList.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ks {

BuildList BuildList::load(const std::string& assetDir) {
  std::string file = assetDir + "/build.json";
  std::ifstream in(file);
  if (!in) throw std::runtime_error(file + ": cannot read the build list");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    throw std::runtime_error(file + ": not valid JSON: " + e.what());
  }
  // The object test comes first: indexing a top-level array by key would throw the library's own
  // error instead.
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    throw std::runtime_error(file + ": field 'scenes' must be an array of scene names");
  std::vector<std::string> names;
  for (auto& s : j["scenes"]) {
    if (!s.is_string() || s.get<std::string>().empty())
      throw std::runtime_error(file + ": field 'scenes': every entry must be a scene name");
    names.push_back(s.get<std::string>());
  }
  return BuildList(std::move(names));
}

// A repeated name gives its first index, since load() accepts duplicates.
int BuildList::indexOf(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == name) return int(i);
  return -1;
}

const std::string& BuildList::nameAt(int index) const {
  // Static, so the reference returned for a bad index outlives the call.
  static const std::string none;
  return index >= 0 && size_t(index) < names_.size() ? names_[size_t(index)] : none;
}

}  // namespace ks
