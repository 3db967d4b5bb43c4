/*
 * Reports the car's presence in the mode-3 bay through a static flag, reset on start, and borrows
 * mode 1's camera switch on entry.
 */
#include "game/levels/parking/ParkPointG3.h"

#include "engine/Runtime.h"
#include "game/levels/parking/ParkPointG1.h"

namespace ks {

void ParkPointG3::onStart() {
  runtime().setTimeScale(1);
  isCollided = false;
}

void ParkPointG3::onZoneEntered(Entity& other) {
  if (other.tag() != "Player") return;
  switchToBayCamera(other);
  isCollided = true;
}

void ParkPointG3::onZoneLeft(Entity& other) {
  if (other.tag() == "Player") isCollided = false;
}

}  // namespace ks
