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

  /// Builds the scene in `file` (relative to the asset folder). Throws LoadError naming file,
  /// object path and field; nothing of a failed scene stays alive.
  std::unique_ptr<Scene> buildFile(const std::string& file);
  /// Builds from a file's text already read; `file` names it in errors.
  std::unique_ptr<Scene> buildText(const std::string& text, const std::string& file);
  /// Builds from JSON already read; `file` names it in errors.
  std::unique_ptr<Scene> build(const Json& root, const std::string& file);

  struct Origin;

 private:
  /// `fromChain` lists the prefab files what holds the object came through.
  std::unique_ptr<Entity> buildObject(const Json& j, const Origin& from, const Json& fromChain,
                                      LoadContext& ctx, Entity* parent, int depth);
  void buildComponent(Entity& e, const Json& c, const Origin& own, LoadContext& ctx);
  /// Reads and checks a file; `o` names it in errors (with who included it).
  Json readJson(const std::string& file, const Origin& o, const std::string& path) const;
  /// Expands {"prefab": ...} into the prefab's object with the instance's changes applied;
  /// `chain` lists the prefab files the instance itself came through.
  Json expandPrefab(const Json& j, const Origin& o, const Json& chain,
                    const std::string& path) const;
  /// The prefab of an instance that changes nothing inside it (no set, children or
  /// components) and is a plain file, not a variant or made by code: the prefab as read,
  /// with `inner` the chain of prefab files its objects came through. nullptr otherwise
  /// (expandPrefab then builds, and reports, the instance).
  const Json* plainPrefab(const Json& j, const Origin& o, const Json& chain,
                          const std::string& path, Json& inner) const;
  /// A prefab file as read and parsed, once per build however many instances use it; `o`
  /// and `po` name the including file and the prefab in errors.
  const Json& prefabFile(const std::string& pfile, const std::string& name, const Origin& o,
                         const Origin& po, const std::string& path) const;

  Runtime& rt_;
  std::string assetDir_;
  mutable std::unordered_map<std::string, Json> prefabs_;
};

}  // namespace ks
