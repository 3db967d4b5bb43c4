/*
 * Hands the shared continue offer its level controller; _GamePlay1 must be set before onCreate,
 * which already uses it.
 */
#include "game/levels/parking/CheckPointsG1.h"

#include "game/levels/parking/GamePlay1.h"

namespace ks {

ParkingFlow& CheckPointsG1::controller() { return *_GamePlay1; }

void CheckPointsG1::describe(ClassBuilder<CheckPointsG1>& c) {
  describeShared(c);
  c.field("_GamePlay1", &CheckPointsG1::_GamePlay1);
}

}  // namespace ks
