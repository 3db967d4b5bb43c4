/*
 * Puts the stored car choice on show in a scene that holds all four car objects. Starting copies
 * the stored number into the global that MainMenu shares, and CarSelect then reads that global, so
 * the load must come first.
 */
#include "game/menus/CarSelection.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "game/menus/MainMenu.h"
#include "game/state/StoreKeys.h"
#include "vehicle/CarController.h"
#include "vehicle/FollowCamera.h"

namespace ks {

void CarSelection::onStart() {
  MainMenu::carNumber = keys::kCarNum.read(runtime().prefs());
  CarSelect();
}

void CarSelection::CarSelect() {
  int n = MainMenu::carNumber;
  if (n < 1 || n > 4) return;
  Ref<Entity>* cars[4] = {&car1, &car2, &car3, &car4};
  for (int i = 0; i < 4; ++i)
    if (i != n - 1) (*cars[i])->setActive(false);
  // For carNumber 3 this is cars[2], car3; the other three were switched off above.
  Entity& shown = **cars[n - 1];
  shown.setActive(true);
  myCam->setTarget(shown.get<CarController>());
}

void CarSelection::describe(ClassBuilder<CarSelection>& c) {
  c.field("car1", &CarSelection::car1).field("car2", &CarSelection::car2);
  c.field("car3", &CarSelection::car3).field("car4", &CarSelection::car4);
  c.field("myCam", &CarSelection::myCam);
  c.operation("CarSelect", &CarSelection::CarSelect);
}

}  // namespace ks
