#pragma once
// What a field loader sees while a scene file is read: where it is (file, object, field), how to
// report a problem, and how to ask for an object path to be resolved once the tree is complete.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ks {

class Entity;

/// A bad scene or prefab file: names the file, the object path and the field, and for a prefab
/// who included it ("scenes/X.json at '/A/B'"). what() is one line.
class LoadError : public std::runtime_error {
 public:
  LoadError(std::string file, std::string objectPath, std::string field, std::string message,
            std::string includedBy = "");
  const std::string file, objectPath, field, message, includedBy;
};

class LoadContext {
 public:
  using Resolver = std::function<std::string(Entity& target)>;  ///< returns an error or ""

  /// Records a problem with `field` of the object being loaded.
  void fail(const std::string& field, const std::string& message);
  /// Resolves `path` (absolute "/A/B", or relative "./A", "../A", "." to the object being
  /// loaded) once every object exists, then hands the target to `apply`.
  void resolveLater(const std::string& field, const std::string& path, Resolver apply);

  // Used by the scene builder.
  void enter(Entity* object, const std::string& file, const std::string& includedBy = "") {
    current_ = object;
    if (file_ != file) file_ = file;
    if (includedBy_ != includedBy) includedBy_ = includedBy;
  }
  Entity* current() const { return current_; }
  const std::string& file() const { return file_; }
  /// Runs every pending resolution against the scene's roots; problems are recorded.
  void resolveAll(const std::function<Entity*(const std::string& absolutePath)>& findAbsolute);
  /// Throws the first recorded problem, if any.
  void throwIfFailed() const;
  const std::vector<LoadError>& errors() const { return errors_; }

 private:
  struct Pending {
    Entity* from;
    std::string file, includedBy, field, path;
    Resolver apply;
  };
  Entity* current_ = nullptr;
  std::string file_, includedBy_;
  std::vector<Pending> pending_;
  std::vector<LoadError> errors_;
};

}  // namespace ks
