/*
 * Ties the parking level's script classes to the string names the type registry knows them by.
 */
#include "game/GameScripts.h"
#include "game/levels/parking/CheckPointsG1.h"
#include "game/levels/parking/CheckPointsG3.h"
#include "game/levels/parking/CourseCues.h"
#include "game/levels/parking/GamePlay1.h"
#include "game/levels/parking/GamePlay2.h"
#include "game/levels/parking/GamePlay3.h"
#include "game/levels/parking/ParkPointG1.h"
#include "game/levels/parking/ParkPointG2.h"
#include "game/levels/parking/ParkPointG3.h"
#include "game/levels/parking/Parkingg.h"
#include "game/levels/parking/PauseKeys.h"

namespace ks {

void registerParkingScripts(TypeRegistry& r) {
  registerScript<GamePlay1>(r, "GamePlay1");
  registerScript<GamePlay2>(r, "GamePlay2");
  registerScript<GamePlay3>(r, "GamePlay3");
  registerScript<ParkPointG1>(r, "ParkPointG1");
  registerScript<ParkPointG2>(r, "ParkPointG2");
  registerScript<ParkPointG3>(r, "ParkPointG3");
  // Parkingg::onStart passes this same string to resetGlobals, so the two must change together.
  registerScript<Parkingg>(r, "Parkingg");
  registerScript<CheckPointsG1>(r, "CheckPointsG1");
  registerScript<CheckPointsG3>(r, "CheckPointsG3");
  registerScript<CourseCues>(r, "CourseCues");
  // HitName has no header named after it here; its declaration comes in through one of the
  // includes above.
  registerScript<HitName>(r, "HitName");
  registerScript<PauseKeys>(r, "PauseKeys");
}

}  // namespace ks
