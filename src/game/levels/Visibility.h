#pragma once
// Showing and hiding the objects a level script holds by reference.
#include "engine/Entity.h"
#include "engine/Ref.h"

namespace ks {

/// Shows or hides `e`; nothing when it is unset or already released.
inline void show(const Ref<Entity>& e, bool on) {
  if (Entity* p = e.get()) p->setActive(on);
}

}  // namespace ks
