/*
 * Tracks whether the car is in the mode-2 bay; the flag is static, so onStart clears what the last
 * level left.
 */
#include "game/levels/parking/ParkPointG2.h"

#include "engine/Runtime.h"

namespace ks {

void ParkPointG2::onStart() {
  runtime().setTimeScale(1);
  isCollided = false;
}

void ParkPointG2::onZoneEntered(Entity& other) {
  if (other.tag() != "Player") return;
  runtime().log().info("I Am Inn");
  isCollided = true;
}

void ParkPointG2::onZoneLeft(Entity& other) {
  if (other.tag() == "Player") isCollided = false;
}

}  // namespace ks
