#include "game/GameScripts.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu0.h"

namespace ks {

void registerMenuScripts(TypeRegistry& r) {
  registerScript<MainMenu>(r, "MainMenu");
  registerScript<MainMenu0>(r, "MainMenu0");
}

}  // namespace ks
