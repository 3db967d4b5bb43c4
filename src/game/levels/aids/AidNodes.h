#pragma once
// Building the driving aids' objects from code: a child object, a component of a registered
// type on it, and the camera that draws the scene.
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "engine/Runtime.h"

namespace ks {

class Camera;

/// A new child of `parent`, active in line with it.
Entity& addNode(Entity& parent, const std::string& name);

/// Adds a component of the registered type `typeName` (nullptr when it is not registered).
template <class T>
T* addPart(Entity& e, const std::string& typeName) {
  const ComponentType* type = e.runtime().types().find(typeName);
  if (!type) return nullptr;
  auto c = type->create();
  T* typed = dynamic_cast<T*>(c.get());
  if (!typed) return nullptr;
  e.addComponent(std::move(c), *type);
  return typed;
}

/// The live camera that draws the scene (the highest priority; the last of equals), or nullptr.
Camera* drawingCamera(const Runtime& rt);

/// The player is driving: a car that takes its controls, not frozen, and time running at its
/// pace (a panel over the level slows time right down).
bool playerDriving(Runtime& rt);

/// True when `e` is `root` or lies under it.
bool isUnder(const Entity& e, const Entity& root);

}  // namespace ks
