/*
 * Each frame copies the player car's speed and gear letter into two HUD texts, showing 0 and P
 * when there is no car.
 */
#include "vehicle/DriveReadout.h"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/components/Ui.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"

namespace ks {

void DriveReadout::describe(ClassBuilder<DriveReadout>& c) {
  c.field("speedText", &DriveReadout::speedText).field("gearText", &DriveReadout::gearText);
}

void DriveReadout::onFrame() {
  CarController* car = playerCar(runtime());
  // The sign goes before rounding, so -4.6 in reverse shows as 5.
  int kmh = car ? static_cast<int>(std::lround(std::abs(car->signedSpeed()))) : 0;
  if (Text* t = speedText.get()) t->setNumber(kmh);
  const char gear = car ? car->gearLetter() : 'P';
  if (Text* t = gearText.get(); t && t->text != std::string_view(&gear, 1)) t->text.assign(1, gear);
}

}  // namespace ks
