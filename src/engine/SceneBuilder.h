#pragma once
// Reads scene files (JSON) into objects, components and scripts; see docs/scene-format.md.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/LoadContext.h"
#include "engine/Scene.h"
#include "engine/TypeRegistry.h"

namespace ks {

class Runtime;

class SceneBuilder {
 public:
  SceneBuilder(Runtime& rt, std::string assetDir) : rt_(rt), assetDir_(std::move(assetDir)) {}
  ~SceneBuilder();
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  /// Builds the scene in `file` (relative to the asset folder). Throws LoadError naming file,
  /// object path and field; nothing of a failed scene stays alive.
  std::unique_ptr<Scene> buildFile(const std::string& file);
  /// Builds from a file's text already read; `file` names it in errors.
  std::unique_ptr<Scene> buildText(const std::string& text, const std::string& file);
  /// Builds from JSON already read; `file` names it in errors.
  std::unique_ptr<Scene> build(const Json& root, const std::string& file);

  /// Takes none of the shortcuts: copies every instance's prefab and walks every file for
  /// names starting with '$'. What the shortcuts build must match this, error for error
  /// (tests).
  void noShortcuts(bool on) { noShortcuts_ = on; }

  struct Origin;
  struct Overlay;

 private:
  /// `fromChain` lists the prefab files what holds the object came through; `ov`, when the
  /// object is part of a prefab an instance changes without a copy, what the instance changes.
  std::unique_ptr<Entity> buildObject(const Json& j, const Origin& from, const Json& fromChain,
                                      LoadContext& ctx, Entity* parent,
                                      const std::string& parentPath, int depth,
                                      const Overlay* ov = nullptr);
  void buildComponent(Entity& e, const Json& c, const Origin& own, LoadContext& ctx,
                      const Overlay* ov = nullptr);
  /// Builds from a scene file's JSON; `reserved` when a name in it may start with '$'.
  std::unique_ptr<Scene> buildRoot(const Json& root, const std::string& file, bool reserved);
  /// Reads and checks a file; `o` names it in errors (with who included it). `reserved` tells
  /// whether a name in it may start with '$'.
  Json readJson(const std::string& file, const Origin& o, const std::string& path,
                bool& reserved) const;
  /// Expands {"prefab": ...} into a copy of the prefab's object with the instance's changes
  /// applied; `chain` lists the prefab files the instance itself came through.
  Json expandPrefab(const Json& j, const Origin& o, const Json& chain,
                    const std::string& path) const;
  /// The prefab of an instance that can be built straight from the prefab as read (or as
  /// made by code), without a copy: a prefab that is no variant of another, changed only in
  /// its own fields, by `set` on fields of its objects and components, and by added children
  /// and components. Fills `ov` with those changes and `inner` with the chain of prefab files
  /// the prefab's objects came through. Reports the instance's bad changes as expandPrefab
  /// would; nullptr for what only a copy can build (expandPrefab then builds, and reports,
  /// the instance).
  const Json* overlayPrefab(const Json& j, const Origin& o, const Json& chain,
                            const std::string& path, Json& inner, Overlay& ov) const;
  /// A prefab as read and parsed from its file, or as its maker made it: found and checked
  /// once per build however many instances use it; `o` and `po` name the including file and
  /// the prefab in errors.
  const Json& prefabSource(const std::string& pfile, const std::string& name, const Origin& o,
                           const Origin& po, const std::string& path) const;

  Runtime& rt_;
  std::string assetDir_;
  bool noShortcuts_ = false;
  mutable std::unordered_map<std::string, Json> files_;           // prefab files as read
  mutable std::unordered_map<std::string, const Json*> prefabs_;  // checked, files or made
};

}  // namespace ks
