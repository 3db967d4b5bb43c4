#include "vehicle/DriveReadout.h"

#include <cmath>
#include <string>

#include "engine/components/Ui.h"
#include "vehicle/CarController.h"
#include "vehicle/PlayerCar.h"

namespace ks {

void DriveReadout::describe(ClassBuilder<DriveReadout>& c) {
  c.field("speedText", &DriveReadout::speedText).field("gearText", &DriveReadout::gearText);
}

void DriveReadout::onFrame() {
  CarController* car = playerCar(runtime());
  int kmh = car ? static_cast<int>(std::lround(std::abs(car->signedSpeed()))) : 0;
  speedText->set(std::to_string(kmh));
  gearText->set(std::string(1, car ? car->gearLetter() : 'P'));
}

}  // namespace ks
