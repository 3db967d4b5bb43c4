#pragma once
#include <string>
#include <vector>

namespace ks {

/// The scenes of the build, by index and name (assets/build.json).
class BuildList {
 public:
  /// Reads the list; throws std::runtime_error naming the file on bad data.
  static BuildList load(const std::string& assetDir);
  BuildList() = default;
  explicit BuildList(std::vector<std::string> names) : names_(std::move(names)) {}

  int indexOf(const std::string& name) const;  ///< -1 when not in the build
  const std::string& nameAt(int index) const;  ///< empty when out of range
  size_t size() const { return names_.size(); }
  const std::vector<std::string>& names() const { return names_; }

 private:
  std::vector<std::string> names_;
};

}  // namespace ks
