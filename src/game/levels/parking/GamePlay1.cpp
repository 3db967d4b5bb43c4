/*
 * Supplies the shared parking flow with what is particular to mode 1: its row of the mode table,
 * its level groups, its car and its music. The flow's start-up asks for the car first, then the
 * level group, then the music, and its watch loop works on this class's static flags through
 * flags(). The tutorial runs beside that, from onCreate to Delay.
 */
#include "game/levels/parking/GamePlay1.h"

#include "engine/PrefStore.h"
#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/levels/parking/ParkPointG1.h"
#include "game/levels/parking/ParkingTracks.h"
#include "game/menus/MainMenu.h"
#include "game/state/StoreKeys.h"
#include "vehicle/CarController.h"
#include "vehicle/FollowCamera.h"

namespace ks {

void GamePlay1::onCreate() {
  if (keys::kTutorial1.read(runtime().prefs()) == 1) {
    if (tutorial) tutorial->setActive(false);
    return;
  }
  callLater("Delay", 4.0);
}

// The key is written only when the overlay comes down, so until then the tutorial still counts as
// unseen.
void GamePlay1::Delay() {
  if (tutorial) tutorial->setActive(false);
  keys::kTutorial1.write(runtime().prefs(), 1);
}

const ParkingMode& GamePlay1::mode() const { return *parkingMode(1); }

ParkingFlags GamePlay1::flags() const {
  // The struct holds references, so a write through it changes these statics and the bay script's
  // own flag.
  return {isFailed, ischeck, currentCoins, ParkPointG1::isCollided};
}

Entity* GamePlay1::levelGroup(int n) const {
  const Ref<Entity>* groups[kLevels] = {&lv1, &lv2, &lv3, &lv4, &lv5,
                                        &lv6, &lv7, &lv8, &lv9, &lv10};
  // Level 1 is entry 0 and level 10 entry 9; the range test comes before the indexing.
  return n >= 1 && n <= kLevels ? groups[n - 1]->get() : nullptr;
}

int GamePlay1::levelTargetTime(int n) { return parkingMode(1)->targetTime(n); }

// Leaves the number in MainMenu::carNumber, the static from which mode 3 takes its car.
Entity* GamePlay1::chooseCar() {
  // A fresh install (or a damaged store) may hold no valid car number: drive car 1 then and
  // leave the stored key alone.
  MainMenu::carNumber = keys::kCarNum.read(runtime().prefs());
  return carOfNumber(Player, MainMenu::carNumber);
}

void GamePlay1::DisableAllSound() { stopAllTracks(Sound); }
void GamePlay1::startMusic() { startRandomTrack(runtime(), Sound, temp1); }
void GamePlay1::resumeMusic() { resumeTrack(runtime(), Sound, temp1); }
void GamePlay1::stopMusic() { stopTrack(Sound, temp1); }

void GamePlay1::describe(ClassBuilder<GamePlay1>& c) {
  c.global("isFailed", &isFailed).global("ischeck", &ischeck).global("currentCoins", &currentCoins);
  c.global("GoToMode", &GoToMode);

  describeShared(c);
  c.field("lv1", &GamePlay1::lv1)
      .field("lv2", &GamePlay1::lv2)
      .field("lv3", &GamePlay1::lv3)
      .field("lv4", &GamePlay1::lv4)
      .field("lv5", &GamePlay1::lv5)
      .field("lv6", &GamePlay1::lv6)
      .field("lv7", &GamePlay1::lv7)
      .field("lv8", &GamePlay1::lv8)
      .field("lv9", &GamePlay1::lv9)
      .field("lv10", &GamePlay1::lv10)
      .field("Sound", &GamePlay1::Sound)
      .field("tutorial", &GamePlay1::tutorial)
      .field("Player", &GamePlay1::Player);
  // Registered here and not in describeShared, because mode 2 does not register these three.
  field(c, "adLoading", &ParkingFlow::adLoading);
  field(c, "lvlNo", &ParkingFlow::lvlNo);
  field(c, "completeScore", &ParkingFlow::completeScore);

  c.operation("Delay", &GamePlay1::Delay).operation("DisableAllSound", &GamePlay1::DisableAllSound);
  operation(c, "GoToLevel", &ParkingFlow::GoToLevel);
  operation(c, "Bike", &ParkingFlow::Bike);
  operation(c, "Bus", &ParkingFlow::Bus);
  sequence(c, "GameFail", &ParkingFlow::GameFail);
}

}  // namespace ks
