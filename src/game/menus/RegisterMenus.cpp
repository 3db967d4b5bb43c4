/*
 * Ties menu script classes to the names they are registered under.
 */
#include "game/GameScripts.h"
#include "game/menus/AutoType.h"
#include "game/menus/CarSelection.h"
#include "game/menus/CarStats.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MainMenu0.h"
#include "game/menus/MenuPanels.h"
#include "game/menus/MovingArrows.h"
#include "game/menus/OptionsScreen.h"
#include "game/menus/RotateCam.h"
#include "game/menus/RotateCar.h"
#include "game/menus/SceneLink.h"

namespace ks {

void registerMenuScripts(TypeRegistry& r) {
  // The names are plain strings, separate from the C++ identifiers: renaming a class does not
  // rename its entry. A new script needs both its include above and a line here to be registered
  // by this function.
  registerScript<MainMenu>(r, "MainMenu");
  registerScript<MainMenu0>(r, "MainMenu0");
  registerScript<AutoType>(r, "AutoType");
  registerScript<CarSelection>(r, "CarSelection");
  registerScript<CarStats>(r, "CarStats");
  registerScript<MovingArrows>(r, "MovingArrows");
  registerScript<RotateCam>(r, "RotateCam");
  registerScript<RotateCar>(r, "RotateCar");
  registerScript<SceneLink>(r, "SceneLink");
  registerScript<MenuPanels>(r, "MenuPanels");
  registerScript<OptionsScreen>(r, "OptionsScreen");
}

}  // namespace ks
