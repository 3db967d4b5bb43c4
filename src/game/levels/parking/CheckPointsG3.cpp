/*
 * Gives the shared offer its mode-3 controller, which _GamePlay3 must hold by the time onCreate
 * runs.
 */
#include "game/levels/parking/CheckPointsG3.h"

#include "game/levels/parking/GamePlay3.h"

namespace ks {

ParkingFlow& CheckPointsG3::controller() { return *_GamePlay3; }

void CheckPointsG3::describe(ClassBuilder<CheckPointsG3>& c) {
  describeShared(c);
  c.field("_GamePlay3", &CheckPointsG3::_GamePlay3);
}

}  // namespace ks
