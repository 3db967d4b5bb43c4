#pragma once
#include <cstddef>
#include <vector>

#include "engine/Ref.h"

namespace ks {

class Entity;
class Runtime;
struct ComponentType;

/// Something attached to a scene object: a built-in (text, collider, ...) or a game script.
class Component {
 public:
  virtual ~Component() = default;
  Entity& entity() const { return *entity_; }
  const ComponentType& type() const { return *type_; }
  /// A component's own switch; a disabled component gets no calls.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and its object active in the scene (inline in engine/Entity.h).
  bool live() const;
  Runtime& runtime() const { return *runtime_; }

  /// Called by the runtime when the component becomes live or stops being live.
  virtual void onLive() {}
  virtual void onUnlive() {}

 private:
  friend class Entity;
  friend class SceneBuilder;
  Entity* entity_ = nullptr;
  const ComponentType* type_ = nullptr;
  Runtime* runtime_ = nullptr;
  bool enabled_ = true;

 public:
  /// Whether the runtime last told this component it is live (kept by the runtime).
  bool liveNotified = false;
  /// Where the runtime lists it among the components of its class (kept by the runtime).
  std::size_t classSlot = 0;
  /// That list itself, so that letting go of it needs no look-up by class (kept by the runtime).
  std::vector<Component*>* classList = nullptr;
};

template <class T>
Ref<T> refTo(T* component);

}  // namespace ks
