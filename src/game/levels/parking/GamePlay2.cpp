/*
 * Fills the hooks of the shared parking flow for mode 2. The flow draws a car through chooseCar,
 * lets findStartObjects fetch and hide the completion camera, and switches that camera on for the
 * first part of the completion sequence. Music is a single object, so starting, resuming and
 * stopping it is plain activation.
 */
#include "game/levels/parking/GamePlay2.h"

#include "engine/Runtime.h"
#include "engine/components/Ui.h"
#include "game/levels/parking/ParkPointG2.h"
#include "game/menus/MainMenu0.h"
#include "vehicle/CarController.h"
#include "vehicle/FollowCamera.h"

namespace ks {

const ParkingMode& GamePlay2::mode() const { return *parkingMode(2); }

ParkingFlags GamePlay2::flags() const {
  return {isFailed, ischeck, currentCoins, ParkPointG2::isCollided};
}

Entity* GamePlay2::levelGroup(int n) const {
  // Levels keep their running numbers here: level 11 is entry 0 and level 20 entry 9, while 10 or
  // 21 gives nullptr.
  const Ref<Entity>* groups[10] = {&lv11, &lv12, &lv13, &lv14, &lv15,
                                   &lv16, &lv17, &lv18, &lv19, &lv20};
  return n >= 11 && n <= 20 ? groups[n - 11]->get() : nullptr;
}

Entity* GamePlay2::chooseCar() {
  // The car chosen in the showroom plays no part here.
  carcolor = runtime().randomRange(0, 4);
  // The draw gives 0 to 3, one for each entry; a replay reloads the scene and draws again.
  const Ref<Entity>* cars[4] = {&Player1, &Player2, &Player3, &Player4};
  return cars[carcolor]->get();
}

void GamePlay2::findStartObjects() {
  // The lookup finds active objects only, so the reference must be taken before the camera is
  // switched off. If no object has the tag, a camera wired in the scene stays in use.
  if (Entity* cam = runtime().findActiveByTag("CompleteCam")) CompleteCam = cam->ref();
  if (CompleteCam) CompleteCam->setActive(false);
}

void GamePlay2::startMusic() {
  // Sets the object to match the flag either way, so one left active in the scene goes quiet when
  // the flag is off.
  Sound->setActive(MainMenu0::musicCheck);
  log(MainMenu0::musicCheck ? mode().logMusicOn : mode().logMusicOff);
}

void GamePlay2::resumeMusic() { Sound->setActive(true); }
void GamePlay2::stopMusic() { Sound->setActive(false); }

void GamePlay2::completionCamera(bool on) {
  if (CompleteCam) CompleteCam->setActive(on);
}

void GamePlay2::describe(ClassBuilder<GamePlay2>& c) {
  c.global("isFailed", &isFailed).global("ischeck", &ischeck).global("currentCoins", &currentCoins);

  describeShared(c);
  c.field("lv11", &GamePlay2::lv11)
      .field("lv12", &GamePlay2::lv12)
      .field("lv13", &GamePlay2::lv13)
      .field("lv14", &GamePlay2::lv14)
      .field("lv15", &GamePlay2::lv15)
      .field("lv16", &GamePlay2::lv16)
      .field("lv17", &GamePlay2::lv17)
      .field("lv18", &GamePlay2::lv18)
      .field("lv19", &GamePlay2::lv19)
      .field("lv20", &GamePlay2::lv20)
      .field("Sound", &GamePlay2::Sound)
      .field("CompleteCam", &GamePlay2::CompleteCam, Need::Optional)
      .field("Player1", &GamePlay2::Player1)
      .field("Player2", &GamePlay2::Player2)
      .field("Player3", &GamePlay2::Player3)
      .field("Player4", &GamePlay2::Player4);
  // Not in the mode's description: the offer's decline button fails the level.
  operation(c, "Decline", &ParkingFlow::DeclineOffer);
  sequence(c, "GameFail", &ParkingFlow::GameFail);
}

}  // namespace ks
