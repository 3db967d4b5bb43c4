/*
 * Switches off the level groups, then switches on the one picked by the main menu's level number.
 */
#include "game/selection/LevelSeletion.h"

#include "game/menus/MainMenu.h"

namespace ks {

void LevelSeletion::selectLevel() {
  for (auto& group : levels)
    if (group) group->setActive(false);
  // Level 1 is entry 0; a level of 0 gives -1, which the range check below rejects.
  long index = long(MainMenu::levelNo) - 1;
  if (index >= 0 && index < long(levels.size()) && levels[size_t(index)])
    levels[size_t(index)]->setActive(true);
}

void LevelSeletion::describe(ClassBuilder<LevelSeletion>& c) {
  c.field("levels", &LevelSeletion::levels);
  c.operation("selectLevel", &LevelSeletion::selectLevel);
}

}  // namespace ks
