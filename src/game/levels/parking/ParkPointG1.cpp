/*
 * Turns the car's entry into the final bay into a static flag that the mode-1 controller polls.
 * The static outlives a scene reload, so onStart has to clear it.
 */
#include "game/levels/parking/ParkPointG1.h"

#include "engine/Runtime.h"
#include "game/levels/parking/Parkingg.h"

namespace ks {

void switchToBayCamera(Entity& car) {
  // A car without Parkingg keeps its current view.
  if (Parkingg* p = car.get<Parkingg>()) {
    if (p->driveCam) p->driveCam->setActive(false);
    if (p->cam) p->cam->setActive(true);
  }
}

void ParkPointG1::onStart() {
  runtime().setTimeScale(1);
  isCollided = false;
}

void ParkPointG1::onZoneEntered(Entity& other) {
  if (other.tag() != "Player") return;
  switchToBayCamera(other);
  isCollided = true;
}

void ParkPointG1::describe(ClassBuilder<ParkPointG1>& c) { c.global("isCollided", &isCollided); }

}  // namespace ks
