/*
 * Shows one child panel and hides its siblings.
 */
#include "game/menus/MenuPanels.h"

#include "engine/Entity.h"
#include "engine/components/World.h"

namespace ks {

void MenuPanels::Open(int index) {
  Entity& self = entity();
  // Checked before the click, so a bad index makes no sound either.
  if (index < 0 || size_t(index) >= self.childCount()) return;
  if (auto* click = self.get<AudioSource>()) click->play();
  for (size_t i = 0; i < self.childCount(); ++i)
    if (int(i) != index) self.child(i).setActive(false);
  self.child(size_t(index)).setActive(true);
}

}  // namespace ks
