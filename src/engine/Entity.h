#pragma once
// A scene object: name, tag, own active flag, parent and children, a local pose and components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace ks {

class Runtime;

class Entity {
 public:
  Entity(Runtime& rt, std::string name);
  ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }

  /// The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and all its parents: only such objects get calls.
  bool activeInScene() const { return activeInScene_; }
  /// Shows or hides the object; runs creation, enabled and disabled calls of what changes.
  void setActive(bool on);
  bool destroyed() const { return !token_->alive || pendingDestroy_; }

  Entity* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  Entity& child(size_t i) const { return *children_[i]; }
  /// Child by a relative path "A/B", or nullptr.
  Entity* findChild(const std::string& path) const;
  /// Path from the scene root, "/Canvas/Panel".
  std::string path() const;

  // Local pose relative to the parent. Every write goes through a setter, so the world pose
  // below is computed once per change instead of on every read.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);

  Vec3 position() const { return world().position; }
  Quat rotation() const { return world().rotation; }
  Mat4 worldMatrix() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  /// Turns the object about one of its own axes by `degrees`.
  void turnLocal(const Vec3& axis, float degrees) { turnLocal(Quat::axisAngle(axis, degrees)); }
  /// Turns the object by `turn`, relative to its own axes.
  void turnLocal(const Quat& turn);

  /// Lets one system (physics) hear of this object's changes: its world pose (its own or a
  /// parent's), its live state, its place in the tree, a component switched or the object
  /// released. A change queues `key` once on the runtime until the watcher takes it
  /// (takeWatchedChange); 0 stops watching.
  void watch(std::uint32_t key) {
    watchKey_ = key;
    watchQueued_ = false;
    world();  // an out-of-date pose must mean a queued change from here on
  }
  std::uint32_t watchKey() const { return watchKey_; }
  /// The watcher has seen the change: the next one queues the key again.
  void takeWatchedChange() {
    watchQueued_ = false;
    world();
  }
  void noteWatchedChange();

  template <class T>
  T* get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Ref<Entity> ref() { return Ref<Entity>(this, token_); }
  const std::shared_ptr<LifeToken>& token() const { return token_; }
  Runtime& runtime() const { return *runtime_; }

  // Used by the scene builder and the runtime.
  Entity& addChild(std::unique_ptr<Entity> child);
  std::unique_ptr<Entity> detachChild(Entity& child);
  void addComponent(std::unique_ptr<Component> c, const ComponentType& type);
  void initActiveFlags(bool parentActive);
  void markPendingDestroy() {
    pendingDestroy_ = true;
    noteWatchedChange();
  }
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};  ///< lossy: the product of the local scales up the tree
  };
  const WorldPose& world() const {
    if (!worldValid_) computeWorld();
    return world_;
  }
  void computeWorld() const;
  /// The pose of this object and all below it must be computed again.
  void poseChanged();
  void refreshActive(bool parentActive);
  bool attachedToScene_() const;

  Runtime* runtime_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInScene_ = false;
  bool pendingDestroy_ = false;
  Entity* parent_ = nullptr;
  Vec3 localPosition_;
  Quat localRotation_;
  Vec3 localScale_{1, 1, 1};
  // A valid child always has a valid parent, so a change stops going down where it finds an
  // object whose pose is already out of date.
  mutable WorldPose world_;
  mutable bool worldValid_ = false;
  /// Some child may have a valid pose (one was computed since this object's last change).
  mutable bool childPoseValid_ = false;
  std::uint32_t watchKey_ = 0;
  bool watchQueued_ = false;
  std::vector<std::unique_ptr<Entity>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

// Asked of nearly every component every frame: inline, where the object is known.
inline bool Component::live() const { return enabled_ && entity_->activeInScene(); }

/// The first component of class T on an object, kept for calls made every frame: looked up
/// again only for another object or once the object has gained a component (components go
/// only with their object, so a part found stays the first one).
template <class T>
class PartCache {
 public:
  T* of(const Entity& e) {
    if (token_ != e.token() || parts_ != e.components().size()) {
      token_ = e.token();
      parts_ = e.components().size();
      part_ = e.get<T>();
    }
    return part_;
  }

 private:
  std::shared_ptr<LifeToken> token_;  ///< held, so a released object's address is not reused
  size_t parts_ = 0;
  T* part_ = nullptr;
};

template <class T>
Ref<T> refTo(T* component) {
  if (!component) return {};
  return Ref<T>(component, component->entity().token());
}

}  // namespace ks
