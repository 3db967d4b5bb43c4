#pragma once
// Building objects from code: a component of a registered type added to an object, made the
// same way the scene loader makes it.
#include <memory>
#include <string>

#include "engine/Entity.h"
#include "engine/Runtime.h"

namespace ks {

/// Adds a component of the registered type `typeName` (which must hold a `T`); nullptr when that
/// type is not registered or holds something else.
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

}  // namespace ks
