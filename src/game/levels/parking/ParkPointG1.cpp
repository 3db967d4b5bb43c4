#include "game/levels/parking/ParkPointG1.h"

#include "engine/Runtime.h"
#include "game/levels/parking/Parkingg.h"

namespace ks {

void ParkPointG1::onStart() {
  runtime().setTimeScale(1);
  isCollided = false;
}

void ParkPointG1::onZoneEntered(Entity& other) {
  if (other.tag() != "Player") return;
  if (Parkingg* car = other.get<Parkingg>()) {
    if (car->driveCam) car->driveCam->setActive(false);
    if (car->cam) car->cam->setActive(true);
  }
  isCollided = true;
}

void ParkPointG1::describe(ClassBuilder<ParkPointG1>& c) { c.global("isCollided", &isCollided); }

}  // namespace ks
