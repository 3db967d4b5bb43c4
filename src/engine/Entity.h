#pragma once
// A scene object: name, tag, own active flag, parent and children, a local pose and components.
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

  // Local pose relative to the parent.
  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;
  Quat rotation() const;
  Mat4 worldMatrix() const;
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  /// Turns the object about one of its own axes by `degrees`.
  void turnLocal(const Vec3& axis, float degrees);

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
  void markPendingDestroy() { pendingDestroy_ = true; }
  bool pendingDestroy() const { return pendingDestroy_; }

 private:
  void refreshActive(bool parentActive);
  bool attachedToScene_() const;
  Vec3 lossyScale_() const;

  Runtime* runtime_;
  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInScene_ = false;
  bool pendingDestroy_ = false;
  Entity* parent_ = nullptr;
  std::vector<std::unique_ptr<Entity>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> token_ = std::make_shared<LifeToken>();
};

template <class T>
Ref<T> refTo(T* component) {
  if (!component) return {};
  return Ref<T>(component, component->entity().token());
}

}  // namespace ks
