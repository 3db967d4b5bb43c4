/*
 * Adapts the shared parking flow to mode 3, whose levels count from 1 although their groups are
 * named from lv21. The flow calls chooseCar and levelGroup while starting, then starts a random
 * track, whose index in temp1 lets resume and stop act on the same one. The outcome flags are
 * statics of this class, reached by the flow through the references that flags() returns.
 */
#include "game/levels/parking/GamePlay3.h"

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/levels/parking/ParkPointG3.h"
#include "game/levels/parking/ParkingTracks.h"
#include "game/menus/MainMenu.h"
#include "vehicle/CarController.h"
#include "vehicle/FollowCamera.h"

namespace ks {

const ParkingMode& GamePlay3::mode() const { return *parkingMode(3); }

ParkingFlags GamePlay3::flags() const {
  return {isFailed, ischeck, currentCoins, ParkPointG3::isCollided};
}

Entity* GamePlay3::levelGroup(int n) const {
  // Level 1 is entry 0, which is lv21, and level 15 is entry 14, which is lv35. The caller passes
  // the level within the mode, so 21 is out of range and gives nullptr.
  const Ref<Entity>* groups[kLevels] = {&lv21, &lv22, &lv23, &lv24, &lv25, &lv26, &lv27, &lv28,
                                        &lv29, &lv30, &lv31, &lv32, &lv33, &lv34, &lv35};
  return n >= 1 && n <= kLevels ? groups[n - 1]->get() : nullptr;
}

Entity* GamePlay3::chooseCar() {
  // The car number as the menus left it; "CarNum" is not read here. A level entered without
  // the menus (number 0) drives car 1.
  int n = MainMenu::carNumber;
  // A local copy is passed, so the number the menus left stays as it was.
  return carOfNumber(Player, n);
}

void GamePlay3::DisableAllSound() { stopAllTracks(Sound); }
void GamePlay3::startMusic() { startRandomTrack(runtime(), Sound, temp1); }
void GamePlay3::resumeMusic() { resumeTrack(runtime(), Sound, temp1); }
void GamePlay3::stopMusic() { stopTrack(Sound, temp1); }

void GamePlay3::describe(ClassBuilder<GamePlay3>& c) {
  c.global("isFailed", &isFailed).global("ischeck", &ischeck).global("currentCoins", &currentCoins);

  describeShared(c);
  c.field("lv21", &GamePlay3::lv21)
      .field("lv22", &GamePlay3::lv22)
      .field("lv23", &GamePlay3::lv23)
      .field("lv24", &GamePlay3::lv24)
      .field("lv25", &GamePlay3::lv25)
      .field("lv26", &GamePlay3::lv26)
      .field("lv27", &GamePlay3::lv27)
      .field("lv28", &GamePlay3::lv28)
      .field("lv29", &GamePlay3::lv29)
      .field("lv30", &GamePlay3::lv30)
      .field("lv31", &GamePlay3::lv31)
      .field("lv32", &GamePlay3::lv32)
      .field("lv33", &GamePlay3::lv33)
      .field("lv34", &GamePlay3::lv34)
      .field("lv35", &GamePlay3::lv35)
      .field("Sound", &GamePlay3::Sound)
      .field("Player", &GamePlay3::Player);
  // The ad overlay, level label and second score display are used by modes 1 and 3, so each of the
  // two registers them itself.
  field(c, "adLoading", &ParkingFlow::adLoading);
  field(c, "lvlNo", &ParkingFlow::lvlNo);
  field(c, "completeScore", &ParkingFlow::completeScore);

  c.operation("DisableAllSound", &GamePlay3::DisableAllSound);
  operation(c, "GoToLevel", &ParkingFlow::GoToLevel);
  operation(c, "Bike", &ParkingFlow::Bike);
  operation(c, "Bus", &ParkingFlow::Bus);
  // The failure is a plain step here, run at once by the watch loop.
  operation(c, "GameFail", &ParkingFlow::failNow);
}

}  // namespace ks
