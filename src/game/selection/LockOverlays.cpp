/*
 * Keeps references to a grid's lock overlays in level order, so that refresh and overlay share one
 * lookup. Call find first: until then the list is empty, refresh does nothing and overlay returns
 * nullptr.
 */
#include "game/selection/LockOverlays.h"

#include <string>

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/state/StoreKeys.h"

namespace ks {

void LockOverlays::find(Runtime& rt, int first, int last) {
  first_ = first;
  overlays_.clear();
  for (int level = first; level <= last; ++level) {
    Entity* e = rt.findActive(std::to_string(level));
    // A missing overlay still takes a slot, which keeps entry i equal to level first + i.
    overlays_.push_back(e ? e->ref() : Ref<Entity>());
  }
}

void LockOverlays::refresh(Runtime& rt) {
  for (size_t i = 0; i < overlays_.size(); ++i) {
    Entity* e = overlays_[i].get();
    if (!e) continue;
    int level = first_ + int(i);
    if (keys::kLevelDone.read(rt.prefs(), level - 1) == 1) e->setActive(false);
  }
}

Entity* LockOverlays::overlay(int level) const {
  int i = level - first_;
  if (i < 0 || i >= int(overlays_.size())) return nullptr;
  return overlays_[size_t(i)].get();
}

}  // namespace ks
